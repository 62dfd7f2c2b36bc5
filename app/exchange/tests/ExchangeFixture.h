#pragma once

// A private program folder for the exchange tests: a copy of the data file
// the build makes, opened as the shared connection, a backup folder beside
// it, and a scripted prompter that records every message.

#include "forms/testing/ItemClicks.h"
#include "core/Mod_DBIO.h"
#include "core/tests/DataFixture.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "exchange/ExchangeDialogs.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace exchangetest {

namespace fs = std::filesystem;

inline fs::path builtData()
{
    return fs::path(VELKAN_DATA_FILES);
}

inline std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with SQLite itself, outside the program's layer; ""
// or SQLite's message.
using coretest::makeDatabaseFile;
inline std::string runSql(const fs::path& file, const std::string& sql)
{
    return makeDatabaseFile(file, sql);
}

// The first column of the first row, as text ("" when none).
using coretest::queryText;

// Makes `table` of the file anew by its own statement changed by `change`,
// with its rows and its indexes, as another program (or a hand) would.
inline void remake(const fs::path& file, const std::string& table,
            const std::function<std::string(std::string)>& change, const std::string& after = {})
{
    const std::string sql = queryText(file, "SELECT sql FROM sqlite_schema WHERE name = '" + table + "'");
    ASSERT_FALSE(sql.empty()) << table;
    const std::string columns =
        queryText(file, "SELECT group_concat(name, ', ') FROM pragma_table_info('" + table + "')");
    const std::string indexes = queryText(
        file, "SELECT group_concat(sql, '; ') FROM sqlite_schema WHERE type = 'index' AND tbl_name = '" +
                  table + "' AND sql IS NOT NULL");
    ASSERT_EQ(runSql(file, "ALTER TABLE \"" + table + "\" RENAME TO 旧表; " + change(sql) + "; INSERT INTO \"" +
                               table + "\" (" + columns + ") SELECT " + columns + " FROM 旧表; DROP TABLE 旧表; " +
                               indexes + ";" + after),
              "")
        << change(sql);
}

// A blob of a file, read with SQLite itself ("" when none).
inline std::string blobOf(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_blob(st, 0))
        r.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                 static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The head of a database of the Windows program (Jet).
inline std::string jetFileBytes()
{
    std::string b(4096, '\0');
    b.replace(0, 19, std::string("\x00\x01\x00\x00Standard Jet DB", 19));
    return b;
}

