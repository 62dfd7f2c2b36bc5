// The job export and import: ticked sheets of the open job written into the
// exchange file of a folder, and read into another job under new numbers,
// as new pages or replacing the job's pages after a question; all or
// nothing, the exchange file only read.

#include "../../../cad/files/tests/Ezdxf.h"
#include "ExchangeFixture.h"
#include "ado/FullDisk.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderDialog.h"
#include "exchange/mod_Export.h"
#include "exchange/mod_Import.h"
#include "exchange/mod_SelectBackUp.h"
#include "forms/MsgBox.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmMessege.h"
#include "shell/mod_ReportTree.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <sys/mount.h>

namespace exchangetest {
namespace {

using cadfiles::test::runPython;

// A sketch as python3-ezdxf writes it: a line and a circle.
std::string sketchBytes(const fs::path& folder)
{
    const fs::path file = folder / "sketch.dxf";
    // The path reaches the script as an argument instead of being pasted into its text, so no
    // character of a temporary folder's name needs escaping for Python. The script itself prints
    // nothing, which is why the output is expected to be empty before the file is read back.
    const std::string out = runPython("import ezdxf, sys\n"
                                      "d = ezdxf.new('R2000')\n"
                                      "m = d.modelspace()\n"
                                      "m.add_line((0, 0), (40, 10))\n"
                                      "m.add_circle((20, 5), 3)\n"
                                      "d.saveas(sys.argv[1])\n",
                                      file.string());
    EXPECT_EQ(out, "");
    return bytesOf(file);
}

// What python3-ezdxf reads in DXF bytes: the entity types of the model space.
std::string ezdxfEntities(const fs::path& folder, const std::string& bytes)
{
    const fs::path file = folder / "readback.dxf";
    writeBytes(file, bytes);
    // The types are sorted and printed without a closing line break, so the answer can be compared
    // as one text whatever order the entities have in the file: the sketch of one line and one
    // circle gives "CIRCLE LINE".
    return runPython("import ezdxf, sys\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "print(' '.join(sorted(e.dxftype() for e in d.modelspace())), end='')\n",
                     file.string());
}

// Runs one statement with the bytes bound to its single question mark, over a connection of its
// own beside the program's. A WHERE that matches no row still ends in SQLITE_DONE, so a wrong key
// is not noticed here but only when a test compares the stored sketch.
void storeBlob(const fs::path& file, const std::string& sql, const std::string& bytes)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    // SQLite counts parameters from 1, and SQLITE_TRANSIENT makes it take its own copy of the
    // bytes before the call returns.
    sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Holds one exporting job and the way from it to another job. The order matters: rows are written
// first, openJob() then fills the global job numbers and the report list from them, exportTicked()
// works on that list, otherInstallation() replaces the data file and opens the receiving job, and
// importTicked() reads the exchange file into it. The exchange folder lies outside what
// otherInstallation() replaces, so the exported file survives the change.
class ExportImportTest : public ExchangeTest
{
protected:
    // Seeds the exporting job: plain sheets, two pages of A020 under numbers of their own (4 and
    // 5), and the layered sheet A390, whose folder and two branches share number 6. Tests name
    // sheets by these keys and read the numbers back in their expected texts.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        exchanges = root / "exchange";
        fs::create_directories(exchanges);
        // The awkward values are deliberate test data: names with a quote (doubled in SQL, so
        // O''Brien is stored as O'Brien) and a slash, keys with a trailing blank, and a 左横断差 that
        // is 0 on one page and Null on the other. Code that builds SQL from such names without
        // quoting them, or compares keys without trimming, shows up in the tests.
        ASSERT_EQ(runSql(dataFile, R"(
            INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, 'O''Brien/県道');
            INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (1, 1, '第2工区', 1);
            INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
              ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE, 作成者名) VALUES
              (1, 1, 1, 1, -1, -1, 0, '', 'ROOT ', '第2工区', -2001, ''),
              (2, 1, 1, 1, 0, 0, 1, 'ROOT', 'A000 ', '提出書類', 0, ''),
              (3, 1, 1, 1, 1, 0, 1, 'ROOT', 'A010 ', '総括表', 0, '山''田'),
              (4, 1, 1, 1, 2, 0, 1, 'ROOT', 'A020 ', '路盤工', 0, ''),
              (5, 1, 1, 1, 2, 0, 2, 'ROOT', 'A020_2 ', '路盤工_2', 0, ''),
              (6, 1, 1, 1, 39, -2001, 1, 'ROOT', 'A390 ', '路床工', -2001, ''),
              (6, 1, 1, 1, 39, 1, 1, 'A390', 'A390-1 ', '路床', 0, ''),
              (6, 1, 1, 1, 39, 2, 1, 'A390', 'A390-2 ', '下層路盤', 0, ''),
              (7, 1, 1, 1, 44, 0, 1, 'ROOT', 'B040 ', '施工体制台帳', 0, '');
            INSERT INTO TK施工体制台帳 (管理番号, 請負者コード, 事業所名) VALUES (7, 3, '本店');
            INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (3, '下請''s');
            INSERT INTO T総括表_HEAD (管理番号, 工事名) VALUES (3, 'L''型/側溝');
            INSERT INTO T総括表_BODY (管理番号, ページ番号, カウンタ, 工種) VALUES (3, 1, 1, '土工');
            INSERT INTO T路盤工_砂利_HEAD (管理番号, 測定者) VALUES (4, '一'), (5, '二');
            INSERT INTO T路盤工_砂利_BODY (管理番号, ページ番号, カウンタ, 測点, 左横断差) VALUES
              (4, 1, 1, 'No.1', 0), (5, 2, 1, 'No.2', NULL);
            INSERT INTO T路床工_HEAD (管理番号, 様式枝番号, 測定者, 厚さ) VALUES (6, 1, '路', 15), (6, 2, '下', 20);
            INSERT INTO T路床工_BODY (管理番号, ページ番号, 様式枝番号, カウンタ, 測定位置1) VALUES
              (6, 1, 1, 1, 'No.0'), (6, 1, 2, 1, 'No.9');
        )"),
                  "");
        sketch = sketchBytes(root);
        // Only branch 1 of the layered sheet gets a sketch, so a test can tell whether the blob
        // followed its own branch.
        storeBlob(dataFile,
                  "UPDATE T路床工_HEAD SET 豆図 = ? WHERE 管理番号 = 6 AND 様式枝番号 = 1", sketch);
        // Must come after the rows are in the file, because the report list is read from them.
        // Rows that a test adds later need another openJob() before they can be exported.
        openJob(1, "O'Brien/県道", 1, "第2工区");
    }

    void TearDown() override
    {
        // The report list and the job numbers are globals that outlive the fixture; they are
        // emptied here so that the next test does not begin with this job open.
        mod_ReportTree::gsInitReportList(2);
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = -1;
        ExchangeTest::TearDown();
    }

    // The open job and its report list, as opening it in the main window
    // leaves them.
    void openJob(long ent, const std::string& entName, long con, const std::string& conName)
    {
        // The names are taken from the caller and not looked up, so they have to be the ones the
        // job's rows hold; the export writes names into the exchange file that the tests compare
        // with these.
        Mod_Main::gEntRecNo = ent;
        Mod_Main::gEntName = entName;
        Mod_Main::gConRecNo = con;
        Mod_Main::gConName = conName;
        Mod_Main::gBukyokuCode = 1;
        mod_ReportTree::gsInitReportList(2);
        // Ordering by rowid gives the rows in the order they were inserted. The seeds insert each
        // folder before its sheets, so a parent is in the list before its children.
        for (const auto& row : ado::queryRows(*Mod_DBIO::gAdoCon,
                                              "SELECT TREE_PARENT, TREE_KEY, TREE_TEXT, "
                                              "TREE_IMAGE, 管理番号, 様式番号, 様式枝番号, "
                                              "ページ番号 FROM Tレポートツリー WHERE 事業番号 = ? "
                                              "AND 工事番号 = ? ORDER BY rowid",
                                              {vb::Variant(ent), vb::Variant(con)})) {
            // Each row gets a new entry, addressed by the index just returned, and the entry is
            // cleared before its eight fields are filled.
            const short i = mod_ReportTree::gfNewReportNode();
            auto& r = mod_ReportTree::gReportNodes[i];
            mod_ReportTree::clearKeepingLinks(r);
            // Trimming turns the stored 'A010 ' into 'A010', the form in which the tests and the
            // tree look keys up.
            r.TREE_PARENT = vb::Trim(vb::CStr(row[0]));
            r.TREE_KEY = vb::Trim(vb::CStr(row[1]));
            r.TREE_TEXT = vb::Trim(vb::CStr(row[2]));
            r.TREE_IMAGE = static_cast<short>(vb::CLng(row[3]));
            r.管理番号 = vb::CLng(row[4]);
            r.様式番号 = vb::CLng(row[5]);
            r.様式枝番号 = vb::CLng(row[6]);
            r.ページ番号 = vb::CLng(row[7]);
        }
    }

    // The export tree with the given sheets ticked as a mouse click leaves them.
    long exportTicked(const std::set<std::string>& keys)
    {
        // Builds a new tree from the open job for every call, so ticks never carry over from one
        // export to the next. The result is 0 on success. A key that no node has is passed over
        // silently, because the loop goes from the nodes to the set; a mistyped key shows only as
        // a sheet missing from the file.
        shell::TreeView tree;
        mod_Export::gfSetExportTree(tree, true);
        // Every node is set, to unticked as well as ticked, so the outcome does not depend on the
        // ticks a new tree starts with.
        for (shell::TreeNode* n : tree.nodes())
            n->setChecked(keys.count(n->Key()) > 0);
        return mod_Export::gfExportReports(exchanges.string(), tree);
    }

    // A second installation: a fresh data file with its own job, whose
    // highest 管理番号 is 40 and which holds one A020 page.
    void otherInstallation()
    {
        // The shared connection is closed before the file under it is replaced, and openShared()
        // has to run before openJob(), which queries that connection.
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        fs::copy_file(builtData() / "出来ﾃﾞｰﾀ6.mdb", dataFile,
                      fs::copy_options::overwrite_existing);
        // The numbers are chosen for the expected results. With 40 as the highest 管理番号 the first
        // imported page becomes 41. The company 下請's has code 2 here but 3 in the exporting file,
        // so a document that named company 3 has to come out naming 2; a code copied unchanged
        // would point at no company.
        ASSERT_EQ(runSql(dataFile, R"(
            INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (7, '受入事業');
            INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (9, 7, '受入工事', 1);
            INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
              ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE) VALUES
              (39, 1, 7, 9, -1, -1, 0, '', 'ROOT ', '受入工事', -2001),
              (40, 1, 7, 9, 2, 0, 1, 'ROOT', 'A020 ', '路盤工', 0);
            INSERT INTO T路盤工_砂利_HEAD (管理番号, 測定者) VALUES (40, '受');
            INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (1, '別'), (2, '下請''s');
        )"),
                  "");
        openShared();
        openJob(7, "受入事業", 9, "受入工事");
    }

    // Imports the sheets of the exchange file ticked by key; the overwrite
    // questions are answered from `answers` in turn.
    long importTicked(const std::set<std::string>& keys, std::vector<const char*> answers = {})
    {
        // A connection of its own to the exchange file, opened anew for each import; the import
        // tree and the import both read through it, while the writing goes to the shared data
        // connection.
        auto con = std::make_shared<ado::Connection>();
        con->Open(exportFile().string());
        shell::TreeView tree;
        mod_Import::gfSetImportTree(tree, *con);
        for (shell::TreeNode* n : tree.nodes())
            n->setChecked(keys.count(n->Key()) > 0);
        // Ticks every ancestor of a ticked node, as the dialog does after a click. For A390-1 that
        // adds A390 and ROOT. The nodes ticked on the way may be visited again, which changes
        // nothing.
        for (shell::TreeNode* n : tree.nodes())
            if (n->Checked())
                for (auto* p = n->Parent(); p; p = p->Parent())
                    p->setChecked(true);
        // Answers the modal questions while gfImportReports() runs, so it has to exist before that
        // call and until it returns. Every dialog must be the overwrite question; each one is
        // recorded, then answered with the button named at the front of the list, which is used
        // up. With no answers given, any question fails the test.
        shell::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), "frmMessege");
            questions.push_back(d.findChild<QLabel*>("picMsg")->text().toStdString());
            std::string& q = questions.back();
            // The line breaks in the label are layout only; without them the question can be
            // compared as one sentence.
            q.erase(std::remove(q.begin(), q.end(), '\n'), q.end());
            ASSERT_FALSE(answers.empty()) << "an unexpected question";
            d.findChild<QPushButton*>(answers.front())->click();
            answers.erase(answers.begin());
        });
        return mod_Import::gfImportReports(*con, tree);
    }

    // The one path that the export writes, the import reads and the tests spoil or compare.
    fs::path exportFile() const { return exchanges / mod_Export::kExportFile; }
    // Queries the exchange file; rows() does the same for the data file, and which of the two is
    // asked is the point of most checks.
    std::string ex(const std::string& sql) const { return queryText(exportFile(), sql); }
    std::string rows(const std::string& sql) const { return queryText(dataFile, sql); }
    // The whole data file as SQL text, schema and rows together. Comparing two dumps shows that
    // nothing changed, without having to name the tables that might have.
    std::string dump() const { return sqliteCli(dataFile, ".dump"); }

    fs::path exchanges;
    std::string sketch;
    // Collects the questions of all imports in a test, so a test that imports twice has to clear
    // it in between to count the second import's alone.
    std::vector<std::string> questions;
};

