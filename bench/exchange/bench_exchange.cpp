// A job of 2,000 sheet pages (1,000 A020 sheets of 20 rows, 1,000 A150
// structure sheets of 8 items and 12 rows, each holding a 20 KB sketch):
// job backup, job restore
// and whole backup, each beside `sqlite3 <file> ".backup <copy>"` of the
// same data file in the same iteration. The counters give the ratios to
// that peer. Three iterations each keep a run short.

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "exchange/mod_BackUpUtil.h"
#include "exchange/mod_SelectBackKaifuku.h"
#include "exchange/mod_SelectBackUp.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

#include "../BenchTiming.h"

namespace fs = std::filesystem;
using benchtiming::best;
using benchtiming::seconds;

namespace {

// Setup makes twice this many sheets, switching between the two kinds from one to the next.
constexpr int kSheets = 1000; // of each kind

// Runs the statements on a connection of its own and closes it on both paths. The error text is
// copied into a string before sqlite3_free releases it, since the exception outlives the buffer.
void run(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "error";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error(msg);
    }
    sqlite3_close(db);
}

struct Setup
{
    fs::path root, data, out, emptyData;

    Setup()
    {
        const fs::path built = fs::path(VELKAN_DATA_FILES);
        // The directory has a fixed name, so whatever a broken-off run left there is removed
        // before the new one is made. Two runs at the same time would disturb each other.
        root = fs::temp_directory_path() / "velkan-bench-exchange";
        fs::remove_all(root);
        fs::create_directories(root / "DATA");
        fs::create_directories(root / "out");
        data = root / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
        out = root / "out";
        emptyData = root / "empty.mdb";
        fs::copy_file(built / "出来ﾃﾞｰﾀ6.mdb", data);
        fs::copy_file(built / "ExportTemplate.mdb", root / "DATA" / "ExportTemplate.mdb");
        // Taken before any rows go in: this is the empty file that the restore benchmark starts
        // from.
        fs::copy_file(data, emptyData);
        // The whole job is gathered into one script, from BEGIN here to the COMMIT added at the
        // end, so it is written in a single transaction. Number 1 goes to the ROOT row.
        std::string sql =
            "BEGIN; INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '県道');"
            "INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, '工区');"
            "INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
            "TREE_KEY) VALUES (1, 1, 1, -1, -1, 'ROOT');";
        // Sheet i gets number i + 2: i = 0 is an A020 sheet numbered 2, i = 1 a structure sheet
        // numbered 3, and the last, i = 1999, a structure sheet numbered 2001.
        for (int i = 0; i < 2 * kSheets; ++i) {
            const std::string k = std::to_string(i + 2);
            const bool structure = i % 2 == 1;
            sql +=
                "INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
                "ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, 豆図番号) VALUES (" +
                k + ", 1, 1, " + (structure ? "15" : "2") + ", 0, 1, 'ROOT', 'N" + k + "', '頁', " +
                (structure ? "'K006'" : "''") + ");";
            if (structure) {
                // 20480 bytes are the 20 KB sketch. Random content makes each sheet's blob
                // different, and all are stored at full size.
                sql += "INSERT INTO T各種構造物_HEAD (管理番号, 工事名, 豆図番号, 豆図) VALUES (" + k +
                       ", '工事', 'K006', randomblob(20480));";
                for (int c = 1; c <= 8; ++c)
                    sql += "INSERT INTO T各種構造物_項目HEAD (管理番号, カウンタ, 項目, 規格値上限, "
                           "規格値下限) VALUES (" +
                           k + ", " + std::to_string(c) + ", '項目" + std::to_string(c) +
                           "', 30, -30);";
                for (int r = 1; r <= 12; ++r)
                    sql += "INSERT INTO T各種構造物_BODY (管理番号, ページ番号, カウンタ, 測定位置1, "
                           "設計値1, 実測値1, 差1, 設計値2, 実測値2, 差2) VALUES (" +
                           k + ", 1, " + std::to_string(r) + ", 'No." + std::to_string(r) +
                           "', 1.5, 1.512, 12, 2.0, 1.995, -5);";
                // Leaves out the A020 inserts below, which belong to the other kind of sheet.
                continue;
            }
            sql += "INSERT INTO T路盤工_砂利_HEAD (管理番号, 工事名) VALUES (" + k + ", '工事');";
            // Distances run in steps of 20, from 20 for row 1 to 400 for row 20.
            for (int r = 1; r <= 20; ++r)
                sql += "INSERT INTO T路盤工_砂利_BODY (管理番号, ページ番号, カウンタ, 測点, "
                       "追加距離, "
                       "左横断計画高) VALUES (" +
                       k + ", 1, " + std::to_string(r) + ", 'No." + std::to_string(r) + "', " +
                       std::to_string(r * 20) + ", 12.345);";
        }
        run(data, sql + "COMMIT;");
        // Points the program at the prepared folder, which by now holds both the filled data file
        // and the export template.
        Mod_Main::gDataPath = (root / "DATA").string();
    }
    ~Setup() { fs::remove_all(root); }
};

