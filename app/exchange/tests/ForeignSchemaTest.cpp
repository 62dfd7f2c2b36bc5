// A file brings rows, never a schema: every reader (the whole and the job
// restore, the import, the master update, and the start on a data file a
// restore of an earlier version left) takes the rows of a file whose tables
// were made otherwise than the program makes them (WITHOUT ROWID, a CHECK, a
// DEFAULT with a function, a generated column, a collation, another key) into
// tables of the program's own making, or refuses the file naming the table;
// the data file keeps the program's statements, and a day of use after loses
// nothing.

#include "ExchangeFixture.h"

#include "ado/Adodc.h"
#include "ado/Backup.h"
#include "core/MOD_ADO.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/mod_BackUpUtil.h"
#include "exchange/mod_Convert.h"

#include "shell/ModalRunner.h"
#include "shell/TreeView.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exchangetest {
namespace {

using ForeignSchemaTest = ExchangeDialogsTest;

// The file's schema as SQLite keeps it: type, name, table and statement of
// each entry in the order made.
struct Entry
{
    std::string type, name, table, sql;
};

std::vector<Entry> schemaOf(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<Entry> entries;
    sqlite3_prepare_v2(db,
                       "SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_schema ORDER BY name",
                       -1, &st, nullptr);
    const auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    while (sqlite3_step(st) == SQLITE_ROW)
        entries.push_back({text(0), text(1), text(2), text(3)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return entries;
}

// "" when the two files' schemas say the same entry by entry (statements
// compared as SQLite reads them), else the first entry that differs.
std::string schemaDifference(const fs::path& file, const fs::path& program)
{
    const auto a = schemaOf(file), b = schemaOf(program);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size())
            return "missing " + b[i].name;
        if (i >= b.size())
            return "more " + a[i].name;
        if (a[i].type != b[i].type || a[i].name != b[i].name || a[i].table != b[i].table ||
            !ado::sameStatement(a[i].sql, b[i].sql))
            return a[i].name + ": " + a[i].sql;
    }
    return {};
}

// `text` with its last ")" replaced by `with`.
std::string beforeLastParen(const std::string& text, const std::string& with)
{
    const auto at = text.rfind(')');
    return text.substr(0, at) + with + text.substr(at + 1);
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// One way a file's table is made otherwise than the program makes it.
struct Foreign
{
    const char* name;
    std::string table;
    std::function<std::string(std::string)> change;
    std::string after{};      // SQL run after the change (rows the change lets in)
    bool refused = false;     // a row the program's table refuses: the file is refused naming the table
};

std::vector<Foreign> foreignTables()
{
    return {
        // The issue's own: every value typed into A070 縦断 was lost after a restore.
        {"T水路工縦断_BODY1 WITHOUT ROWID", "T水路工縦断_BODY1",
         [](std::string s) { return s + " WITHOUT ROWID"; }},
        // Every new job failed at its 120th sheet.
        {"Tレポートツリー CHECK", "Tレポートツリー",
         [](std::string s) { return beforeLastParen(s, ", CHECK (abs(coalesce(管理番号,0)) < 120))"); }},
        // The master update failed without a cause.
        {"MT豆図 WITHOUT ROWID", "MT豆図",
         [](std::string s) {
             return beforeLastParen(replaced(s, "豆図番号 VARCHAR(20) COLLATE RTRIM",
                                             "豆図番号 VARCHAR(20) COLLATE RTRIM NOT NULL"),
                                    ", PRIMARY KEY (豆図番号)) WITHOUT ROWID");
         }},
        {"MT基準値 generated column", "MT基準値",
         [](std::string s) { return beforeLastParen(s, ", 倍上限 DOUBLE GENERATED ALWAYS AS (上限 * 2))"); }},
        {"MT基準値 DEFAULT with a function", "MT基準値",
         [](std::string s) {
             return replaced(s, "開始日付 DATETIME", "開始日付 DATETIME DEFAULT (datetime('now', 'localtime'))");
         }},
        {"MT豆図 collation", "MT豆図",
         [](std::string s) {
             return replaced(s, "豆図番号 VARCHAR(20) COLLATE RTRIM", "豆図番号 VARCHAR(20) COLLATE NOCASE UNIQUE");
         }},
        // A whole restore wrote the current masters into this table of the
        // backup's: 744 reference values became one a department.
        {"MT基準値 key ON CONFLICT REPLACE", "MT基準値",
         [](std::string s) { return replaced(s, "発注先区分 SMALLINT", "発注先区分 SMALLINT UNIQUE ON CONFLICT REPLACE"); }},
        {"T事業 key", "T事業",
         [](std::string s) { return replaced(s, "ENT_RECNO INTEGER", "ENT_RECNO INTEGER UNIQUE ON CONFLICT REPLACE"); }},
        // A row without the value the program's table needs.
        {"Tレポートツリー without NOT NULL", "Tレポートツリー",
         [](std::string s) { return replaced(s, "入力完了 BOOLEAN NOT NULL DEFAULT 0", "入力完了 BOOLEAN"); },
         "UPDATE Tレポートツリー SET 入力完了 = NULL WHERE TREE_KEY = 'A070';", true},
    };
}

// A reader of a file, driven as the user drives it.
struct Reader
{
    const char* name;
    std::string file;  // the name the dialog looks for
    const char* good;  // the built file the handed one starts from
    std::function<void(ForeignSchemaTest&, const fs::path&)> run;
};

std::vector<Reader> readers()
{
    return {
        {"whole restore", mod_BackUpUtil::kBackupFile, "出来ﾃﾞｰﾀ6.mdb",
         [](ForeignSchemaTest&, const fs::path& file) {
             driveDialog([&](QDialog& d) {
                 typeFolder(d, file.parent_path());
                 d.findChild<QPushButton*>("cmdOK")->click();
             },
                         &shell::IExchangeDialogs::frmBackKaifuku);
         }},
        {"job restore", "県道事業工区工事出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", "出来ﾃﾞｰﾀ6.mdb",
         [](ForeignSchemaTest&, const fs::path& file) {
             driveDialog([&](QDialog& d) {
                 typeFolder(d, file.parent_path());
                 pick(d, "FilBakuUpList", file.filename().string());
                 auto* projects = d.findChild<QListWidget*>("lstJigyou");
                 if (!projects || projects->count() == 0)
                     return; // refused at the click
                 pick(d, "lstJigyou", "県道");
                 pick(d, "lstKouji", "工区");
                 d.findChild<QPushButton*>("cmdOK")->click();
             },
                         &shell::IExchangeDialogs::frmSelectBackKaifuku);
         }},
        // The exchange file is read as soon as its folder is typed; its
        // A070 page is ticked and imported into the open job.
        {"import", "出来形エクスポート.mdb", "ExportTemplate.mdb",
         [](ForeignSchemaTest&, const fs::path& file) {
             driveDialog([&](QDialog& d) {
                 typeFolder(d, file.parent_path());
                 auto* tree = d.findChild<shell::TreeView*>("treBase");
                 ASSERT_TRUE(tree);
                 if (!tree->node("A070"))
                     return; // refused when the folder was typed
                 tree->node("A070")->setCheckState(0, Qt::Checked);
                 emit tree->MouseUp(Qt::LeftButton, {});
                 d.findChild<QPushButton*>("cmdOK")->click();
             },
                         &shell::IExchangeDialogs::frmFileImport);
         }},
        {"master update", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb",
         [](ForeignSchemaTest&, const fs::path& file) {
             driveDialog([&](QDialog& d) {
                 typeFolder(d, file.parent_path());
                 d.findChild<QPushButton*>("cmdOK")->click();
             },
                         &shell::IExchangeDialogs::frmMTImport);
         }},
    };
}

// A job with an A070 page holding a 縦断 line, in a file of the data file's
// or the exchange file's layout.
void addJob(const fs::path& f)
{
    ASSERT_EQ(runSql(f, R"(
        INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '県道');
        INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (1, 1, '工区', 1);
        INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
          ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES
          (1, 1, 1, 1, -1, -1, 0, '', 'ROOT', '工区'),
          (2, 1, 1, 1, 7, 0, 1, 'ROOT', 'A070', '縦断');
        INSERT INTO T水路工縦断_BODY1 (管理番号, ページ番号, カウンタ, 測点, 実測敷高) VALUES (2, 1, 1, 'No.1', 20.5);
    )"),
              "");
}

fs::path handedFile(const fs::path& root, const Reader& r)
{
    const fs::path file = handedCopy(root, r.file, r.good);
    if (std::string(r.good) != "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb")
        addJob(file);
    else // a master only the handed file holds
        EXPECT_EQ(runSql(file, "INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('手渡し', '渡された図')"), "");
    return file;
}

// The masters of a file as the sqlite3 program reads them, one line a row,
// sorted: the columns the program keeps, whatever the file's order.
std::string mastersOf(const fs::path& file)
{
    std::string all;
    for (const char* sql :
         {"SELECT 発注先区分, 様式番号, 項目, 豆図番号, 上限, 下限, 単位番号, 設計値以上, 中小規模区分, 開始日付, "
          "備考 FROM MT基準値",
          "SELECT 豆図番号, 工種番号, 豆図名称, 豆図ファイルパス, hex(豆図), hex(豆図2) FROM MT豆図"}) {
        std::vector<std::string> lines;
        std::istringstream in(sqliteCli(file, sql));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        all += std::string(sql) + " (" + std::to_string(lines.size()) + ")\n";
        for (const auto& l : lines)
            all += l + "\n";
    }
    return all;
}

// The A070 縦断 line of the open job's imported page ("" when none).
std::string importedLine(const fs::path& dataFile)
{
    return queryText(dataFile, "SELECT b.測点 || b.実測敷高 FROM T水路工縦断_BODY1 b JOIN Tレポートツリー t ON "
                               "t.管理番号 = b.管理番号 WHERE t.事業番号 = 5 AND t.工事番号 = 5 AND t.様式番号 = 7");
}

bool hasTable(const fs::path& file, const std::string& table)
{
    return queryText(file, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = '" + table + "'") ==
           "1";
}

// A day of use on the data file after a reader: a new job's tree rows past
// the 120th, a typed A070 縦断 line, a master sketch, a backup and a restore
// of it; every value is there after.
void dayOfUse(ForeignSchemaTest& t, const fs::path& dataFile, const fs::path& backups)
{
    auto exec = [](const std::string& sql) { return Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon); };
    ASSERT_EQ(exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (90, 1, '翌日')"), 0);
    for (int n = 118; n <= 123; ++n)
        ASSERT_EQ(exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, TREE_KEY) VALUES (" +
                       std::to_string(n) + ", 1, 90, 7, 'A070')"),
                  0);
    ASSERT_EQ(exec("INSERT INTO T水路工縦断_BODY1 (管理番号, ページ番号, カウンタ, 測点, 実測敷高) VALUES (123, 1, 1, "
                   "'No.9', 20.6)"),
              0);
    // Typed into the grid as the sheet's form writes it: the edited row of
    // its data control, written back by its row.
    {
        ado::Adodc dc;
        ASSERT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT * FROM T水路工縦断_BODY1 WHERE 管理番号 = 123"), 0);
        auto rs = dc.Recordset();
        rs->Fields("実測敷高").setValue(20.7);
        rs->setBookmark(rs->Bookmark());
        EXPECT_NO_THROW(rs->Update());
    }
    ASSERT_EQ(exec("INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('翌日', '図')"), 0);
    ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(exec("DELETE FROM T水路工縦断_BODY1 WHERE 管理番号 = 123"), 0);
    {
        const auto restored = mod_BackUpUtil::gfRestoreAllData((backups / mod_BackUpUtil::kBackupFile).string());
        ASSERT_EQ(restored.status, mod_BackUpUtil::raRestored) << restored.cause;
    }
    EXPECT_EQ(queryText(dataFile, "SELECT 測点 || 実測敷高 FROM T水路工縦断_BODY1 WHERE 管理番号 = 123"), "No.920.7");
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM Tレポートツリー WHERE 工事番号 = 90"), "6");
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM MT豆図 WHERE 豆図番号 = '翌日'"), "1");
    (void)t;
}

TEST_F(ForeignSchemaTest, EveryReaderTakesRowsIntoTheProgramsTablesOrRefusesNamingTheTable)
{
    const fs::path program = root / "program.mdb";
    fs::copy_file(dataFile, program);
    struct NoJobAfter
    {
        ~NoJobAfter() { Mod_Main::gEntRecNo = Mod_Main::gConRecNo = Mod_Main::gBukyokuCode = -1; }
    } noJobAfter;
    for (const auto& r : readers())
        for (const auto& foreign : foreignTables()) {
            const fs::path file = handedFile(root, r);
            if (!hasTable(file, foreign.table))
                continue; // the master file holds no job tables
            SCOPED_TRACE(std::string(r.name) + ", " + foreign.name);
            // Each case starts from the program's own data file, with a
            // job open to import into and masters of the user's own that a
            // restore keeps.
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            fs::remove(dataFile);
            fs::copy_file(program, dataFile);
            ASSERT_EQ(runSql(dataFile, R"(
                INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (5, '受入');
                INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (5, 5, '受入工事', 1);
                INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('利用者', '利用者の図');
                UPDATE MT基準値 SET 備考 = '利用者の値' WHERE rowid = (SELECT min(rowid) FROM MT基準値);
            )"),
                      "");
            openShared();
            Mod_Main::gEntRecNo = Mod_Main::gConRecNo = 5;
            Mod_Main::gBukyokuCode = 1;
            remake(file, foreign.table, foreign.change, foreign.after);
            const std::string handed = bytesOf(file);
            const std::string dataBefore = bytesOf(dataFile);
            const std::string mastersBefore = mastersOf(dataFile);
            const std::string handedMasters = mastersOf(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // the question before the work
            prompter.answer(forms::vbOK);
            r.run(*this, file);
            EXPECT_EQ(bytesOf(file), handed) << "the handed file is only read";
            EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{r.file});
            const bool told = std::any_of(prompter.questions().begin(), prompter.questions().end(), [&](const auto& q) {
                return q.style == forms::vbExclamation;
            });
            if (foreign.refused) {
                ASSERT_TRUE(told) << messages();
                EXPECT_NE(prompter.last()->text.find("表「" + foreign.table + "」"), std::string::npos) << messages();
                EXPECT_EQ(prompter.last()->text.find("constraint"), std::string::npos) << messages();
                EXPECT_EQ(bytesOf(dataFile), dataBefore);
                continue;
            }
            EXPECT_FALSE(told) << messages();
            // Only rows came: the data file's schema is the program's.
            ASSERT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
            EXPECT_EQ(schemaDifference(dataFile, program), "");
            EXPECT_EQ(cliIntegrity(dataFile), "ok");
            // The rows the reader is for were taken: the restored job, the
            // imported page, the handed masters; every other reader keeps
            // the user's masters as they were.
            const std::string name = r.name;
            if (name == "whole restore" || name == "job restore") {
                EXPECT_EQ(queryText(dataFile, "SELECT group_concat(測点 || 実測敷高) FROM T水路工縦断_BODY1"),
                          "No.120.5");
            }
            if (name == "whole restore") {
                EXPECT_EQ(queryText(dataFile, "SELECT group_concat(工事名称) FROM T工事"), "工区");
            }
            if (name == "job restore") {
                EXPECT_EQ(queryText(dataFile, "SELECT group_concat(工事名称) FROM T工事 ORDER BY CON_RECNO"),
                          "受入工事,工区");
            }
            if (name == "import") {
                EXPECT_EQ(importedLine(dataFile), "No.120.5");
            }
            if (name == "master update") {
                EXPECT_EQ(mastersOf(dataFile), handedMasters);
                EXPECT_EQ(queryText(dataFile, "SELECT 豆図名称 FROM MT豆図 WHERE 豆図番号 = '手渡し'"), "渡された図");
            } else {
                EXPECT_EQ(mastersOf(dataFile), mastersBefore);
            }
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
            dayOfUse(*this, dataFile, backups);
            EXPECT_EQ(schemaDifference(dataFile, program), "");
        }
}

// A value that is not of its column's kind (bytes or text where a number
// stands, bytes in a text or a date) or a number past its column's range
// refuses the file in every reader that reads the table, naming the table
// and the column; the data file and the handed file stay as they were. An
// earlier layout is read through the conversion, which checks the same.
TEST_F(ForeignSchemaTest, EveryReaderRefusesAValueNotOfItsColumnsKindNamingTableAndColumn)
{
    struct Bad
    {
        const char* name;
        std::string table, column, sql;
        const char* told; // a part of the refusal
    };
    const char* kind = "その欄の種類に合わない値";
    const char* range = "扱えない大きさの数値";
    const std::vector<Bad> bads = {
        // The issue's own: an import showed the bytes garbled on line 4 and
        // stored nothing when the sheet was left.
        {"bytes in a number", "T路床工_BODY", "設計値1",
         "INSERT INTO T路床工_BODY (管理番号, ページ番号, カウンタ, 設計値1) VALUES (2, 1, 4, "
         "X'00FF00FF41424344')",
         kind},
        {"text in a number", "T水路工縦断_BODY1", "実測敷高", "UPDATE T水路工縦断_BODY1 SET 実測敷高 = '二十'", kind},
        {"bytes in a text", "T水路工縦断_BODY1", "測点", "UPDATE T水路工縦断_BODY1 SET 測点 = X'4E6F2E31'", kind},
        {"endless number", "T水路工縦断_BODY1", "実測敷高", "UPDATE T水路工縦断_BODY1 SET 実測敷高 = 1e999", range},
        {"small number past its range", "Tレポートツリー", "TREE_TAG",
         "UPDATE Tレポートツリー SET TREE_TAG = 40000 WHERE TREE_KEY = 'A070'", range},
        {"bytes in a master's number", "MT基準値", "上限",
         "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限) VALUES (1, 7, '幅', X'00')", kind},
        {"number past a master's range", "MT基準値", "単位番号",
         "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 単位番号) VALUES (1, 7, '幅', 5000000000)", range},
        {"bytes in a date", "MT基準値", "開始日付",
         "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 開始日付) VALUES (1, 7, '幅', X'01')", kind},
    };
    std::vector<std::pair<Reader, bool>> all; // each reader, and whether the file is of an earlier layout
    for (const auto& r : readers()) {
        all.push_back({r, false});
        const std::string name = r.name;
        if (name == "whole restore" || name == "import")
            all.push_back({r, true});
    }
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& [r, older] : all)
        for (const auto& bad : bads) {
            // The master update reads the masters only; a conversion the
            // job tables only (the masters stay the program's).
            const bool masterFile = std::string(r.good) == "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
            const bool masterTable = bad.table.rfind("MT", 0) == 0;
            if ((masterFile && !masterTable) || (older && masterTable))
                continue;
            SCOPED_TRACE(std::string(r.name) + (older ? " (earlier layout), " : ", ") + bad.name);
            const fs::path file = handedFile(root, r);
            ASSERT_EQ(runSql(file, bad.sql + (older ? "; PRAGMA user_version = 5" : "")), "");
            const std::string handed = bytesOf(file);
            prompter.clear();
            prompter.answer(forms::vbOK); // the conversion's notice
            prompter.answer(forms::vbYes);
            r.run(*this, file);
            ASSERT_FALSE(prompter.questions().empty());
            EXPECT_EQ(prompter.last()->style, forms::vbExclamation) << messages();
            EXPECT_NE(prompter.last()->text.find(bad.told), std::string::npos) << messages();
            EXPECT_NE(prompter.last()->text.find("（" + bad.table + "." + bad.column + "）"), std::string::npos)
                << messages();
            EXPECT_EQ(bytesOf(file), handed);
            EXPECT_EQ(bytesOf(dataFile), dataBefore);
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
        }
}