TEST_F(ExportImportTest, ExportWritesTheTickedSheetsTheirFoldersAndTheRoot)
{
    // Three ticks lead to five tree rows, because the export adds the root and the folder A390 of
    // the ticked branch. In the expected text each row is number, key and branch run together:
    // "5A020_20" is number 5, key A020_2, branch 0, and "6A390-2001" is the folder row with branch
    // -2001.
    ASSERT_EQ(exportTicked({"A010", "A020_2", "A390-1"}), 0);
    EXPECT_EQ(namesIn(exchanges), std::set<std::string>{mod_Export::kExportFile});
    EXPECT_EQ(cliIntegrity(exportFile()), "ok");
    // The root, the folder of a ticked sheet, the ticked sheets; each with
    // the job's numbers and names.
    EXPECT_EQ(ex("SELECT group_concat(管理番号 || RTRIM(TREE_KEY) || 様式枝番号, ' ') FROM "
                 "Tレポートツリー"),
              "1ROOT-1 3A0100 5A020_20 6A390-2001 6A390-11");
    // Reads as one row (1), project name, job name, then 1, 1, 1 for project, job and 発注先区分, then
    // the author. Both quotes have to arrive as single characters.
    EXPECT_EQ(ex("SELECT count(*) || 事業名称 || 工事名称 || 事業番号 || 工事番号 || 発注先区分 || "
                 "作成者名 FROM Tレポートツリー WHERE 管理番号 = 3"),
              "1O'Brien/県道第2工区111山'田");
    EXPECT_EQ(ex("SELECT count(DISTINCT 事業名称 || 工事名称) FROM Tレポートツリー"), "1");
    EXPECT_EQ(ex("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "3L'型/側溝");
    EXPECT_EQ(ex("SELECT group_concat(管理番号 || 測定者) FROM T路盤工_砂利_HEAD"), "5二");
    // Number 5, page 2, point No.2: the exported page keeps the number and page it has in the job,
    // and nothing of page 1 (number 4) comes with it.
    EXPECT_EQ(ex("SELECT group_concat(管理番号 || ページ番号 || 測点) FROM T路盤工_砂利_BODY"),
              "52No.2");
    // Of the layered sheet only the ticked branch, with its sketch.
    EXPECT_EQ(ex("SELECT group_concat(様式枝番号 || 測定者) FROM T路床工_HEAD"), "1路");
    EXPECT_EQ(ex("SELECT group_concat(測定位置1) FROM T路床工_BODY"), "No.0");
    EXPECT_EQ(blobOf(exportFile(), "SELECT 豆図 FROM T路床工_HEAD"), sketch);
    // No project, job or company rows travel; the checklist is no sheet to export.
    EXPECT_EQ(ex("SELECT (SELECT count(*) FROM T事業) + (SELECT count(*) FROM T工事) + "
                 "(SELECT count(*) FROM MT会社) + (SELECT count(*) FROM T提出書類)"),
              "0");
}

TEST_F(ExportImportTest, ExportTreeLeavesOutTheChecklistAndAFolderWithOnlyDeeperTicks)
{
    // The job does hold a row A000, so its absence from the tree is the work of gfSetExportTree()
    // and not of the seed.
    shell::TreeView tree;
    mod_Export::gfSetExportTree(tree, true);
    EXPECT_EQ(tree.node("A000"), nullptr);
    ASSERT_NE(tree.node("ROOT"), nullptr);
    EXPECT_EQ(tree.node("ROOT")->Text(), "第2工区");
    EXPECT_TRUE(tree.node("A390")->Expanded());
}

// A ticked node that the report list or the data file lacks used to end
// the walk as a success, committing a file without it.
TEST_F(ExportImportTest, ANodeMissingFromTheListOrTheFileFailsAndKeepsThePreviousFile)
{
    // A good export first, whose bytes are the measure for both failures below.
    ASSERT_EQ(exportTicked({"A010"}), 0);
    const std::string previous = bytesOf(exportFile());
    shell::TreeView tree;
    mod_Export::gfSetExportTree(tree, true);
    for (shell::TreeNode* n : tree.nodes())
        n->setChecked(n->Key() == "A020" || n->Key() == "A010");
    // Removed after the tree was built, so the tree still offers a ticked A020 that the report
    // list no longer has. A010 is ticked too and could be written, which makes a file with only a
    // part of the ticks possible; it must not appear.
    mod_ReportTree::msRemoveReportNode("A020");
    EXPECT_NE(mod_Export::gfExportReports(exchanges.string(), tree), 0);
    EXPECT_EQ(bytesOf(exportFile()), previous);
    EXPECT_EQ(namesIn(exchanges), std::set<std::string>{mod_Export::kExportFile});

    // Opening the job again restores the list, and only then is the row deleted from the data
    // file. The mismatch is now the other way round: A020_2 is in the list and missing in the
    // file.
    openJob(1, "O'Brien/県道", 1, "第2工区");
    ASSERT_EQ(exec("DELETE FROM Tレポートツリー WHERE TREE_KEY = 'A020_2'"), 0);
    EXPECT_NE(exportTicked({"A010", "A020_2"}), 0);
    EXPECT_EQ(bytesOf(exportFile()), previous);
}

TEST_F(ExportImportTest, AFailedExportAtAnyStepKeepsThePreviousFile)
{
    // The sheet exported here differs from those exported in the loop, so a file replaced by a
    // failed export could not have the same bytes by chance.
    ASSERT_EQ(exportTicked({"A010"}), 0);
    const std::string previous = bytesOf(exportFile());
    const std::string before = dump();
    int failures = 0;
    // Fails the first statement, then the second, and so on. The loop ends at the first n beyond
    // the statements an export runs, because nothing fails then and the export succeeds; no count
    // of statements has to be kept up to date here.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        exchange::failNewFileStatement(n);
        const long status = exportTicked({"A010", "A020_2", "A390-1"});
        // Disarmed before the result is looked at, so that no later export in the test meets a
        // failure left over from this round.
        exchange::failNewFileStatement(0);
        if (status == 0)
            break;
        ++failures;
        EXPECT_EQ(bytesOf(exportFile()), previous);
        EXPECT_EQ(namesIn(exchanges), std::set<std::string>{mod_Export::kExportFile});
        // Stops the test if the export never succeeds, which would otherwise loop for ever.
        ASSERT_LT(n, 60);
    }
    // Shows that the failures really happened: if the hook reached nothing, the first round would
    // succeed and the loop would have proved nothing.
    EXPECT_GT(failures, 5);
    // The round that succeeded wrote three sheets over the one, so the file has changed and
    // becomes the new measure for the failing file steps.
    ASSERT_NE(bytesOf(exportFile()), previous);
    const std::string second = bytesOf(exportFile());
    for (auto step :
         {exchange::FileStep::Copy, exchange::FileStep::Flush, exchange::FileStep::Rename}) {
        // Armed for the first time the step is reached. The export tries to write A010 alone, so a
        // replacement that slipped through would differ from the three-sheet file.
        exchange::failFileStep(step, 1);
        EXPECT_NE(exportTicked({"A010"}), 0);
        exchange::failFileStep(step, 0);
        EXPECT_EQ(bytesOf(exportFile()), second);
        EXPECT_EQ(namesIn(exchanges), std::set<std::string>{mod_Export::kExportFile});
    }
    EXPECT_EQ(dump(), before) << "the export only reads the data file";
}

TEST_F(ExportImportTest, ImportAddsNewPagesUnderNewNumbersThenReplacesAllOnTheSecond)
{
    ASSERT_EQ(exportTicked({"A010", "A020_2", "A390-1", "A390-2", "B040"}), 0);
    // Kept from before both imports and compared at the very end.
    const std::string exchangeBytes = bytesOf(exportFile());
    otherInstallation();

    // All pages are new to the job: new numbers after its highest, the
    // branches of the layered sheet sharing their new folder's; the second
    // A020 page follows the job's own first page.
    ASSERT_EQ(importTicked({"A010", "A020_2", "A390-1", "A390-2", "B040"}), 0);
    EXPECT_TRUE(questions.empty());
    // Each entry is number, key, text, page and then project, job and 発注先区分 run together, so
    // "42A020_2/路盤工_2/2/791" is number 42, page 2, in project 7, job 9, 発注先区分 1. The three A390
    // rows all show 43, one number for the folder and its branches, and the next sheet goes on
    // with 44.
    EXPECT_EQ(
        rows("SELECT group_concat(管理番号 || RTRIM(TREE_KEY) || '/' || RTRIM(TREE_TEXT) || '/' || "
             "ページ番号 || '/' || 事業番号 || 工事番号 || 発注先区分, ' ') FROM Tレポートツリー "
             "WHERE "
             "管理番号 > 40 ORDER BY rowid"),
        "41A010/総括表/1/791 42A020_2/路盤工_2/2/791 43A390/路床工/1/791 43A390-1/路床/1/791 "
        "43A390-2/下層路盤/1/791 44B040/施工体制台帳/1/791");
    // The company the document names is the equal one of this file.
    EXPECT_EQ(
        rows(
            "SELECT group_concat(管理番号 || '/' || 請負者コード || 事業所名) FROM TK施工体制台帳"),
        "44/2本店");
    // Counted after the first import, so that the second can be shown to add no company.
    const std::string companies = rows("SELECT count(*) FROM MT会社");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "41L'型/側溝");
    // Number 40 is the job's own page and must still hold its own name beside the imported 42.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 測定者, ' ') FROM T路盤工_砂利_HEAD ORDER BY "
                   "管理番号"),
              "40受 42二");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || ページ番号 || 測点) FROM T路盤工_砂利_BODY"),
              "422No.2");
    // Number 43, then the branch, then the name: the branch numbers 1 and 2 are kept while the
    // sheet's number changes from 6 to 43.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 様式枝番号 || 測定者, ' ') FROM T路床工_HEAD"),
              "431路 432下");
    // "4311No.0" is number 43, page 1, branch 1 and the point, so the line rows moved along with
    // their heads.
    EXPECT_EQ(
        rows("SELECT group_concat(管理番号 || ページ番号 || 様式枝番号 || 測定位置1, ' ') FROM "
             "T路床工_BODY"),
        "4311No.0 4312No.9");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T路床工_HEAD WHERE 様式枝番号 = 1"), sketch);
    // Beyond equal bytes, the stored sketch has to open as a drawing in an independent DXF reader.
    EXPECT_EQ(
        ezdxfEntities(root, blobOf(dataFile, "SELECT 豆図 FROM T路床工_HEAD WHERE 様式枝番号 = 1")),
        "CIRCLE LINE");

    // The second import of the same file: one question, "全て上書き"
    // replaces that page and every later one in place.
    questions.clear();
    // A local change makes the overwriting visible. Without it, a second import that left the page
    // alone would look the same as one that replaced it.
    ASSERT_EQ(exec("UPDATE T総括表_HEAD SET 工事名 = '変更' WHERE 管理番号 = 41"), 0);
    // One answer for five ticked sheets: a second question would find the list empty and fail the
    // test, so this also shows that the answer holds for the pages that follow.
    ASSERT_EQ(importTicked({"A010", "A020_2", "A390-1", "A390-2", "B040"}, {"cmdAllWrite"}), 0);
    EXPECT_EQ(questions.size(), 1u);
    // Root 39, the own page 40 and the six rows numbered 41 to 44 make 8, as many as after the
    // first import; pages added beside the old ones would raise the count.
    EXPECT_EQ(rows("SELECT count(*) FROM Tレポートツリー WHERE 工事番号 = 9"), "8");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || '/' || 請負者コード) FROM TK施工体制台帳"),
              "44/2");
    EXPECT_EQ(rows("SELECT count(*) FROM MT会社"), companies);
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "41L'型/側溝");
    EXPECT_EQ(questions,
              std::vector<std::string>{"既に総括表があります。上書きしてもよろしいですか？"});
    // Number, key and page run together: 40, A020, page 1 and 42, A020_2, page 2. Replacing keeps
    // the number and the place of each page.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || RTRIM(TREE_KEY) || ページ番号, ' ') FROM "
                   "Tレポートツリー "
                   "WHERE 様式番号 = 2 ORDER BY 管理番号"),
              "40A0201 42A020_22");
    // One head for each branch, so the old heads were removed or overwritten and not joined by new
    // ones.
    EXPECT_EQ(rows("SELECT count(*) FROM T路床工_HEAD"), "2");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T路床工_HEAD WHERE 様式枝番号 = 1"), sketch);
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
    EXPECT_EQ(bytesOf(exportFile()), exchangeBytes) << "the exchange file is only read";
}

