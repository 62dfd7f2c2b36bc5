// The program killed (SIGKILL) in the middle of what changes files: whole
// backup and restore, job backup and restore, export, import, master update,
// a new job and the PDF output of a job's sheets, each at several moments (at once, the moment its first
// work file appears, while the new job's information form waits). After the program is started again the data file and the photo
// database hold the state before or after the operation, together; no row
// is left without its parent; no work file is left in DATA, TEMP or the
// folder the user chose, all swept by the start; and a file the operation
// wrote is absent or whole.

#include "files/WorkFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rows of a query, one text.
std::string rows(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open>";
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out = std::string("<error ") + sqlite3_errmsg(db) + ">";
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const void* b = sqlite3_column_blob(st, i);
                out.append(static_cast<const char*>(b ? b : ""), size_t(sqlite3_column_bytes(st, i)));
                out += '\x1f';
            }
            out += '\x1e';
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Everything a database file holds, table by table.
std::string contentOf(const fs::path& file)
{
    std::string all;
    std::string names = rows(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = names.find('\x1f', at);
        const std::string table = names.substr(at, end - at);
        at = end + 2;
        all += table + ":" + rows(file, "SELECT * FROM \"" + table + "\" ORDER BY 1, 2, 3") + "\n";
    }
    return all;
}

// The work files and new-job records under `folder`, at any depth.
std::vector<std::string> leftovers(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!files::workFileOf(name).empty() || name.rfind(".velkan-newjob", 0) == 0 ||
            name.rfind(".velkan-", 0) == 0)
            found.push_back(it->path().string());
    }
    return found;
}

bool hasWorkFile(const std::vector<fs::path>& folders)
{
    for (const auto& f : folders) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(f, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (!files::workFileOf(it->path().filename().string()).empty())
                return true;
    }
    return false;
}

class KillTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-kill-XXXXXX").string();
        home = ::mkdtemp(tmpl.data());
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The baseline: two jobs, with a whole backup, a job backup, an
        // export and a changed master file beside them.
        const fs::path base = home / "base";
        fs::create_directories(base / "prog" / "DATA");
        fs::create_directories(base / "prog" / "HELP");
        for (const char* f : {"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "sorahei.mdb"})
            fs::copy_file(fs::path(VELKAN_DATA_FILES) / f, base / "prog" / "DATA" / f);
        fs::create_directories(base / "x");
        const Run prepared = run(base, "prepare", -1);
        ASSERT_TRUE(prepared.done) << prepared.out << prepared.err;
        baseReady = true;
    }
    static void TearDownTestSuite() { fs::remove_all(home); }

    struct Run
    {
        bool done = false, killed = false, sawGo = false;
        std::string out, err;
    };

    // When to kill: never (-1), a number of milliseconds after "go", on the
    // first work file in DATA or the exchange folder (-2), once the new
    // job's form is shown (-3), or once its OK is clicked (-4).
    static Run run(const fs::path& root, const std::string& op, int when)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        env.insert("VELKAN_SYSTEM_CONFIG", QString::fromStdString((root / "system").string()));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELKAN_KILL_SESSION),
                {QString::fromStdString((root / "prog").string()), QString::fromStdString(op),
                 QString::fromStdString((root / "x").string())});
        Run r;
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        const auto seen = [&](const char* word) { return out.contains(QByteArray(word) + "\n"); };
        while (!seen("go") && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            p.waitForReadyRead(20);
            out += p.readAllStandardOutput();
        }
        r.sawGo = seen("go");
        if (r.sawGo && when != -1) {
            QElapsedTimer since;
            since.start();
            const std::vector<fs::path> watched = {root / "prog" / "DATA", root / "x"};
            for (;;) {
                out += p.readAllStandardOutput();
                if (p.state() == QProcess::NotRunning || seen("done"))
                    break;
                if (when >= 0 && since.elapsed() >= when)
                    break;
                if (when == -2 && hasWorkFile(watched))
                    break;
                if (when == -3 && seen("form"))
                    break;
                if (when == -4 && seen("tree"))
                    break;
                if (since.elapsed() > 60000)
                    break;
                if (when == -2)
                    QThread::msleep(1);
                else
                    p.waitForReadyRead(1);
            }
            const pid_t pid = pid_t(p.processId());
            if (pid > 0 && p.state() != QProcess::NotRunning && !seen("done")) {
                ::kill(pid, SIGKILL);
                r.killed = true;
            }
        }
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        out += p.readAllStandardOutput();
        r.err = p.readAllStandardError().toStdString();
        r.out = out.toStdString();
        r.done = seen("done") && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return r;
    }

    static std::string data(const fs::path& root) { return contentOf(root / "prog/DATA/出来ﾃﾞｰﾀ6.mdb"); }
    static std::string photo(const fs::path& root) { return contentOf(root / "prog/DATA/sorahei.mdb"); }

    // The photo database's jobs that no job of the data file links to.
    static std::string unlinkedPhotoJobs(const fs::path& root)
    {
        std::string out;
        const std::string linked = rows(root / "prog/DATA/出来ﾃﾞｰﾀ6.mdb",
                                        "SELECT DISTINCT PIC_CON_RECNO FROM T工事 ORDER BY 1");
        const std::string jobs =
            rows(root / "prog/DATA/sorahei.mdb", "SELECT CON_RECNO FROM CONSTRUCTION ORDER BY 1");
        for (std::size_t at = 0; at < jobs.size();) {
            const std::size_t end = jobs.find('\x1e', at) + 1;
            const std::string row = jobs.substr(at, end - at);
            if (("\x1e" + linked).find("\x1e" + row) == std::string::npos)
                out += row;
            at = end;
        }
        return out;
    }

    // A fresh copy of the baseline.
    static fs::path clone(const std::string& name)
    {
        const fs::path to = home / name;
        fs::remove_all(to);
        fs::copy(home / "base", to, fs::copy_options::recursive);
        return to;
    }

    static inline fs::path home;
    static inline bool baseReady = false;
};

