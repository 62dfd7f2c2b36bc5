// The print tables of a length and width page of 5,000 stations (5,001 row
// table rows, 2,520 printed lines in 90 pages): the data module's build
// through the data layer (one transaction, values bound) beside
// sqlite3_exec of the same INSERT texts, written out as literals, in one
// transaction. The report ends with the ratio.

#include "core/Mod_DBIO.h"
#include "sheets/roadworks/A060/modA060.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The data file gets one body row more than this, k = 1 to 5001.
constexpr int kStations = 5000;
// Bound to 管理番号 in every body row and passed in the SheetKey of the build, so the two must stay
// equal for the build to find the rows.
constexpr long kSysId = 1;

// A database in a temporary directory of its own, filled with the same body rows each time. Each
// timed run makes a new one, so no run sees tables left by the one before.
struct DataFile
{
    DataFile()
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, which is why it gets the string's writable
        // buffer.
        dir = mkdtemp(tmpl.data());
        path = dir / "出来ﾃﾞｰﾀ6.mdb";
        std::stringstream schema;
        for (const char* file : {VELKAN_A060_SCHEMA, VELKAN_WORK_SCHEMA}) {
            std::ifstream in(file);
            schema << in.rdbuf();
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        if (sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO T延長_幅員_BODY (管理番号, ページ番号, カウンタ, 測点, 追加距離, "
            "延長設計値, 延長管理値, 延長差引, 幅員設計値, 幅員管理値, 幅員差引, 備考) "
            "VALUES (?, 1, ?, ?, ?, ?, ?, ?, 4.0, 3.95, -50, ?)",
            -1, &st, nullptr);
        // For k = 1 the design value is 20.01 and the measured one 19.99; the difference of -0.02
        // is stored as -20, in thousandths, like the fixed -50 for 3.95 against 4.0.
        for (int k = 1; k <= kStations + 1; ++k) {
            sqlite3_bind_int(st, 1, kSysId);
            sqlite3_bind_int(st, 2, k);
            const std::string station = std::to_string(k);
            // SQLite takes its own copy because station dies at the end of the pass while the
            // binding outlives it; the literals below need no copy.
            sqlite3_bind_text(st, 3, station.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, k % 3 ? "+5" : "", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, 20.0 + k * 0.01);
            sqlite3_bind_double(st, 6, 19.98 + k * 0.01);
            sqlite3_bind_double(st, 7, -20);
            // Every fifth row has an apostrophe, the character that literal() must double.
            sqlite3_bind_text(st, 8, k % 5 ? "" : "O'Hara", -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A stepped statement refuses new bindings until it is reset.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~DataFile() { fs::remove_all(dir); }
    fs::path dir, path;
};

double ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A column value as an SQL literal.
std::string literal(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        std::ostringstream o;
        // 17 significant digits bring a double back unchanged when the text is parsed.
        o.precision(17);
        o << sqlite3_column_double(st, i);
        return o.str();
    }
    default: {
        std::string s = "'";
        // O'Hara becomes 'O''Hara', and an empty text becomes ''.
        for (const unsigned char* p = sqlite3_column_text(st, i); *p; ++p) {
            s += char(*p);
            if (*p == '\'')
                s += '\'';
        }
        return s + "'";
    }
    }
}

// Every row of a table as the INSERT text that writes it.
void insertsOf(sqlite3* db, const char* table, std::vector<std::string>& out)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table + " ORDER BY カウンタ").c_str(),
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // No column list is written, so the values rely on SELECT * giving the table's own column
        // order. Texts are appended, which lets two tables share one vector.
        std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            sql += (i ? "," : "") + literal(st, i);
        out.push_back(sql + ")");
    }
    sqlite3_finalize(st);
}

// Returns the milliseconds of the build alone; making the file and opening the connection stay
// outside the clock. With texts given, the finished print tables are also read back as INSERT
// statements, after the time is taken.
double runLayer(std::vector<std::string>* texts)
{
    DataFile f;
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, f.path.string()) != 0)
        throw std::runtime_error("open failed");
    const auto start = std::chrono::steady_clock::now();
    if (modA060::gfMakeA060PrintTables(SheetKey{kSysId, 1, 0}) != 0)
        throw std::runtime_error("build failed");
    const double t = ms(start);
    if (texts) {
        insertsOf(Mod_DBIO::gAdoCon->handle(), "T延長_幅員RW", *texts);
        insertsOf(Mod_DBIO::gAdoCon->handle(), "T延長_幅員W", *texts);
    }
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    // The connection is a global that the build uses without being handed it, so it is released
    // before the next run opens another file.
    Mod_DBIO::gAdoCon.reset();
    return t;
}

// Replays the captured texts on a fresh file. Both deletes and the commit lie inside the timed
// part, so their cost counts.
double runSqlite(const std::vector<std::string>& texts)
{
    DataFile f;
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM T延長_幅員W", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM T延長_幅員RW", nullptr, nullptr, nullptr);
    for (const auto& sql : texts)
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = ms(start);
    sqlite3_close(db);
    return t;
}

void BM_PrintTables5000(benchmark::State& state)
{
    std::vector<std::string> texts;
    // An untimed run that only supplies the texts for the other side.
    runLayer(&texts);
    if (texts.size() != kStations + 1 + 2520)
        throw std::runtime_error("unexpected table sizes");
    double layer = 0, peer = 0;
    for (auto _ : state) {
        // The two sides alternate within each iteration, so a slow drift of the machine affects
        // both alike.
        const double a = runLayer(nullptr);
        const double b = runSqlite(texts);
        layer += a;
        peer += b;
        // Manual time is in seconds. Only the layer's share is reported, so the minimum time of
        // 2.0 counts that share and the wall time is longer.
        state.SetIterationTime(a / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_ms"] = layer / n;
    state.counters["sqlite3_exec_ms"] = peer / n;
    // A ratio of totals: 300 ms against 200 ms gives 1.5, and below 1 the layer is the faster
    // side.
    state.counters["RATIO"] = layer / peer;
}

BENCHMARK(BM_PrintTables5000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