TEST_F(ExportImportTest, AFailedImportAtAnyStatementLeavesTheDataFileAsItWas)
{
    ASSERT_EQ(exportTicked({"A010", "A020_2", "A390-1"}), 0);
    otherInstallation();
    // The pages have to be in the job already, so that the failing imports below go through
    // replacing, where old rows are at stake as well as new ones.
    ASSERT_EQ(importTicked({"A010", "A020_2", "A390-1"}), 0);
    // The pages the second import replaces are part of what must come back.
    ASSERT_EQ(exec("UPDATE T総括表_HEAD SET 工事名 = '変更' WHERE 管理番号 = 41"), 0);
    const std::string before = dump();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // The failure is set on the shared data connection, which the import writes through. As in
        // the export's test, n grows until an import runs through without meeting it.
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = importTicked({"A010", "A020_2", "A390-1"}, {"cmdAllWrite"});
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0)
            break;
        ++failures;
        EXPECT_EQ(dump(), before);
        // A transaction left open would hold the undone work and swallow the next round's; level 0
        // shows that the failed import closed its own.
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
        ASSERT_LT(n, 60);
    }
    EXPECT_GT(failures, 5);
    // The last round succeeded, so the page changed above now has the exchange file's name again.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "41L'型/側溝");
}

// Structure sheets are numbered per sketch: a page added beside the job's
// own page of the same sketch is that sketch's next page, whatever pages
// the job has of other sketches; a sheet of a sketch the job lacks is page
// 1 without a suffix. Each page takes its own new 管理番号 and its sketch.
TEST_F(ExportImportTest, StructureSheetsImportAsTheNextPageOfTheirSketch)
{
    // Both sheets are page 1 of form 15, because pages are counted within each 豆図番号 (K006 and
    // Z001) and not over the whole form. They sit in the folder A150, and only the first gets a
    // sketch.
    ASSERT_EQ(runSql(dataFile, R"(
        INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
          ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE, 豆図番号) VALUES
          (8, 1, 1, 1, 15, -2001, 0, 'ROOT', 'A150', '各種構造物', -2001, ''),
          (9, 1, 1, 1, 15, 0, 1, 'A150', 'A150-006', 'ボックスカルバート', 0, 'K006'),
          (10, 1, 1, 1, 15, 0, 1, 'A150', 'A150-011', '自由豆図', 0, 'Z001');
        INSERT INTO T各種構造物_HEAD (管理番号, 工事名, 豆図番号) VALUES (9, 'ボックス', 'K006'),
          (10, '自由', 'Z001');
        INSERT INTO T各種構造物_項目HEAD (管理番号, カウンタ, 項目) VALUES (9, 1, '幅 B'),
          (10, 1, '寸法1');
        INSERT INTO T各種構造物_BODY (管理番号, ページ番号, カウンタ, 設計値1, 実測値1) VALUES
          (9, 1, 1, 2.0, 2.01), (10, 1, 1, 250, 247);
    )"),
              "");
    storeBlob(dataFile, "UPDATE T各種構造物_HEAD SET 豆図 = ? WHERE 管理番号 = 9", sketch);
    // The list made in SetUp() does not know the rows just inserted, so the job is opened again
    // before the export.
    openJob(1, "O'Brien/県道", 1, "第2工区");
    ASSERT_EQ(exportTicked({"A150-006", "A150-011"}), 0);
    EXPECT_EQ(blobOf(exportFile(), "SELECT 豆図 FROM T各種構造物_HEAD WHERE 管理番号 = 9"), sketch);

    // The receiving job has page 1 of K006 and three pages of K003.
    otherInstallation();
    // K003's three pages are there to mislead a wrong count: the form has four pages in this job,
    // so counting all of them would make the new K006 page the fifth, while the right answer is 2.
    ASSERT_EQ(runSql(dataFile, R"(
        INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
          ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE, 豆図番号) VALUES
          (30, 1, 7, 9, 15, -2001, 0, 'ROOT', 'A150', '各種構造物', -2001, ''),
          (31, 1, 7, 9, 15, 0, 1, 'A150', 'A150-006', 'ボックスカルバート', 0, 'K006'),
          (32, 1, 7, 9, 15, 0, 1, 'A150', 'A150-003', 'Ｕ型側溝', 0, 'K003'),
          (33, 1, 7, 9, 15, 0, 2, 'A150', 'A150-003_2', 'Ｕ型側溝_2', 0, 'K003'),
          (34, 1, 7, 9, 15, 0, 3, 'A150', 'A150-003_3', 'Ｕ型側溝_3', 0, 'K003');
        INSERT INTO T各種構造物_HEAD (管理番号, 工事名, 豆図番号) VALUES (31, '受入', 'K006');
    )"),
              "");
    // Declining the overwriting does not skip the sheet; it is added as a further page. One answer
    // is enough because the job has no page of Z001 to ask about.
    ASSERT_EQ(importTicked({"A150-006", "A150-011"}, {"cmdNotWrite"}), 0);
    EXPECT_EQ(questions,
              std::vector<std::string>{"既にボックスカルバートがあります。上書きしてもよろしいですか？"});
    // K006 already has page 1, so the new one is page 2 and takes "_2" on key and text; Z001 is
    // new and stays bare. Only two rows lie above 40, so the imported sheets brought no new folder
    // row with them.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || '/' || RTRIM(TREE_KEY) || '/' || "
                   "RTRIM(TREE_TEXT) || '/' || ページ番号 || '/' || 豆図番号, ' ') FROM "
                   "Tレポートツリー WHERE 管理番号 > 40 ORDER BY 管理番号"),
              "41/A150-006_2/ボックスカルバート_2/2/K006 42/A150-011/自由豆図/1/Z001");
    // Number 31 keeps its own name, which shows that the declined page was left as it was.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名, ' ') FROM T各種構造物_HEAD ORDER BY 管理番号"),
              "31受入 41ボックス 42自由");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 項目, ' ') FROM T各種構造物_項目HEAD ORDER BY 管理番号"),
              "41幅 B 42寸法1");
    // The line rows take the new page as well: K006's row was page 1 in the exchange file and is
    // page 2 here. The 247 prints as 247.0 because the column holds it as a real number.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || '/' || ページ番号 || '/' || 実測値1, ' ') FROM "
                   "T各種構造物_BODY ORDER BY 管理番号"),
              "41/2/2.01 42/1/247.0");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T各種構造物_HEAD WHERE 管理番号 = 41"), sketch);
    // One sketch in all: it went to 41 alone, neither to the job's own page 31 nor to 42, which
    // had none.
    EXPECT_EQ(rows("SELECT count(*) FROM T各種構造物_HEAD WHERE 豆図 IS NOT NULL"), "1");
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
}