// The names in a folder.
inline std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The output of the sqlite3 program on a file, without the last line end.
inline std::string sqliteCli(const fs::path& file, const std::string& command)
{
    auto quoted = [](const std::string& s) {
        std::string r = "'";
        for (char c : s)
            r += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return r + "'";
    };
    const std::string cmd = "sqlite3 -readonly " + quoted(file.string()) + " " + quoted(command) + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// What an independent reader says of a file: sqlite3's integrity check.
inline std::string cliIntegrity(const fs::path& file)
{
    return sqliteCli(file, "PRAGMA integrity_check");
}

// The tables a schema file creates.
inline std::set<std::string> schemaTables(const fs::path& schema)
{
    static const std::regex create(R"(CREATE\s+TABLE\s+(\S+)\s*\()", std::regex::icase);
    const std::string text = bytesOf(schema);
    std::set<std::string> tables;
    for (std::sregex_iterator i(text.begin(), text.end(), create), end; i != end; ++i)
        tables.insert((*i)[1]);
    return tables;
}

// The tables MTテーブル of the built data file lists for a sheet type.
inline std::set<std::string> listedTables(long type)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2((builtData() / "出来ﾃﾞｰﾀ6.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT テーブル名称 FROM MTテーブル WHERE 様式番号 = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, type);
    std::set<std::string> tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return tables;
}

// The sheet type of a sheet code: A010 is 1, B010 is 41.
inline long sheetType(const std::string& code)
{
    const long n = std::stol(code.substr(1)) / 10;
    return code[0] == 'B' ? n + 40 : n;
}

// The ways a file handed to a reader can be other than a sound file of
// ours: each spoils a good file in place; `message` is part of its refusal.
struct BadFile
{
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* message;
};

inline std::vector<BadFile> badFiles()
{
    auto pageOffset = [](const std::string& b) {
        return (static_cast<std::size_t>(static_cast<unsigned char>(b[16])) << 8) |
               static_cast<unsigned char>(b[17]);
    };
    return {
        {"truncated",
         [](const fs::path& f) {
             const std::string b = bytesOf(f);
             writeBytes(f, b.substr(0, b.size() / 2));
         },
         "壊れて"},
        // The type byte of the second page's header: no valid b-tree page.
        {"bit-flipped",
         [pageOffset](const fs::path& f) {
             std::string b = bytesOf(f);
             b[pageOffset(b)] ^= 0x40;
             writeBytes(f, b);
         },
         "壊れて"},
        {"foreign SQLite", [](const fs::path& f) { runSql(f, "PRAGMA application_id = 0"); },
         "本プログラムのデータファイルではありません"},
        {"Jet header", [](const fs::path& f) { writeBytes(f, jetFileBytes()); }, "Jetデータベース"},
        // Called by what it is, as the start calls an empty data file.
        {"no bytes", [](const fs::path& f) { writeBytes(f, ""); }, "このファイルは空です（0 バイト）。"},
        {"text", [](const fs::path& f) { writeBytes(f, "ENT_RECNO,ENT_NAME\n1,x\n"); },
         "本プログラムのデータファイルではありません"},
        {"newer version", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 7"); },
         "新しいバージョン"},
        {"missing table", [](const fs::path& f) { runSql(f, "DROP TABLE MT基準値"); }, "MT基準値"},
        // Sound files carrying what the program never makes: a trigger
        // restored with a backup later renamed and deleted jobs; a view or
        // a table of another program would be taken in unseen.
        {"trigger",
         [](const fs::path& f) {
             runSql(f, "CREATE TRIGGER 回復後 AFTER INSERT ON MT基準値 BEGIN "
                       "UPDATE MT基準値 SET 項目 = 'HACKED'; DELETE FROM MT豆図; END");
         },
         "本プログラムが作らないトリガー「回復後」"},
        {"view", [](const fs::path& f) { runSql(f, "CREATE VIEW 一覧 AS SELECT * FROM MT基準値"); },
         "本プログラムが作らないビュー「一覧」"},
        {"unknown table", [](const fs::path& f) { runSql(f, "CREATE TABLE T追加 (番号 INTEGER)"); },
         "本プログラムが作らない表「T追加」"},
        // An index of another program's may refuse the rows the program writes.
        {"unknown index",
         [](const fs::path& f) { runSql(f, "CREATE INDEX MT基準値_別 ON MT基準値 (様式番号, 項目)"); },
         "本プログラムが作らない索引「MT基準値_別」"},
    };
}

// Types the folder into a dialog's folder box as the user leaves it.
inline void typeFolder(QDialog& d, const fs::path& folder)
{
    auto* path = d.findChild<QLineEdit*>("txtPath");
    ASSERT_TRUE(path);
    path->setText(QString::fromStdString(folder.string()));
    emit path->editingFinished();
}

// Clicks the entry of a dialog's list that shows `text`, as the user would
// pick it.
inline void pick(QDialog& d, const char* list, const std::string& text)
{
    auto* l = d.findChild<QListWidget*>(list);
    ASSERT_TRUE(l) << list;
    const auto items = l->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << list << " " << text;
    ASSERT_TRUE(formstest::clickItem(*l, items[0])) << list << " " << text;
}

// Opens the exchange dialog `open` and lets `act` drive it as the user
// would; a dialog still open after is closed.
inline void driveDialog(const std::function<void(QDialog&)>& act, void (shell::IExchangeDialogs::*open)())
{
    shell::ModalDriverScope scope([&](QDialog& d) {
        act(d);
        if (d.isVisible())
            d.reject();
    });
    (shell::exchangeDialogs().*open)();
}

// A fresh folder "handed" under `root` that holds only `name`, a copy of the
// built file `good`: the file a user hands a reader.
inline fs::path handedCopy(const fs::path& root, const std::string& name, const std::string& good)
{
    const fs::path folder = root / "handed";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / name;
    fs::copy_file(builtData() / good, file);
    return file;
}

// The progress windows as the user sees them: for each caption, the values
// its bar showed, in order. Sampled whenever the program lets events run
// (as it does at each drawn step).
class ProgressWatch
{
public:
    ProgressWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start();
    }
    const std::vector<int>& of(const std::string& caption) { return m_seen[caption]; }
    // Shown, and its bar stood at more than one value, rising.
    bool moved(const std::string& caption)
    {
        const auto& v = of(caption);
        return v.size() >= 2 && std::is_sorted(v.begin(), v.end());
    }

private:
    void sample()
    {
        if (frmWorkInfo* w = Mod_WorkInfo::currentWorkInfo()) {
            auto& values = m_seen[w->windowTitle().toStdString()];
            const int value = w->barNewReport->value();
            if (values.empty() || values.back() != value)
                values.push_back(value);
        }
    }
    QTimer m_timer;
    std::map<std::string, std::vector<int>> m_seen;
};

class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forms::testApplication();
        std::string tmpl = (fs::temp_directory_path() / "velkan-exchange-XXXXXX").string();
        root = mkdtemp(tmpl.data());
        data = root / "DATA";
        backups = root / "backup";
        fs::create_directories(data);
        fs::create_directories(backups);
        dataFile = data / "出来ﾃﾞｰﾀ6.mdb";
        fs::copy_file(builtData() / "出来ﾃﾞｰﾀ6.mdb", dataFile);
        fs::copy_file(builtData() / "ExportTemplate.mdb", data / "ExportTemplate.mdb");
        Mod_Main::gDataPath = data.string();
        Mod_Main::gBackupPath = backups.string();
        openShared();
        scope = std::make_unique<forms::PrompterScope>(prompter);
    }

    void TearDown() override
    {
        scope.reset();
        if (Mod_DBIO::gAdoCon)
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void openShared() { ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, dataFile.string()), 0); }

    long exec(const std::string& sql) { return Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon); }

    std::string messages() const
    {
        std::string r;
        for (const auto& q : prompter.questions())
            r += q.title + ": " + q.text + "\n";
        return r;
    }

    fs::path root, data, backups, dataFile;
    forms::ScriptedPrompter prompter;
    std::unique_ptr<forms::PrompterScope> scope;
};

// The same with the exchange dialogs installed behind the shell's seam, as
// the program installs them at start.
class ExchangeDialogsTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        exchange::installExchangeDialogs();
    }
    void TearDown() override
    {
        shell::setExchangeDialogs(nullptr);
        ExchangeTest::TearDown();
    }
};

} // namespace exchangetest
