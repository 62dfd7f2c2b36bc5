// The checklist refresh of a job of 2,000 tree nodes (reading the ticks,
// deleting the rows, writing 2,006 rows anew in one transaction) beside
// plain sqlite3 inserts of the same rows in one transaction on the same
// data file. The counters end with the ratio.

#include "core/Mod_DBIO.h"
#include "documents/contract/A000/modA000.h"
#include "shell/mod_ReportTree.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sizes both sides of the comparison: buildJobList makes this many sheet nodes and plainRows this
// many inserts, so changing it keeps the two in step. With the six fixed rows it gives the 2,006
// rows.
constexpr int kNodes = 2000;

// A private copy of the built data file in a fresh temporary directory, removed with everything in
// it on destruction. Each timed run makes its own, so neither side meets rows written by an
// earlier run.
struct DataFile
{
    DataFile()
    {
        // mkdtemp replaces the XXXXXX in place, so the template has to be a writable string and
        // not a literal.
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        path = dir / "出来ﾃﾞｰﾀ6.mdb";
        fs::copy_file(fs::path(VELKAN_DATA_FILES) / "出来ﾃﾞｰﾀ6.mdb", path);
    }
    ~DataFile() { fs::remove_all(dir); }
    fs::path dir, path;
};

// A job list of the root, the checklist and 2,000 sheets of ten kinds.
void buildJobList()
{
    using namespace mod_ReportTree;
    // The library may call the benchmark function several times while it settles the iteration
    // count, so the shared list is cleared before it is filled again.
    msClearReportList();
    auto add = [](const std::string& key, const std::string& text, long kanri, long yousiki) {
        const short i = gfNewReportNode();
        ReportNode& r = gReportNodes[i];
        r.TREE_KEY = key;
        r.TREE_PARENT = key == "ROOT" ? "" : "ROOT";
        r.TREE_TEXT = text;
        r.管理番号 = kanri;
        r.様式番号 = yousiki;
    };
    add("ROOT", "工事", 0, -1);
    add("A000", "工事提出書類一覧表", 1, 0);
    // For k = 0 this adds key A100 with number 2 and form 1; for k = 1999, key A2099 with number
    // 2001 and form 10. Numbers start at 2 because the checklist itself holds 1.
    for (int k = 0; k < kNodes; ++k)
        add("A" + std::to_string(100 + k), "様式" + std::to_string(k), k + 2, 1 + k % 10);
}

double ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double runRefresh()
{
    DataFile f;
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, f.path.string()) != 0)
        throw std::runtime_error("open failed");
    // Stores the checklist's tree row under number 1, the number its node has in the job list and
    // the one passed to the two calls below.
    Mod_DBIO::gfExecuteSQL("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, "
                           "TREE_KEY) VALUES (1, 1, 1, 0, 'A000 ')",
                           Mod_DBIO::gAdoCon);
    if (modA000::gfCreateSheet(1, 0, 0) != 0)
        throw std::runtime_error("create failed");
    // The clock starts after the file copy, the open and the sheet creation, and stops before the
    // close, so the refresh alone is measured.
    const auto start = std::chrono::steady_clock::now();
    if (modA000::refreshTeisyutu(1, 1) != 0)
        throw std::runtime_error("refresh failed");
    const double t = ms(std::chrono::steady_clock::now() - start);
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    return t;
}

// The same rows as plain SQLite statements.
std::vector<std::string> plainRows()
{
    std::vector<std::string> v;
    for (int c = 1; c <= 6; ++c)
        v.push_back("INSERT INTO T提出書類 (管理番号,カウンタ,TREE管理番号,TREE_KEY,区分,提出,"
                    "書類名,完了) VALUES (1," +
                    std::to_string(c) + ",0,'',1,0,'施工計画書',9)");
    // The first sheet row gets counter 9, number 2 and key A100; the last gets counter 2008,
    // number 2001 and key A2099. The numbers and keys match the nodes of buildJobList.
    for (int k = 0; k < kNodes; ++k)
        v.push_back("INSERT INTO T提出書類 (管理番号,カウンタ,TREE管理番号,TREE_KEY,区分,提出,"
                    "書類名,完了) VALUES (1," +
                    std::to_string(9 + k) + "," + std::to_string(k + 2) + ",'A" +
                    std::to_string(100 + k) + "',6,1,'様式" + std::to_string(k) + "',0)");
    return v;
}

double runSqlite(const std::vector<std::string>& rows)
{
    DataFile f;
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Without the explicit transaction each insert would commit by itself, and the peer would be
    // timed on 2,006 commits instead of one.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& s : rows)
        if (sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("insert failed: " + s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = ms(std::chrono::steady_clock::now() - start);
    sqlite3_close(db);
    return t;
}

// Both run alternately in each iteration, so load from elsewhere falls on
// both alike.
void BM_ChecklistRefresh2000(benchmark::State& state)
{
    buildJobList();
    const auto rows = plainRows();
    double refresh = 0, plain = 0;
    for (auto _ : state) {
        const double a = runRefresh();
        const double b = runSqlite(rows);
        refresh += a;
        plain += b;
        // The library expects seconds while a is in milliseconds. The plain run is left out here
        // and shows up only in the counters.
        state.SetIterationTime(a / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["refresh_ms"] = refresh / n;
    state.counters["sqlite3_ms"] = plain / n;
    // The ratio of the two sums equals the ratio of the means, since the iteration count cancels
    // out.
    state.counters["RATIO"] = refresh / plain;
}

// Manual time is needed because an iteration also copies two data files and runs the peer, which
// the library's own clock would count.
BENCHMARK(BM_ChecklistRefresh2000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