namespace {

struct TableColumn
{
    std::string name, type;
    bool notNull;
    int pk;
};

std::vector<TableColumn> columnsOf(const fs::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<TableColumn> out;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &st, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                           sqlite3_column_int(st, 3) != 0, sqlite3_column_int(st, 5)});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The rows a query gives, each its columns joined by '|'.
std::vector<std::string> rowsOf(const fs::path& file, const std::string& sql)
{
    // A statement that cannot be prepared gives a single row with SQLite's message, so a
    // comparison that fails on it shows the cause. A Null appears as "?", apart from an empty
    // text, which adds nothing between the bars.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row += (i ? "|" : "") +
                       std::string(sqlite3_column_text(st, i)
                                       ? reinterpret_cast<const char*>(sqlite3_column_text(st, i))
                                       : "?");
            out.push_back(row);
        }
    else
        out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The columns that place a row (its sheet, page, line and job): the exchange
// gives them their new values.
bool placesTheRow(const TableColumn& c)
{
    // Besides these names, every primary key column counts as placing the row. Such columns are
    // left out when contents are compared, since the import is expected to change them.
    static const std::set<std::string> keys = {"管理番号", "ページ番号", "様式番号", "様式枝番号",
                                               "カウンタ", "事業番号", "工事番号", "発注先区分",
                                               "TREE_PARENT", "TREE_KEY", "TREE_IMAGE", "TREE_TEXT",
                                               // the exporting job's names, the export's own
                                               "事業名称", "工事名称"};
    return c.pk > 0 || keys.count(c.name) > 0;
}

} // namespace