// The start of a data file a restore of an earlier version left with a table
// made otherwise: the table is made anew from the program's statement with
// its rows before anything is typed; one whose rows the program's table
// refuses ends the start naming the table, the file as it was.
TEST_F(ForeignSchemaTest, TheStartMakesADataFilesForeignTablesAnewWithTheirRows)
{
    const fs::path program = root / "program.mdb";
    fs::copy_file(dataFile, program);
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    for (const auto& foreign : foreignTables()) {
        SCOPED_TRACE(foreign.name);
        fs::remove(dataFile);
        fs::copy_file(program, dataFile);
        addJob(dataFile);
        remake(dataFile, foreign.table, foreign.change, foreign.after);
        const std::string before = bytesOf(dataFile);
        const long status = Mod_Main::dataConnection().open(dataFile.string());
        if (foreign.refused) {
            EXPECT_NE(status, 0);
            EXPECT_FALSE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
            EXPECT_EQ(bytesOf(dataFile), before);
            ado::Connection con;
            con.Open(dataFile.string(), ado::OpenMode::ReadOnly);
            EXPECT_NE(Mod_Main::schemaFault(con, dataFile.string()).find("表「" + foreign.table + "」"),
                      std::string::npos);
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_EQ(schemaDifference(dataFile, program), "");
        EXPECT_EQ(queryText(dataFile, "SELECT 測点 || 実測敷高 FROM T水路工縦断_BODY1"), "No.120.5");
        EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM Tレポートツリー"), "2");
        dayOfUse(*this, dataFile, backups);
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    }
    // The program's own data file, and one a conversion made, open as they are.
    for (const bool converted : {false, true}) {
        SCOPED_TRACE(converted ? "converted" : "built");
        fs::remove(dataFile);
        if (converted) {
            ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, program.string()), 0);
            const fs::path older = root / "older.mdb";
            fs::copy_file(program, older, fs::copy_options::overwrite_existing);
            addJob(older);
            ASSERT_EQ(runSql(older, "PRAGMA user_version = 5"), "");
            prompter.answer(forms::vbOK);
            auto made = mod_Convert::gfConvertDataFile(*Mod_DBIO::gAdoCon, older.string(), data.string());
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            ASSERT_TRUE(made.taken()) << made.cause;
            made.file->commit(dataFile.string());
        } else {
            fs::copy_file(program, dataFile);
        }
        const std::string before = bytesOf(dataFile);
        ASSERT_EQ(Mod_Main::dataConnection().open(dataFile.string()), 0);
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        EXPECT_EQ(bytesOf(dataFile), before) << "nothing made anew";
    }
}

} // namespace
} // namespace exchangetest