// Made once for the whole run.
Setup& setup()
{
    // Built on the first call, which the benchmarks make before their timed loops, so making the
    // data is never measured. It is destroyed, and the directory removed, when the program exits.
    static Setup s;
    return s;
}

// The peer: the sqlite3 program's backup of the data file.
double peerBackup(const Setup& s)
{
    const fs::path copy = s.out / "peer.mdb";
    // An old copy is removed so that the backup writes a new file each time. This and the removal
    // after the run lie outside the clock.
    fs::remove(copy);
    // The single quotes keep the shell from splitting the paths, and the double quotes pass the
    // whole .backup command as one argument.
    const std::string cmd = "sqlite3 '" + s.data.string() + "' \".backup '" + copy.string() + "'\"";
    // The time covers starting the shell and the sqlite3 program as well as the copying.
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("sqlite3 .backup failed");
    const double t = seconds(start);
    fs::remove(copy);
    return t;
}

// Points the one shared connection at another file, closing the one that is open first.
void openShared(const fs::path& file)
{
    if (Mod_DBIO::gAdoCon)
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()) != 0)
        throw std::runtime_error("open failed");
}

// Numbers and names have to match the T事業 and T工事 rows that Setup inserts: record 1 with 県道 and
// record 1 with 工区.
const mod_SelectBackUp::JobSelection kJob{1, "県道", 1, "工区"};

// Takes the summed seconds of all iterations. With 0.6 s over three iterations exchange_ms is 200;
// the ratio needs no division by n, as it would cancel.
void report(benchmark::State& state, double mine, double peer)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["exchange_ms"] = mine * 1e3 / n;
    state.counters["sqlite3_backup_ms"] = peer * 1e3 / n;
    state.counters["ratio"] = mine / peer;
}

// Each iteration: the peer's backup, then `operation` on the shared
// connection opened on the data file, timed.
void measureOnData(benchmark::State& state, const char* what,
                   const std::function<long()>& operation)
{
    Setup& s = setup();
    double mine = 0, peer = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, before the clock starts, so every operation begins on a
        // fresh connection.
        openShared(s.data);
        peer += peerBackup(s);
        const auto start = std::chrono::steady_clock::now();
        if (operation() != 0)
            throw std::runtime_error(std::string(what) + " failed");
        const double t = seconds(start);
        mine += t;
        // Hands over the operation's time alone; the peer's time goes into the counters through
        // report.
        state.SetIterationTime(t);
    }
    report(state, mine, peer);
}

void BM_JobBackup(benchmark::State& state)
{
    measureOnData(state, "job backup",
                  [] { return mod_SelectBackUp::gfSelectBackUp(setup().out.string(), kJob); });
}

void BM_JobRestore(benchmark::State& state)
{
    Setup& s = setup();
    // Makes its own backup first, so this benchmark also works when it is selected without
    // BM_JobBackup. One backup file serves all the iterations.
    openShared(s.data);
    if (mod_SelectBackUp::gfSelectBackUp(s.out.string(), kJob) != 0)
        throw std::runtime_error("job backup failed");
    const fs::path backup = s.out / mod_SelectBackUp::gfBackupFileName(kJob);
    const fs::path target = s.root / "DATA" / "target.mdb";
    double mine = 0, peer = 0;
    for (auto _ : state) {
        peer += peerBackup(s);
        // Starts the target from the empty file set aside in Setup, so a restore does not add to
        // what the previous iteration restored.
        fs::copy_file(s.emptyData, target, fs::copy_options::overwrite_existing);
        openShared(target);
        // The backup is read through a connection of its own, while the shared one stands on the
        // target.
        auto con = std::make_shared<ado::Connection>();
        con->Open(backup.string());
        mod_SelectBackUp::JobSelection t;
        // The target selection t is passed here first and then to the restore, so this check has
        // to come before it. It is kept out of the measured time.
        mod_SelectBackKaifuku::gfCheckKaifukuTarget(kJob, t);
        const auto start = std::chrono::steady_clock::now();
        if (mod_SelectBackKaifuku::gfSelectBackKaifuku(*con, false, kJob, t) != 0)
            throw std::runtime_error("job restore failed");
        const double elapsed = seconds(start);
        mine += elapsed;
        state.SetIterationTime(elapsed);
    }
    report(state, mine, peer);
}

void BM_WholeBackup(benchmark::State& state)
{
    measureOnData(state, "whole backup",
                  [] { return mod_BackUpUtil::gfBackupAllData(setup().out.string()); });
}

// Manual time leaves out the peer, the file copies and the opening of connections. The fixed count
// stops the library from raising the iterations to reach a minimum time.
BENCHMARK(BM_JobBackup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_JobRestore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_WholeBackup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

// The progress window the operations show needs the application object;
// without a display it draws offscreen.
int main(int argc, char** argv)
{
    // A platform chosen in the environment is kept; offscreen is set only when there is none. It
    // has to happen before QApplication is built, which reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