// Every table an export carries, every column of every kind: a Null stays
// Null, a 0 stays 0 and an empty text stays empty, out to the exchange file
// and in again (B030's and B040's 請負者コード Null, no subcontractor picked,
// came back 0, the own company's code).
TEST_F(ExportImportTest, NullZeroAndEmptyTextComeBackAsTheyWereInEveryColumn)
{
    // Written into the SQL as they stand, so the third is the SQL literal for an empty text. A
    // sheet's kind is the index into this array.
    const char* const kinds[] = {"NULL", "0", "''"};
    // Each table once, with the first sheet type that lists it (type 25's
    // are branch 1 of type 30's); a type that no job holds (A400, no sheet
    // of the catalogue) is never exported.
    std::vector<std::pair<long, std::vector<std::string>>> types;
    {
        std::set<std::string> seen;
        // The catalogue decides which tables are tested, so a table added to it joins the test
        // without a change here. Each row comes as "type|table" and is split at the first bar.
        for (const std::string& row :
             rowsOf(builtData() / "出来ﾃﾞｰﾀ6.mdb",
                    "SELECT 様式番号, テーブル名称 FROM MTテーブル WHERE 様式番号 > 0 AND 様式番号 IN "
                    "(SELECT 様式番号 FROM MT様式) ORDER BY 様式番号, rowid")) {
            const long type = std::stol(row.substr(0, row.find('|')));
            const std::string table = row.substr(row.find('|') + 1);
            // A table listed for several types is kept for the first only, which gives each table
            // exactly one owner.
            if (!seen.insert(table).second)
                continue;
            // The rows come ordered by type, so it is enough to compare with the last group to
            // know whether a new one begins.
            if (types.empty() || types.back().first != type)
                types.push_back({type, {}});
            types.back().second.push_back(table);
        }
    }
    // Guards against a catalogue query that finds little and would let the rest of the test pass
    // over nothing.
    ASSERT_GT(types.size(), 30u);
    // A sheet to be written: the catalogue type its tables belong to, the form number and branch
    // its tree row shows, its number, which of the three values fills it, and the key and text of
    // its node. type and formNo differ only for type 25, which is entered under form 30.
    struct Sheet
    {
        long type, formNo, eda, kanri;
        int kind;
        std::string key, caption;
    };
    std::vector<Sheet> sheets;
    // Turning 土木 on for every form keeps the department's filter from hiding any sheet. The whole
    // job is gathered into one script and run at once further down.
    std::string sql = "UPDATE MT様式 SET 土木 = 1;"
                      "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (2, '値事業');"
                      "INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (2, 2, '値工事', 1);"
                      "INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,"
                      " ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE) VALUES"
                      " (100, 1, 2, 2, -1, -1, 0, '', 'ROOT', '値工事', -2001);";
    const std::vector<TableColumn> treeColumns = columnsOf(dataFile, "Tレポートツリー");
    // Both are raised before use: the root has 100, so the first sheet gets 101, and the first key
    // value is 1001.
    long kanri = 100, counter = 1000;
    // Collects every key made below; the same set ticks the sheets for the export and again for
    // the import.
    std::set<std::string> keys = {"ROOT"};
    for (const auto& [type, tables] : types) {
        const long formNo = type == 25 ? 30 : type;
        // Decides the shape of the three sheets of a type. In a layered form they are branches
        // that share the folder's number and are told apart by 様式枝番号; otherwise each is a page
        // with a number of its own.
        const bool layered = mod_SelectBackUp::gfTablesByBranch(formNo);
        char code[8];
        // Form 1 gives A010 and form 39 gives A390; above 40 the letter changes and the count
        // starts again, so form 44 gives (44 - 40) * 10 = 40 and B040.
        std::snprintf(code, sizeof code, "%c%03ld", formNo > 40 ? 'B' : 'A',
                      (formNo > 40 ? formNo - 40 : formNo) * 10);
        std::string parent = "ROOT";
        if (layered) {
            // The folder takes the number first, and its branches then use the same one, since the
            // number is not raised again for a layered sheet.
            ++kanri;
            parent = code;
            sql += "INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,"
                   " ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE) VALUES (" +
                   std::to_string(kanri) + ", 1, 2, 2, " + std::to_string(formNo) +
                   ", -2001, 1, 'ROOT', '" + code + "', '種" + std::to_string(type) + "', -2001);";
            keys.insert(code);
        }
        for (int kind = 0; kind < 3; ++kind) {
            // The number is raised only for a sheet that is not layered. As an example, kind 1 of
            // a layered A390 becomes branch 2 with key A390-002 on page 1, while kind 1 of an
            // unlayered A010 becomes page 2 with key A010_2.
            Sheet s{type, formNo, type == 25 ? 1 : 0, layered ? kanri : ++kanri, kind, code, {}};
            if (layered) {
                s.eda = kind + 1;
                s.key += "-00" + std::to_string(kind + 1);
            } else if (type == 25) {
                s.key += "-001";
            }
            const long page = layered ? 1 : kind + 1;
            if (page > 1)
                s.key += "_" + std::to_string(page);
            // Built from the type and the kind, so it is unique, also between types 25 and 30,
            // which share a form number. The import changes the numbers, and this text is what
            // finds the sheet again afterwards.
            s.caption = "種" + std::to_string(type) + "-" + std::to_string(kind);
            keys.insert(s.key);
            // The tree row's own values besides its place.
            std::string names, values;
            for (const TableColumn& c : treeColumns) {
                // Columns that place the row are already in the fixed part of the statement. A
                // column that refuses Null is left out for the Null kind and so falls back to its
                // default.
                if (placesTheRow(c) || (kind == 0 && c.notNull))
                    continue;
                names += ", \"" + c.name + "\"";
                values += std::string(", ") + kinds[kind];
            }
            sql += "INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,"
                   " ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE" + names + ") VALUES (" +
                   std::to_string(s.kanri) + ", 1, 2, 2, " + std::to_string(formNo) + ", " +
                   std::to_string(s.eda) + ", " + std::to_string(page) + ", '" + parent + "', '" + s.key +
                   "', '" + s.caption + "', 0" + values + ");";
            for (const std::string& table : tables) {
                std::string names, values;
                for (const TableColumn& c : columnsOf(dataFile, table)) {
                    std::string value;
                    // Columns that tie the row to its sheet and job get the real values, and any
                    // other key column or カウンタ a number not used before, so no two rows collide.
                    // What remains takes the value of the sheet's kind. A skipped column is left
                    // out of both lists, which keeps names and values in step.
                    if (c.name == "管理番号")
                        value = std::to_string(s.kanri);
                    else if (c.name == "様式枝番号")
                        value = std::to_string(s.eda);
                    else if (c.name == "ページ番号")
                        value = std::to_string(page);
                    else if (c.name == "事業番号" || c.name == "工事番号" || c.name == "発注先区分")
                        value = c.name == "発注先区分" ? "1" : "2";
                    else if (c.pk > 0 || c.name == "カウンタ")
                        value = std::to_string(++counter);
                    else if (kind == 0 && c.notNull)
                        continue;
                    else
                        value = kinds[kind];
                    names += (names.empty() ? "\"" : ", \"") + c.name + "\"";
                    values += (values.empty() ? "" : ", ") + value;
                }
                sql += "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + values + ");";
            }
            sheets.push_back(s);
        }
    }
    // The shared connection is open on the same file; the job is opened only after this, so that
    // its report list has all the new rows.
    ASSERT_EQ(runSql(dataFile, sql), "");
    openJob(2, "値事業", 2, "値工事");
    ASSERT_EQ(exportTicked(keys), 0);

    // What a row of a sheet's table holds but for its place, in the data
    // file, the exchange file and the data file it is imported into.
    const auto held = [&](const fs::path& file, const std::string& table, const Sheet& s, long number) {
        // quote() writes a Null as NULL, a zero as 0 and an empty text as '', so the three stay
        // apart in the compared text, and the column name in front shows which one differs. The
        // columns are read from the file asked, so a column missing in one of the files shows as a
        // difference too.
        std::string list;
        for (const TableColumn& c : columnsOf(file, table))
            if (!placesTheRow(c))
                list += (list.empty() ? "" : ", ") + ("'" + c.name + "=' || quote(\"" + c.name + "\")");
        // Without any column the SELECT below would not be valid SQL.
        if (list.empty())
            return std::vector<std::string>{};
        std::string where = " WHERE 管理番号 = " + std::to_string(number);
        // Branches share one number, so the number alone would find three rows in a layered
        // sheet's tables, and in the tree the folder's row as well.
        if (mod_SelectBackUp::gfTablesByBranch(s.formNo) || table == "Tレポートツリー")
            where += " AND 様式枝番号 = " + std::to_string(s.eda);
        return rowsOf(file, "SELECT " + list + " FROM \"" + table + "\"" + where);
    };
    // The tree row is compared like any table of the sheet. The tables are chosen by the catalogue
    // type and not by the form number, so type 25 gets its own and not those of type 30.
    const auto tablesOf = [&](const Sheet& s) {
        std::vector<std::string> tables = {"Tレポートツリー"};
        for (const auto& [type, list] : types)
            if (type == s.type)
                tables.insert(tables.end(), list.begin(), list.end());
        return tables;
    };
    // The values as first written, by key and table. They are kept in memory because the data file
    // they came from is replaced before the import.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> written;
    int compared = 0;
    for (const Sheet& s : sheets)
        for (const std::string& table : tablesOf(s)) {
            SCOPED_TRACE(table + " " + kinds[s.kind] + " (" + s.key + ")");
            const auto mine = held(dataFile, table, s, s.kanri);
            // Exactly one row has to be found first; otherwise two empty answers would compare as
            // equal.
            ASSERT_EQ(mine.size(), 1u);
            EXPECT_EQ(held(exportFile(), table, s, s.kanri), mine) << "written out";
            written[{s.key, table}] = mine;
            ++compared;
        }
    // A lower bound on the pairs of sheet and table compared, so the loops cannot pass by having
    // little to do.
    EXPECT_GT(compared, 250);

    // As in otherInstallation(), the connection is closed before the file is replaced. The job
    // made here has only a root, so every sheet is new to it and no overwrite question can come.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    fs::copy_file(builtData() / "出来ﾃﾞｰﾀ6.mdb", dataFile, fs::copy_options::overwrite_existing);
    ASSERT_EQ(runSql(dataFile, R"(
        UPDATE MT様式 SET 土木 = 1;
        INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (7, '受入事業');
        INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (9, 7, '受入工事', 1);
        INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
          ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT, TREE_IMAGE) VALUES
          (39, 1, 7, 9, -1, -1, 0, '', 'ROOT', '受入工事', -2001);
    )"),
              "");
    openShared();
    openJob(7, "受入事業", 9, "受入工事");
    // No answers are handed over, so a question would fail the test.
    ASSERT_EQ(importTicked(keys), 0) << messages();
    for (const Sheet& s : sheets) {
        // The import may add a page suffix to the text, so both the bare caption and the caption
        // followed by "_" are accepted. The underscore is escaped because LIKE takes a bare one
        // for any character.
        const std::vector<std::string> found = rowsOf(
            dataFile, "SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = 9 AND (TREE_TEXT = '" + s.caption +
                          "' OR TREE_TEXT LIKE '" + s.caption + "\\_%' ESCAPE '\\')");
        ASSERT_EQ(found.size(), 1u) << s.caption;
        for (const std::string& table : tablesOf(s)) {
            SCOPED_TRACE(table + " " + kinds[s.kind] + " (" + s.key + ")");
            const std::vector<std::string>& out = written[{s.key, table}];
            // Looked up under the new number but the old branch, since an import keeps the
            // branches, and compared with what the exporting file held.
            EXPECT_EQ(held(dataFile, table, s, std::stol(found[0])), out) << "read in";
        }
    }
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
}

