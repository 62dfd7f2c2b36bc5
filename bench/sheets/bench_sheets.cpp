// "厚さ反映" of a pavement sheet of 4 layers and 200 pages (16,000 rows):
// the three layer copies of the data module (Jet multi-table UPDATE through
// the data layer, one transaction) beside the same copies written as SQLite
// UPDATE ... FROM through the C API. The report ends with the ratio.

#include "core/Mod_DBIO.h"
#include "sheets/roadbase/A040/modA040.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kLayers = 4;
constexpr int kPages = 200;
// Must agree with the number 1 written into the SQL text of runSqlite.
constexpr long kSysId = 1;

// A data file with the sheet's tables and every layer's rows; the top
// layer's centre design heights set.
struct DataFile
{
    // Builds the file through the C API and closes it again, so both contenders open an equal,
    // finished file and none of this falls inside their timings.
    DataFile()
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        path = dir / "出来ﾃﾞｰﾀ6.mdb";
        std::ifstream in(VELKAN_A040_SCHEMA);
        std::stringstream schema;
        schema << in.rdbuf();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        if (sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T下層_表層_上層_BODY (管理番号, ページ番号, 様式枝番号, "
                           "カウンタ, 測点, 中心設計高, 簡易舗装区) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int layer = 1; layer <= kLayers; ++layer)
            for (int page = 1; page <= kPages; ++page)
                for (int k = 1; k <= 20; ++k) {
                    sqlite3_bind_int(st, 1, kSysId);
                    sqlite3_bind_int(st, 2, page);
                    sqlite3_bind_int(st, 3, layer);
                    sqlite3_bind_int(st, 4, k);
                    // Stations run on across pages: page 2, row 3 is No.23 and the last is
                    // No.4000. Each layer gets the same ones.
                    const std::string station = "No." + std::to_string((page - 1) * 20 + k);
                    // SQLite must take its own copy, since the string ends with this pass of the
                    // loop while the binding outlasts sqlite3_reset. The literal bound further
                    // down needs no copy.
                    sqlite3_bind_text(st, 5, station.c_str(), -1, SQLITE_TRANSIENT);
                    // Only layer 4 starts with heights, 10.01 to 10.20 on each page. The lower
                    // layers hold null until the copies fill them.
                    if (layer == kLayers)
                        sqlite3_bind_double(st, 6, 10.0 + k * 0.01);
                    else
                        sqlite3_bind_null(st, 6);
                    sqlite3_bind_text(st, 7, "通常舗装", -1, SQLITE_STATIC);
                    sqlite3_step(st);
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

double runLayer()
{
    // A new file for each run, as a finished run leaves the lower layers already filled.
    DataFile f;
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, f.path.string()) != 0)
        throw std::runtime_error("open failed");
    const auto start = std::chrono::steady_clock::now();
    Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    // Goes from layer 3 down to 1, since each copy reads the layer above, which the copy before
    // has just filled. In the other order layer 1 would take layer 2's nulls.
    for (long lower = kLayers - 1; lower >= 1; --lower)
        if (modA040::gfApplyAtuA040(SheetKey{kSysId, 1, lower}, 0.05, lower + 1) != "0")
            throw std::runtime_error("copy failed");
    // The commit lies inside the timing, as it does in runSqlite, so both pay for writing the
    // changes.
    Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
    const double t = ms(start);
    // Closing is left out of the timing but comes before f deletes the file; the handle is then
    // released so that the next run starts with a new one.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    Mod_DBIO::gAdoCon.reset();
    return t;
}

double runSqlite()
{
    DataFile f;
    sqlite3* db = nullptr;
    // Without the create flag, a missing file is an error here and not a new empty database.
    sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (long lower = kLayers - 1; lower >= 1; --lower) {
        // Pairs each row with the one of the same sheet, page and counter a layer higher. A height
        // of 10.05 in layer 4 becomes 10.00, 9.95 and 9.90 on the way down.
        const std::string sql =
            "UPDATE T下層_表層_上層_BODY AS TB1 SET 測点=TB2.測点, 追加距離=TB2.追加距離, "
            "中心設計高=TB2.中心設計高-0.05, 簡易舗装区=TB2.簡易舗装区, "
            "横断_カント区=TB2.横断_カント区, 道路巾区=TB2.道路巾区 FROM T下層_表層_上層_BODY AS "
            "TB2 WHERE TB1.管理番号=TB2.管理番号 AND TB1.ページ番号=TB2.ページ番号 AND "
            "TB1.カウンタ=TB2.カウンタ AND TB1.管理番号=1 AND TB1.様式枝番号=" +
            std::to_string(lower) + " AND TB2.様式枝番号=" + std::to_string(lower + 1);
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = ms(start);
    sqlite3_close(db);
    return t;
}

// Alternately, so load from elsewhere falls on both alike.
void BM_ApplyThickness4x200(benchmark::State& state)
{
    double layer = 0, peer = 0;
    for (auto _ : state) {
        // Each call builds its own file and returns only the milliseconds of its copies, so the
        // set-up enters neither sum.
        const double a = runLayer();
        const double b = runSqlite();
        layer += a;
        peer += b;
        // The library is told the data layer's time alone, converted to seconds; the peer shows
        // only in the counters.
        state.SetIterationTime(a / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["jet_update_ms"] = layer / n;
    state.counters["update_from_ms"] = peer / n;
    state.counters["ratio"] = layer / peer;
}

// The two seconds are counted in that manual time, so the real run lasts longer by the file
// building and the peer's runs.
BENCHMARK(BM_ApplyThickness4x200)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
