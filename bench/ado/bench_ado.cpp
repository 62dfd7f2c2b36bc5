// 10,000 INSERTs in one transaction through gfExecuteSQL (dialect
// translation, one-statement check, preparation) and the same texts through
// sqlite3_exec on a plain SQLite connection. The report ends with the ratio.

#include "core/Mod_DBIO.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 10000;

// 測定日 may be null, so the INSERT texts that leave it out fit the same table as those that name it.
const char* const kSchema =
    "CREATE TABLE T試験_BODY (管理番号 INTEGER, ページ番号 INTEGER, カウンタ INTEGER, 名称 "
    "VARCHAR(50),"
    " 設計値 DOUBLE, 実測値 DOUBLE, 入力完了 BOOLEAN NOT NULL DEFAULT 0, 測定日 DATETIME)";

// Builds the texts ahead of the timing, so string formatting is in neither figure. For k = 4 the
// row holds counter 4, name 測点No.4, design value 1.000000 and measured value 1.003000.
std::vector<std::string> statements(bool withDate)
{
    std::vector<std::string> v;
    v.reserve(kRows);
    for (int k = 1; k <= kRows; ++k)
        v.push_back(" INSERT INTO T試験_BODY (管理番号, ページ番号, カウンタ, 名称, 設計値, "
                    "実測値, 入力完了" +
                    std::string(withDate ? ", 測定日" : "") + ") VALUES (1, 1, " +
                    std::to_string(k) + ", '測点No." + std::to_string(k) + "', " +
                    std::to_string(k * 0.25) + ", " + std::to_string(k * 0.25 + 0.003) + ", 0" +
                    (withDate ? ", '2004-01-05 00:00:00'" : "") + ")");
    return v;
}

// A data file in a folder of its own, with the empty table already made. Each run constructs a new
// one, so no run inserts into a table that an earlier run filled.
struct TempFile
{
    TempFile()
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why the template is a
        // modifiable string.
        dir = mkdtemp(tmpl.data());
        path = dir / "出来ﾃﾞｰﾀ6.mdb";
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~TempFile() { fs::remove_all(dir); }
    fs::path dir, path;
};

struct Clocks
{
    double wall = 0, cpu = 0;
};

// Both readings are in milliseconds. The CPU clock counts the calling thread only, so work on
// other threads or time spent waiting for the disk shows in wall but not in cpu.
Clocks now()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are joined here: 2 s and 500,000,000 ns give 2500 ms.
    return {std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count(),
            ts.tv_sec * 1e3 + ts.tv_nsec / 1e6};
}

Clocks since(const Clocks& start)
{
    const Clocks end = now();
    return {end.wall - start.wall, end.cpu - start.cpu};
}

// Times begin, inserts and commit; creating the file, opening and closing it stay outside the
// clock. The connection is declared after the file, so if an insert throws it is destroyed before
// the folder is removed.
Clocks runLayer(const std::vector<std::string>& texts)
{
    TempFile f;
    Mod_DBIO::AdoConnection con;
    if (Mod_DBIO::gfOpenConnection(con, f.path.string()) != 0)
        throw std::runtime_error("open failed");
    const Clocks start = now();
    Mod_DBIO::gfBeginTrans(con);
    for (const auto& s : texts)
        if (Mod_DBIO::gfExecuteSQL(s, con) != 0)
            throw std::runtime_error("insert failed: " + s);
    Mod_DBIO::gfCommitTrans(con);
    const Clocks t = since(start);
    Mod_DBIO::gfCloseConnection(con);
    return t;
}

Clocks runSqlite(const std::vector<std::string>& texts)
{
    TempFile f;
    sqlite3* db = nullptr;
    // Without the create flag SQLite opens only a file that exists, here the one TempFile has just
    // made.
    sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The clock spans the same steps as in runLayer, from BEGIN through COMMIT, which keeps the
    // two figures comparable.
    const Clocks start = now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& s : texts)
        if (sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("insert failed: " + s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const Clocks t = since(start);
    sqlite3_close(db);
    return t;
}

// The layer and its peer run alternately in each iteration, so load from
// elsewhere on the machine falls on both alike. The reported time is the
// layer's; the counters give the peer's figures and the ratios.
void insert10000(benchmark::State& state, bool withDate)
{
    const auto texts = statements(withDate);
    Clocks layer, peer;
    for (auto _ : state) {
        const Clocks a = runLayer(texts);
        const Clocks b = runSqlite(texts);
        layer.wall += a.wall, layer.cpu += a.cpu;
        peer.wall += b.wall, peer.cpu += b.cpu;
        // The library expects seconds, the clocks hold milliseconds. Only the layer's wall time is
        // given, so the peer's run does not count towards the minimum time.
        state.SetIterationTime(a.wall / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gfExecuteSQL_ms"] = layer.wall / n;
    state.counters["sqlite3_exec_ms"] = peer.wall / n;
    // Ratios are taken from the totals, so the iteration count cancels out and longer iterations
    // weigh more than short ones.
    state.counters["ratio_wall"] = layer.wall / peer.wall;
    state.counters["ratio_cpu"] = layer.cpu / peer.cpu;
}

void BM_Insert10000(benchmark::State& s)
{
    insert10000(s, false);
}
void BM_Insert10000_date(benchmark::State& s)
{
    insert10000(s, true);
}

// Manual time makes the library use the value from SetIterationTime; otherwise it would also
// measure the peer and the making of the files.
BENCHMARK(BM_Insert10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Insert10000_date)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