TEST_F(ExportImportTest, ImportTreeShowsTheExportingJobAndOnlyTheDepartmentsSheets)
{
    ASSERT_EQ(exportTicked({"A010", "A020_2", "A390-1"}), 0);
    otherInstallation();
    // Turns form 1 off for the receiving side only, after the export. A010 is in the exchange
    // file, so its absence from the tree comes from the filter.
    ASSERT_EQ(exec("UPDATE MT様式 SET 土木 = 0 WHERE 様式番号 = 1"), 0);
    auto con = std::make_shared<ado::Connection>();
    con->Open(exportFile().string());
    shell::TreeView tree;
    mod_Import::gfSetImportTree(tree, *con);
    std::string shown;
    for (shell::TreeNode* n : tree.nodes())
        shown += n->Key() + "=" + n->Text() + " ";
    // The root carries the exporting job's name, although the open job is 受入工事, and A390 is listed
    // as the folder of its one exported branch.
    EXPECT_EQ(shown, "ROOT=第2工区 A020_2=路盤工_2 A390=路床工 A390-1=路床 ");
    EXPECT_TRUE(tree.node("A390")->Expanded());
}

} // namespace
} // namespace exchangetest

namespace exchangetest {
namespace {

// The two dialogs as the main window opens them, through the shell's seam.
class ExchangeDialogTest : public ExportImportTest
{
protected:
    void SetUp() override
    {
        // The base has to seed and open the job first; the dialogs built later show that job's
        // tree.
        ExportImportTest::SetUp();
        exchange::installExchangeDialogs();
    }
    void TearDown() override
    {
        // The installed dialogs are held by the shell and not by the fixture, so they are taken
        // out again before the base closes the job.
        shell::setExchangeDialogs(nullptr);
        ExportImportTest::TearDown();
    }

    // Opens the import dialog on the exchange folder; `act` runs on it.
    void openImport(const std::function<void(QDialog&)>& act)
    {
        // Serves both dialogs that can appear: an overwrite question that comes up while the
        // import runs is answered with "write all", and the import dialog itself is handed to
        // `act`. The scope lasts until the call that opens the dialog returns.
        shell::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() == "frmMessege") {
                d.findChild<QPushButton*>("cmdAllWrite")->click();
                return;
            }
            ASSERT_EQ(d.objectName(), "frmFileImport");
            auto* path = d.findChild<QLineEdit*>("txtPath");
            path->setText(QString::fromStdString(exchanges.string()));
            // Setting the text from code does not make Qt send editingFinished, as leaving the
            // field would. Sending it by hand makes the dialog load the file, so its tree or its
            // refusal is there when `act` begins.
            emit path->editingFinished();
            act(d);
        });
        shell::exchangeDialogs().frmFileImport();
    }
};

TEST_F(ExchangeDialogTest, ExportAsksBeforeReplacingAFileAndNoKeepsIt)
{
    ASSERT_EQ(exportTicked({"A010"}), 0);
    const std::string previous = bytesOf(exportFile());
    // The prepared answer is No for the first click on OK and is changed to Yes below, while the
    // same dialog is still open.
    prompter.answer(forms::vbNo);
    shell::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        auto* tree = d.findChild<shell::TreeView*>("treBase");
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        for (shell::TreeNode* n : tree->nodes())
            n->setChecked(false);
        // Ticks set from code are settled by the dialog only at the tree's mouse release, so the
        // signal follows each change. With nothing ticked it leaves OK disabled.
        emit tree->MouseUp(Qt::LeftButton, {});
        EXPECT_FALSE(ok->isEnabled());
        tree->node("A020_2")->setCheckState(0, Qt::Checked);
        emit tree->MouseUp(Qt::LeftButton, {});
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(tree->node("ROOT")->Checked()) << "a ticked sheet ticks its ancestors";
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(exchanges.string()));
        ok->click();
        // Two messages came from that click: the question is the one before the last, and the
        // notice of the stop is the last.
        EXPECT_EQ(prompter.questions().end()[-2].text,
                  "指定フォルダ内にエクスポートファイルを発見しました。\r\n"
                  "実行すると以前のエクスポートデータが消去されます。\r\n\r\n実行しますか？");
        EXPECT_EQ(prompter.last()->text, "エクスポートを中止します。");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        prompter.answer(forms::vbYes);
        ok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    shell::exchangeDialogs().frmFileExport();
    EXPECT_NE(bytesOf(exportFile()), previous);
    // A010 was in the earlier file and is gone, so the new export replaced the file and did not
    // add to it.
    EXPECT_EQ(ex("SELECT group_concat(RTRIM(TREE_KEY)) FROM Tレポートツリー"), "ROOT,A020_2");
}

// An export that fails keeps its dialog: the next opening shows it with its
// folder and ticks, while the same job is open; another job's opening
// starts anew.
TEST_F(ExchangeDialogTest, AFailedExportKeepsItsDialogFolderAndTicksForItsJob)
{
    prompter.answer(forms::vbYes);
    shell::ModalDriverScope failing([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        auto* tree = d.findChild<shell::TreeView*>("treBase");
        for (shell::TreeNode* n : tree->nodes())
            n->setCheckState(0, n->Key() == "A020_2" ? Qt::Checked : Qt::Unchecked);
        emit tree->MouseUp(Qt::LeftButton, {});
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(exchanges.string()));
        // Armed just before OK, so the failure falls into this export.
        exchange::failFileStep(exchange::FileStep::Rename, 1);
        d.findChild<QPushButton*>("cmdOK")->click();
        // A failure closes the dialog, unlike a No to the question, which leaves it open.
        EXPECT_FALSE(d.isVisible());
    });
    shell::exchangeDialogs().frmFileExport();
    ASSERT_FALSE(prompter.questions().empty());
    // The text has to begin with this sentence; a cause may follow it.
    EXPECT_EQ(prompter.last()->text.find("エクスポートに失敗しました。"), 0u) << messages();
    EXPECT_FALSE(fs::exists(exportFile()));
    // Opens the dialog again and checks it for one of two states: kept, with folder and tick still
    // there, or new, with no tick. The folder is checked only when kept. Each call ends with
    // Cancel, which itself drops the kept dialog, so the call that expects it kept has to come
    // first.
    const auto reopened = [&](bool kept) {
        shell::ModalDriverScope driver([&](QDialog& d) {
            auto* tree = d.findChild<shell::TreeView*>("treBase");
            if (kept)
                EXPECT_EQ(d.findChild<QLineEdit*>("txtPath")->text().toStdString(), exchanges.string());
            // A new dialog ticks nothing.
            EXPECT_EQ(tree->node("A020_2")->Checked(), kept);
            EXPECT_FALSE(tree->node("A010")->Checked());
            d.findChild<QPushButton*>("cmdCancel")->click();
        });
        shell::exchangeDialogs().frmFileExport();
    };
    reopened(true);
    // Cancelled: the next opening starts anew.
    reopened(false);
}