TEST_F(KillTest, EveryOperationKilledLeavesTheStateBeforeOrAfterAndNothingHidden)
{
    ASSERT_TRUE(baseReady);
    const std::vector<std::string> ops = {"backup", "restore", "jobbackup", "jobrestore", "export",
                                          "import", "master",  "newjob",    "pdf"};
    const std::vector<int> moments = {0, -2};
    int n = 0, killed = 0;
    for (const std::string& op : ops) {
        // The operation run to its end gives the state after.
        const fs::path whole = clone("whole-" + op);
        const std::string dataBefore = data(whole), photoBefore = photo(whole);
        const std::string unlinkedBefore = unlinkedPhotoJobs(whole);
        const Run complete = run(whole, op, -1);
        ASSERT_TRUE(complete.done) << op << "\n" << complete.out << complete.err;
        const std::string dataAfterRun = data(whole), photoAfterRun = photo(whole);
        const std::string unlinkedAfter = unlinkedPhotoJobs(whole);
        std::vector<int> when = moments;
        if (op == "newjob") {
            when.push_back(-3);
            when.push_back(-4);
        }
        for (int moment : when) {
            SCOPED_TRACE(op + " killed at " + std::to_string(moment));
            // The job renamed in its information form: the state after is
            // that of the renamed job (the run ended right after OK left a
            // job without its tree, listed only by 工事削除).
            std::string dataAfter = dataAfterRun, photoAfter = photoAfterRun;
            if (moment == -4) {
                const fs::path renamed = clone("whole-renamed");
                ASSERT_TRUE(run(renamed, "newjob-rename", -1).done);
                dataAfter = data(renamed);
                photoAfter = photo(renamed);
                fs::remove_all(renamed);
            }
            const fs::path root = clone("run" + std::to_string(++n));
            const Run r = run(root, moment == -3 ? "newjob-form" : moment == -4 ? "newjob-rename" : op, moment);
            ASSERT_TRUE(r.sawGo) << r.out << r.err;
            killed += r.killed;
            const Run again = run(root, "start", -1);
            EXPECT_NE(again.out.find("ready"), std::string::npos) << again.out << again.err;

            const fs::path dataFile = root / "prog/DATA/出来ﾃﾞｰﾀ6.mdb";
            const fs::path photoFile = root / "prog/DATA/sorahei.mdb";
            EXPECT_EQ(rows(dataFile, "PRAGMA integrity_check"), "ok\x1f\x1e");
            EXPECT_EQ(rows(photoFile, "PRAGMA integrity_check"), "ok\x1f\x1e");
            const std::string d = data(root), ph = photo(root);
            EXPECT_TRUE(d == dataBefore || d == dataAfter) << "the data file is half changed";
            // The two files moved together.
            EXPECT_TRUE(ph == photoBefore || ph == photoAfter);
            if (photoAfter != photoBefore && dataAfter != dataBefore)
                EXPECT_EQ(ph == photoAfter, d == dataAfter) << "photo database and data file disagree";
            // No row without its parent; no photo job without its job.
            EXPECT_EQ(rows(dataFile, "SELECT count(*) FROM T工事 WHERE ENT_RECNO NOT IN (SELECT "
                                     "ENT_RECNO FROM T事業)"),
                      "0\x1f\x1e");
            EXPECT_EQ(rows(dataFile, "SELECT count(*) FROM Tレポートツリー WHERE 工事番号 NOT IN "
                                     "(SELECT CON_RECNO FROM T工事)"),
                      "0\x1f\x1e");
            EXPECT_EQ(rows(dataFile, "SELECT count(*) FROM T工事 WHERE CON_RECNO NOT IN (SELECT "
                                     "工事番号 FROM Tレポートツリー)"),
                      "0\x1f\x1e")
                << "a job without its tree";
            // A photo job without its job is one the operation leaves so
            // (a job restored in place keeps no photo link), never a new one.
            const std::string unlinked = unlinkedPhotoJobs(root);
            EXPECT_TRUE(unlinked == unlinkedBefore || unlinked == unlinkedAfter)
                << "a photo job without its job";
            // Nothing hidden left after the start: in DATA, TEMP and the
            // folders the user chose for output and backups alike.
            for (const fs::path& folder : {root / "prog" / "DATA", root / "prog" / "TEMP", root / "x"})
                EXPECT_EQ(leftovers(folder), std::vector<std::string>{}) << folder;
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(root / "x" / "out", ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file())
                    continue;
                if (it->path().extension() == ".PDF") {
                    QProcess qpdf;
                    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"),
                                                        QString::fromStdString(it->path().string())});
                    qpdf.waitForFinished(60000);
                    EXPECT_EQ(qpdf.exitCode(), 0) << it->path();
                } else {
                    EXPECT_EQ(rows(it->path(), "PRAGMA integrity_check"), "ok\x1f\x1e") << it->path();
                }
            }
            fs::remove_all(root);
        }
        fs::remove_all(whole);
    }
    // The moments are chosen so that most runs are cut short.
    EXPECT_GT(killed, n / 2);
}

} // namespace