// The export tree by keys alone: End highlights the last node, Space ticks
// it, and the tick is settled as a click's is (its ancestors ticked, OK
// enabled); OK writes that node.
TEST_F(ExchangeDialogTest, ExportTreeTicksByKeys)
{
    // Declared outside the driver because the key is still needed after the dialog has closed.
    std::string ticked;
    shell::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        // Key presses go to the widget with the focus, and there is one only in an active window;
        // so the dialog is shown and waited for before the tree gets the focus.
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* tree = d.findChild<shell::TreeView*>("treBase");
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        for (shell::TreeNode* n : tree->nodes())
            n->setChecked(false);
        emit tree->MouseUp(Qt::LeftButton, {});
        ASSERT_FALSE(ok->isEnabled());
        tree->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The test does not say beforehand which node is the last; it asks the tree what End has
        // reached and follows that key to the exported file.
        shell::TreeNode* node = tree->SelectedItem();
        ASSERT_NE(node, nullptr);
        ticked = node->Key();
        EXPECT_TRUE(node->Checked());
        // The tick by the key left its folders unticked and OK disabled.
        EXPECT_TRUE(tree->node("ROOT")->Checked());
        EXPECT_TRUE(ok->isEnabled());
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(exchanges.string()));
        ok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages();
    });
    shell::exchangeDialogs().frmFileExport();
    // Commas around both texts make the search match whole keys only: ",A020," is not found in
    // ",ROOT,A020_2,", although A020 is the beginning of A020_2.
    EXPECT_NE(("," + ex("SELECT group_concat(RTRIM(TREE_KEY)) FROM Tレポートツリー") + ",").find("," + ticked + ","),
              std::string::npos)
        << ticked;
}

// A large exchange file: its list reads the tree rows only (no copy of the
// whole file lies hidden in DATA while the user ticks); an import that fails
// at OK says why, and the dialog comes back at the next opening with its
// folder and ticks; a second OK imports; nothing is left in DATA.
TEST_F(ExchangeDialogTest, ALargeFilesFailedImportSaysWhyAndKeepsItsDialogFolderAndTicks)
{
    ASSERT_EQ(exportTicked({"A010", "A020_2"}), 0);
    // Adds 20000 rows of 1000 characters, about 20 MB. Their number 999999 has no tree row, so
    // they make the file large without belonging to a sheet that could be ticked.
    ASSERT_EQ(runSql(exportFile(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                   "INSERT INTO T路盤工_砂利_BODY (管理番号, ページ番号, カウンタ, 測点) "
                                   "SELECT 999999, 1, i, printf('%.1000c', 'x') FROM n"),
              "");
    otherInstallation();
    const auto size = static_cast<std::uintmax_t>(fs::file_size(exportFile()));
    // Adds up the sizes of the files in DATA whose names begin with ".velkan-". A quarter of the
    // exchange file is the limit: a full copy would be far above it.
    const auto hidden = [&] {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().rfind(".velkan-", 0) == 0)
                bytes += e.file_size();
        return bytes;
    };
    const std::string before = dump();
    openImport([&](QDialog& d) {
        auto* tree = d.findChild<shell::TreeView*>("treBase");
        ASSERT_TRUE(tree->node("A010"));
        EXPECT_LT(hidden(), size / 4) << "the list copied the whole file";
        for (shell::TreeNode* n : tree->nodes())
            n->setCheckState(0, n->Key() == "A010" ? Qt::Checked : Qt::Unchecked);
        emit tree->MouseUp(Qt::LeftButton, {});
        // The full disk is pretended for DATA alone and only around the click on OK; it is lifted
        // at once, so that the second attempt can succeed.
        ado::setFullDisk(data.string());
        d.findChild<QPushButton*>("cmdOK")->click();
        ado::setFullDisk({});
        EXPECT_FALSE(d.isVisible());
        EXPECT_LT(hidden(), size / 4) << "the rows read at OK are gone";
    });
    ASSERT_FALSE(prompter.questions().empty());
    // The mask 0x70 keeps the bits of a message style that choose the icon and drops those for the
    // buttons.
    EXPECT_EQ(prompter.last()->style & 0x70, forms::vbExclamation);
    EXPECT_EQ(prompter.last()->text.find("インポートに失敗しました。\r\n"), 0u) << messages();
    EXPECT_NE(prompter.last()->text.find("原因：ディスクの空き容量が不足しています（" + data.string() + "）。"),
              std::string::npos)
        << messages();
    EXPECT_EQ(dump(), before);
    // The next opening shows the same dialog, its folder and its ticks.
    {
        shell::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() == "frmMessege") {
                d.findChild<QPushButton*>("cmdAllWrite")->click();
                return;
            }
            // The folder is compared without being entered again, and so are the ticks below: they
            // can only come from the kept dialog.
            EXPECT_EQ(d.findChild<QLineEdit*>("txtPath")->text().toStdString(), exchanges.string());
            auto* tree = d.findChild<shell::TreeView*>("treBase");
            ASSERT_TRUE(tree->node("A010") && tree->node("A020_2"));
            EXPECT_TRUE(tree->node("A010")->Checked());
            EXPECT_FALSE(tree->node("A020_2")->Checked());
            d.findChild<QPushButton*>("cmdOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted) << messages();
        });
        shell::exchangeDialogs().frmFileImport();
    }
    EXPECT_NE(dump(), before);
    // Exactly these two names, so neither a work file nor a journal remains after one failed and
    // one successful import.
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
}

TEST_F(ExchangeDialogTest, ImportRefusesABadFileWithAMessageAndChangesNothing)
{
    ASSERT_EQ(exportTicked({"A010"}), 0);
    const std::string good = bytesOf(exportFile());
    const std::string before = dump();
    for (const auto& c : badFiles()) {
        SCOPED_TRACE(c.name);
        // Every case starts from the good file again, because the case before has spoiled it.
        writeBytes(exportFile(), good);
        c.spoil(exportFile());
        const std::string spoiled = bytesOf(exportFile());
        // Emptied for each case, so that the count of one message below belongs to this file
        // alone.
        prompter.clear();
        openImport([&](QDialog& d) {
            EXPECT_EQ(d.findChild<shell::TreeView*>("treBase")->count(), 0);
            // The file is read when its folder is entered, so the message has already been given
            // when the dialog is handed over.
            ASSERT_EQ(prompter.questions().size(), 1u);
            EXPECT_NE(prompter.last()->text.find(c.message), std::string::npos)
                << prompter.last()->text;
            // OK is not enabled without a tree; pressed anyway, it says so.
            EXPECT_FALSE(d.findChild<QPushButton*>("cmdOK")->isEnabled());
            // A disabled button ignores click(), so the handler is called directly to reach its
            // own check.
            static_cast<exchange::FolderDialog&>(d).cmdOK_Click();
            EXPECT_EQ(prompter.last()->text, "ファイルがありません。");
            d.reject();
        });
        EXPECT_EQ(bytesOf(exportFile()), spoiled);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(namesIn(exchanges), std::set<std::string>{mod_Export::kExportFile});
    }
}

// The most memory the process held since `resetPeakMemory`, in bytes
// beyond `base` (Linux keeps the peak in /proc/self/status).
long long memoryKb(const char* field)
{
    // Returns the number after a field's name in the process status, which the kernel gives in kB:
    // "VmRSS:   5120 kB" gives 5120, as the rest of the line is trimmed and cut at its first
    // blank. The name has to include the colon. If the status cannot be opened or lacks the field,
    // the result is 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
void resetPeakMemory()
{
    // Writing 5 here makes Linux set the peak (VmHWM) back to the memory held now, so a peak read
    // later covers only what came after. Where the file cannot be opened, the old peak stays.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Exchange files no job could have written: each is refused when it is
// loaded, in bounded memory, with a message that says what is wrong, and
// the data file stays as it was.
TEST_F(ExchangeDialogTest, ImportRefusesAFileBeyondAnyJobAndSaysWhy)
{
    ASSERT_EQ(exportTicked({"A010"}), 0);
    const std::string good = bytesOf(exportFile());
    const std::string before = dump();
    // Each case is a name for the trace, the SQL that spoils a good file, and a part of the
    // message expected. Parts are enough: the million added rows and the few real ones give a
    // count that begins with 1000, whatever its last digits. The long text is 50,000,000 zero
    // bytes in hex, two characters for each byte.
    const struct
    {
        const char* name;
        const char* sql;
        const char* message;
    } cases[] = {
        {"a million tree rows",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
         "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, TREE_PARENT, TREE_KEY, TREE_TEXT) "
         "SELECT 100000 + i, 0, 0, 'ROOT', 'X' || i, 'x' FROM n",
         "帳票の数（1000"},
        {"a 100 MB text",
         "UPDATE Tレポートツリー SET TREE_TEXT = hex(zeroblob(50000000)) WHERE TREE_KEY = 'ROOT'",
         "長すぎる文字"},
        {"a tree in a circle",
         "UPDATE Tレポートツリー SET TREE_PARENT = (SELECT TREE_KEY FROM Tレポートツリー "
         "WHERE TREE_PARENT = 'ROOT' LIMIT 1) WHERE TREE_KEY = 'ROOT'",
         "帳票ツリーが壊れている"},
        {"text in a key column", "UPDATE Tレポートツリー SET 管理番号 = 'abc' WHERE TREE_KEY <> 'ROOT'",
         "数値でない値"},
        // Opened and then refused by the reading of the tree, it was called
        // a failed connection.
        {"a number beyond any Long",
         "UPDATE Tレポートツリー SET 管理番号 = 9223372036854775807 WHERE TREE_KEY <> 'ROOT'",
         "大きすぎる数値があるため読み込めません。\r\n（Tレポートツリー.管理番号）"},
        // Listed, ticked and then failed without a cause at the import.
        {"a tree row without its number",
         "UPDATE Tレポートツリー SET 管理番号 = NULL WHERE TREE_KEY <> 'ROOT'",
         "値のない行があるため読み込めません。\r\n（Tレポートツリー.管理番号）"},
        {"a tree row without its variant",
         "UPDATE Tレポートツリー SET 様式枝番号 = NULL WHERE TREE_KEY <> 'ROOT'",
         "（Tレポートツリー.様式枝番号）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(exportFile(), good);
        runSql(exportFile(), c.sql);
        const std::string spoiled = bytesOf(exportFile());
        prompter.clear();
        // The memory held now is taken before the peak is set back, and the difference between the
        // later peak and this base is what loading the file cost.
        const long long base = memoryKb("VmRSS:");
        resetPeakMemory();
        openImport([&](QDialog& d) {
            EXPECT_EQ(d.findChild<shell::TreeView*>("treBase")->count(), 0);
            ASSERT_EQ(prompter.questions().size(), 1u);
            EXPECT_NE(prompter.last()->text.find(c.message), std::string::npos)
                << prompter.last()->text;
            // A refusal of the content must not be reported as a failed connection.
            EXPECT_EQ(prompter.last()->text.find("接続に失敗"), std::string::npos);
            d.reject();
        });
        // Both figures are in KiB, so the limit is 150 MiB, which leaves room for the dialog but
        // not for holding a million rows or several copies of the long text.
        EXPECT_LT(memoryKb("VmHWM:") - base, 150 * 1024) << "KiB more at the peak";
        EXPECT_EQ(bytesOf(exportFile()), spoiled);
        EXPECT_EQ(dump(), before);
    }
}

// An export into a folder on a disk with little room left (less than the
// template, or enough for it but not for the rows) fails with the full disk
// named under its message, and leaves nothing in the folder. The disk is a
// small tmpfs; the test needs a machine where it may mount.
TEST_F(ExchangeDialogTest, AnExportToAnAlmostFullDiskNamesTheFullDisk)
{
    const fs::path folder = root / "small";
    fs::create_directories(folder);
    // Mounting needs rights that an ordinary user lacks, and the test is then skipped and not
    // failed. The size of 1 MiB keeps the filling below quick.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1024k") != 0)
        GTEST_SKIP() << "this machine does not let the test mount";
    // Unmounts when the test ends in any way, a failed ASSERT included. MNT_DETACH takes the
    // folder out of the tree at once, even if something on it is still in use.
    struct Unmount
    {
        fs::path dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{folder};
    const auto templateSize = static_cast<long>(fs::file_size(data / "ExportTemplate.mdb"));
    // Every free size from nothing to more than the template: the failing
    // step differs (the work file, the template's copy, a page, the journal).
    for (long free = 0; free <= templateSize + 64 * 1024; free += 16 * 1024) {
        SCOPED_TRACE(free);
        // Empties the disk of the last round's filler, so that each size starts from the same
        // state.
        for (const auto& name : namesIn(folder))
            fs::remove(folder / name);
        {
            std::ofstream filler(folder / "filler", std::ios::binary);
            // Writes blocks until the disk refuses one. The flush after each block brings the
            // refusal up at once and not only when the stream's buffer is full, and the inner
            // scope closes the file before its size is read.
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size()))
                filler.flush();
        }
        const auto full = fs::file_size(folder / "filler");
        // Cutting the end off the filler frees the wanted room: with a filler of 1048576 bytes and
        // free = 16384 it is cut to 1032192. If more is wanted than the filler holds, it is cut to
        // nothing.
        fs::resize_file(folder / "filler", full > std::uintmax_t(free) ? full - free : 0);
        prompter.clear();
        shell::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), "frmFileExport");
            auto* tree = d.findChild<shell::TreeView*>("treBase");
            for (shell::TreeNode* n : tree->nodes())
                n->setCheckState(0, n->Key() == "A020_2" ? Qt::Checked : Qt::Unchecked);
            emit tree->MouseUp(Qt::LeftButton, {});
            d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(folder.string()));
            d.findChild<QPushButton*>("cmdOK")->click();
            // Closes a dialog that stayed open, since the call that opened it would otherwise not
            // return.
            if (d.isVisible())
                d.reject();
        });
        shell::exchangeDialogs().frmFileExport();
        if (fs::exists(folder / mod_Export::kExportFile))
            break; // room enough: the sizes above fit too
        ASSERT_FALSE(prompter.questions().empty());
        // The whole text is compared, so at each size the cause has to be the full disk and the
        // folder named has to be the one chosen.
        EXPECT_EQ(prompter.last()->text, "エクスポートに失敗しました。\r\n原因：ディスクの空き容量が不足しています（" +
                                             folder.string() + "）。")
            << messages();
        // Only the filler is left, so a failed export takes its unfinished files away with it at
        // every size.
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"filler"});
    }
}

// A folder that has the exchange file's name is called a folder, not a
// missing file.
TEST_F(ExchangeDialogTest, AFolderNamedAsTheExchangeFileIsCalledAFolder)
{
    // Creates a folder at the very path where the exchange file is expected.
    fs::create_directories(exportFile());
    openImport([&](QDialog& d) {
        EXPECT_EQ(d.findChild<shell::TreeView*>("treBase")->count(), 0);
        d.reject();
    });
    ASSERT_EQ(prompter.questions().size(), 1u) << messages();
    EXPECT_EQ(prompter.last()->text, "ファイルが見つかりません。\r\n同じ名前のフォルダがあります（" +
                                         exportFile().string() + "）。");
    EXPECT_TRUE(fs::is_directory(exportFile()));
}

// An exchange file of an earlier layout (version 5, a column more and one
// less) is read through a converted private copy; it stays as it was.
TEST_F(ExchangeDialogTest, AnOlderExchangeFileImportsThroughAConvertedCopy)
{
    ASSERT_EQ(exportTicked({"A010", "A390-1"}), 0);
    // Makes the older layout out of a current file: the version number is lowered, one column is
    // added that the current layout does not know, and one is dropped that it has.
    ASSERT_EQ(runSql(exportFile(), "PRAGMA user_version = 5; "
                                   "ALTER TABLE T総括表_HEAD ADD COLUMN 旧欄 INTEGER; "
                                   "ALTER TABLE T総括表_HEAD DROP COLUMN 工事場所;"),
              "");
    const std::string older = bytesOf(exportFile());
    otherInstallation();
    // Taken before the dialog opens, so the comparison at the end shows whether the converted copy
    // was removed from DATA.
    const auto dataNames = namesIn(data);
    openImport([&](QDialog& d) {
        auto* tree = d.findChild<shell::TreeView*>("treBase");
        // ROOT, A010, A390 and A390-1: two exported sheets with the root and the one folder.
        ASSERT_EQ(tree->count(), 4);
        // The converted copy has no exporting job's name: the row's own text.
        EXPECT_EQ(tree->node("ROOT")->Text(), "第2工区");
        // Only the two sheets are ticked here; the mouse release that follows lets the dialog tick
        // their ancestors.
        for (const char* key : {"A010", "A390-1"})
            tree->node(key)->setCheckState(0, Qt::Checked);
        emit tree->MouseUp(Qt::LeftButton, {});
        d.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    // The head arrives under the first new number although its table had a column more and one
    // less in the exchange file.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "41L'型/側溝");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T路床工_HEAD"), sketch);
    EXPECT_EQ(bytesOf(exportFile()), older);
    EXPECT_EQ(namesIn(data), dataNames) << "the private copy is gone";
    EXPECT_TRUE(std::any_of(prompter.questions().begin(), prompter.questions().end(),
                            [](const auto& q) { return q.title == "ファイルコンバート"; }))
        << "the user was told of the conversion";
}

} // namespace
} // namespace exchangetest
