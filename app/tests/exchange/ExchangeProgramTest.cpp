// Sheets carried between two installations in the running program: a job
// made through the wizard in one program folder, three of its sheets
// exported through the main window's menu, the program started again on a
// second program folder, and the sheets imported there into another job,
// twice ("全て上書き" the second time); backups and restores, and a job
// restored whole used on every sheet. All offscreen, every dialog driven
// by its control names; what the user then sees in the main window is
// checked, and the files with sqlite3 and python3-ezdxf.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "../FormWalk.h"
#include "../ProgramDriver.h"
#include "../typing/CellWays.h"
#include "ado/FullDisk.h"
#include "ado/tests/FileFaults.h"
#include "exchange/tests/ExchangeFixture.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "exchange/mod_BackUpUtil.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "settings/Folders.h"
#include "shell/ExchangeDialogs.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <iostream>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using exchangetest::pick;
using exchangetest::typeFolder;

[[maybe_unused]] QApplication& app = forms::testApplication();

using exchangetest::blobOf;
using exchangetest::bytesOf;
using exchangetest::namesIn;
using programtest::child;

// A program's output, stderr included.
std::string runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAll().trimmed().toStdString();
}

// The first column of the first row of a query on a file, as sqlite3 prints it.
std::string query(const fs::path& file, const std::string& sql)
{
    return runTool(QStringLiteral("sqlite3"),
                   {QStringLiteral("-readonly"), QString::fromStdString(file.string()),
                    QString::fromStdString(sql)});
}



class ExchangeProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-exchangeprog");
        exchangeFolder = home / "受け渡し";
        fs::create_directories(exchangeFolder);
    }
    void TearDown() override
    {
        stop();
        fs::remove_all(home);
    }

    // Starts the program on a fresh program folder of its own.
    void start(const std::string& name)
    {
        prog = home / name;
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(prog / "config").string(), (prog / "system").string()});
        ASSERT_NO_FATAL_FAILURE(
            programtest::startProgram(prog, window, exchange::installExchangeDialogs));
        dataFile = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    }

    void stop()
    {
        programtest::closeProgram(window, prompter);
        shell::setExchangeDialogs(nullptr);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
    }

    // The new-job wizard with the program's sheets that `wanted` accepts ticked.
    void makeJob(const QString& project, const QString& job,
                 const std::function<bool(const std::string&)>& wanted)
    {
        std::set<std::string> chosen;
        programtest::runNewJobWizard(*window, prompter, project, job, wanted, chosen);
        ASSERT_EQ(Mod_Main::gConName, job.toStdString());
    }

    // Ticks the nodes of a dialog's tree as the user clicks them.
    static void tick(QDialog& d, const std::vector<std::string>& keys)
    {
        auto& tree = *child<shell::TreeView>(d, "treBase");
        auto* ok = child<QPushButton>(d, "cmdOK");
        for (shell::TreeNode* n : tree.nodes())
            n->setCheckState(0, Qt::Unchecked);
        emit tree.MouseUp(Qt::LeftButton, {});
        EXPECT_FALSE(ok->isEnabled()) << "nothing ticked";
        for (const std::string& key : keys) {
            shell::TreeNode* n = tree.node(key);
            ASSERT_NE(n, nullptr) << key;
            n->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
        }
        EXPECT_TRUE(ok->isEnabled());
    }

    // The import through the menu; the overwrite questions are answered
    // with `answer` and counted.
    int importThroughMenu(const std::vector<std::string>& keys, const char* answer)
    {
        int asked = 0;
        QDialog* import = nullptr;
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (d.objectName() == "frmMessege") {
                ++asked;
                // The walk asks with the import dialog out of the way.
                EXPECT_TRUE(import && !import->isVisible());
                child<QPushButton>(d, answer)->click();
                return;
            }
            ASSERT_EQ(d.objectName(), "frmFileImport");
            import = &d;
            auto* path = child<QLineEdit>(d, "txtPath");
            path->setText(QString::fromStdString(exchangeFolder.string()));
            emit path->editingFinished();
            tick(d, keys);
            if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
                d.grab().save(QString::fromLocal8Bit(shots) + "/frmFileImport.png");
            child<QPushButton>(d, "cmdOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileImport")));
        QApplication::processEvents();
        return asked;
    }

    std::string job(const std::string& sql) const { return query(dataFile, sql); }
    std::string nodeOf(const std::string& key) const
    {
        return job("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " +
                   std::to_string(Mod_Main::gConRecNo) + " AND TREE_KEY = '" + key + "'");
    }

    // Runs a menu item whose dialogs `drive` answers by their names; for
    // the review, each dialog as it is shown goes into VELKAN_SHEET_SHOTS.
    void runMenu(const char* item, const std::function<void(QDialog&)>& drive)
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
                d.grab().save(QString::fromLocal8Bit(shots) + "/" + d.objectName() + ".png");
            drive(d);
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>(item)));
        QApplication::processEvents();
    }

    // A menu item's dialog that takes a folder: typed, OK, closed.
    void runFolderDialog(const char* item, const char* dialog, const fs::path& folder)
    {
        runMenu(item, [&](QDialog& d) {
            ASSERT_EQ(d.objectName(), dialog);
            typeFolder(d, folder);
            child<QPushButton>(d, "cmdOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
    }

    // The job backup or restore dialog: the folder, (for the restore) the
    // backup file, the project and the job chosen, OK.
    void chooseJob(QDialog& d, const fs::path& folder, const std::string& project,
                   const std::string& conName)
    {
        typeFolder(d, folder);
        if (d.objectName() == "frmSelectBackKaifuku") {
            auto* files = child<QListWidget>(d, "FilBakuUpList");
            ASSERT_EQ(files->count(), 1);
            ASSERT_TRUE(formstest::clickItem(*files, files->item(0)));
        }
        pick(d, "lstJigyou", project);
        pick(d, "lstKouji", conName);
        child<QPushButton>(d, "cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << d.objectName().toStdString();
    }

    // The structure sheet of the job for a master sketch: its tree key and
    // 管理番号, separated by "|".
    std::string structureSheet(const std::string& sketchNo) const
    {
        return job("SELECT RTRIM(t.TREE_KEY) || '|' || t.管理番号 FROM Tレポートツリー t JOIN "
                   "T各種構造物_HEAD h USING (管理番号) WHERE t.様式番号 = 15 AND t.様式枝番号 >= 0 "
                   "AND h.豆図番号 = '" + sketchNo + "' AND t.工事番号 = " +
                   std::to_string(Mod_Main::gConRecNo));
    }

    // A job with A010, A020 and the structure sheets of two master sketches,
    // the box culvert K006 carrying a sketch drawn by python3-ezdxf and the
    // free sketch Z001 none; its first item is named with an apostrophe.
    void makeStructureJob(const QString& project, const QString& jobName)
    {
        makeJob(project, jobName, [](const std::string& key) {
            const std::string code = key.substr(0, 4);
            if (code == "A010" || code == "A020")
                return true;
            const short i = mod_ReportTree::gfFindCatalogNode(key);
            const std::string sketchNo = i > 0 ? mod_ReportTree::gCatalogNodes[i].豆図番号 : "";
            return code == "A150" && (sketchNo == "K006" || sketchNo == "Z001");
        });
        for (const char* no : {"K006", "Z001"}) {
            const std::string s = structureSheet(no);
            ASSERT_NE(s.find('|'), std::string::npos) << "the wizard made no structure sheet " << no;
            structure[no] = {s.substr(0, s.find('|')), s.substr(s.find('|') + 1)};
        }
        sketch = drawSketch();
        storeSketch(structure["K006"].second, sketch);
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T各種構造物_HEAD SET 豆図 = NULL WHERE 管理番号 = " +
                                             structure["Z001"].second,
                                         Mod_DBIO::gAdoCon),
                  0);
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T各種構造物_項目HEAD SET 項目 = '寸法''1' WHERE "
                                         "カウンタ = 1 AND 管理番号 = " +
                                             structure["Z001"].second,
                                         Mod_DBIO::gAdoCon),
                  0);
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(
                      "UPDATE T総括表_HEAD SET 内容 = '舗装''修繕' WHERE 管理番号 = " + nodeOf("A010"),
                      Mod_DBIO::gAdoCon),
                  0);
    }

    // A sketch as python3-ezdxf draws it: a line and a circle.
    std::string drawSketch() const
    {
        const std::string file = (home / "sketch.dxf").string();
        EXPECT_EQ(
            runTool(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import ezdxf, sys\nd = ezdxf.new('R2000')\nm = d.modelspace()\n"
                                    "m.add_line((0, 0), (40, 10))\nm.add_circle((20, 5), 3)\n"
                                    "d.saveas(sys.argv[1])\n"),
                     QString::fromStdString(file)}),
            "");
        return bytesOf(file);
    }

    void storeSketch(const std::string& kanri, const std::string& bytes)
    {
        sqlite3* db = nullptr;
        sqlite3_open(dataFile.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE T各種構造物_HEAD SET 豆図 = ? WHERE 管理番号 = ?",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, std::stoll(kanri));
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // The stored sketch of a structure sheet, and what python3-ezdxf reads in it.
    std::string storedSketch(const std::string& kanri) const
    {
        return blobOf(dataFile, "SELECT 豆図 FROM T各種構造物_HEAD WHERE 管理番号 = " + kanri);
    }
    std::string ezdxfEntities(const std::string& bytes) const
    {
        const fs::path readBack = home / "readback.dxf";
        std::ofstream(readBack, std::ios::binary | std::ios::trunc) << bytes;
        return runTool(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import ezdxf, sys\nd = ezdxf.readfile(sys.argv[1])\n"
                                       "print(' '.join(sorted(e.dxftype() for e in d.modelspace())))"),
                        QString::fromStdString(readBack.string())});
    }

    // No message of the run so far said that something failed.
    void expectNoFailure() const
    {
        for (const auto& q : prompter.questions())
            EXPECT_EQ(q.text.find("失敗"), std::string::npos) << q.text;
    }

    void clickNode(const std::string& key) { programtest::clickNode(*window, key); }
    QWidget* shownForm() const { return programtest::shownForm(*window); }

    fs::path home, prog, exchangeFolder, dataFile;
    std::map<std::string, std::pair<std::string, std::string>> structure; // sketch -> key, 管理番号
    std::string sketch;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;
};

TEST_F(ExchangeProgram, SheetsExportedFromOneInstallationImportIntoAnotherJob)
{
    // The first installation: a job with A010, A020 and the layered A390,
    // values typed into A010 and a sketch drawn for the A390's first layer.
    start("prog1");
    makeJob(QStringLiteral("O'Brien/県道"), QStringLiteral("第2工区"), [](const std::string& key) {
        const std::string code = key.substr(0, 4);
        return code == "A010" || code == "A020" || code == "A390";
    });
    const std::string a010 = nodeOf("A010");
    ASSERT_FALSE(a010.empty());
    const std::string layer =
        job("SELECT RTRIM(TREE_KEY) FROM Tレポートツリー WHERE 様式番号 = 39 AND "
            "様式枝番号 = 1");
    ASSERT_FALSE(layer.empty()) << "the wizard made no layered sheet";
    ASSERT_NE(window->reportTree()->node(layer), nullptr);
    const std::string layerText = window->reportTree()->node(layer)->Text();
    sketch = drawSketch();
    ASSERT_FALSE(sketch.empty());
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL(
                  "UPDATE T総括表_HEAD SET 内容 = '舗装''修繕' WHERE 管理番号 = " + a010,
                  Mod_DBIO::gAdoCon),
              0);
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL(
                  "UPDATE T総括表_BODY SET 工種 = '土工' WHERE カウンタ = 1 AND 管理番号 = " + a010,
                  Mod_DBIO::gAdoCon),
              0);
    {
        sqlite3* db = nullptr;
        sqlite3_open(dataFile.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "UPDATE T路床工_HEAD SET 豆図 = ? WHERE 様式枝番号 = 1 AND 管理番号 = (SELECT "
            "管理番号 FROM Tレポートツリー WHERE 様式番号 = 39 AND 様式枝番号 = 1)",
            -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, sketch.data(), static_cast<int>(sketch.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Export: the folder typed, three sheets ticked, OK.
    {
        shell::ModalDriverScope scope([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), "frmFileExport");
            EXPECT_EQ(d.windowTitle(), QStringLiteral("エクスポート"));
            child<QLineEdit>(d, "txtPath")
                ->setText(QString::fromStdString(exchangeFolder.string()));
            EXPECT_EQ(child<shell::TreeView>(d, "treBase")->node("A000"), nullptr);
            tick(d, {"A010", "A020", layer});
            child<QPushButton>(d, "cmdOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileExport")));
    }
    const fs::path exchangeFile = exchangeFolder / "出来形エクスポート.mdb";
    ASSERT_TRUE(fs::exists(exchangeFile));
    EXPECT_EQ(query(exchangeFile, "PRAGMA integrity_check"), "ok");
    const std::string exchangeBytes = bytesOf(exchangeFile);
    for (const auto& q : prompter.questions())
        EXPECT_EQ(q.text.find("失敗"), std::string::npos) << q.text;
    stop();

    // The second installation: another job with none of those sheets.
    start("prog2");
    makeJob(QStringLiteral("受入事業"), QStringLiteral("受入工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A030"; });
    const long highest = std::stol(job("SELECT MAX(管理番号) FROM Tレポートツリー"));
    EXPECT_EQ(window->reportTree()->node("A010"), nullptr);
    EXPECT_EQ(importThroughMenu({"A010", "A020", layer}, "cmdAllWrite"), 0);

    // The user sees the sheets in the job's tree, under new numbers.
    for (const std::string& key : {std::string("A010"), std::string("A020"), layer})
        ASSERT_NE(window->reportTree()->node(key), nullptr) << key;
    EXPECT_EQ(window->reportTree()->node(layer)->Text(), layerText);
    EXPECT_GT(std::stol(nodeOf("A010")), highest);
    EXPECT_EQ(job("SELECT count(*) FROM Tレポートツリー WHERE 事業番号 <> " +
                  std::to_string(Mod_Main::gEntRecNo) + " OR 工事番号 <> " +
                  std::to_string(Mod_Main::gConRecNo)),
              "0");
    // A010 opens with the values typed in the first installation.
    clickNode("A010");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA010"));
    EXPECT_EQ(child<QLineEdit>(*shownForm(), "txtNaiyo")->text(), QStringLiteral("舗装'修繕"));
    EXPECT_EQ(child<grid::Spread>(*shownForm(), "sprBody")->cellText(1, 1).trimmed(),
              QStringLiteral("土工"));
    clickNode(layer);
    ASSERT_NE(shownForm(), nullptr);
    const std::string imported =
        blobOf(dataFile, "SELECT 豆図 FROM T路床工_HEAD WHERE 様式枝番号 = 1 AND 管理番号 = " +
                             nodeOf(layer));
    EXPECT_EQ(imported, sketch);
    const fs::path readBack = home / "readback.dxf";
    std::ofstream(readBack, std::ios::binary) << imported;
    EXPECT_EQ(
        runTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import ezdxf, sys\nd = ezdxf.readfile(sys.argv[1])\n"
                                "print(' '.join(sorted(e.dxftype() for e in d.modelspace())))"),
                 QString::fromStdString(readBack.string())}),
        "CIRCLE LINE");

    // The same file again: one question, "全て上書き" replaces every page
    // in place; the user's change to A010 is gone, no page is added.
    const std::string nodes = job("SELECT count(*) FROM Tレポートツリー");
    const std::string a010Now = nodeOf("A010");
    clickNode("A000");
    ASSERT_EQ(
        Mod_DBIO::gfExecuteSQL("UPDATE T総括表_HEAD SET 内容 = '変更' WHERE 管理番号 = " + a010Now,
                               Mod_DBIO::gAdoCon),
        0);
    EXPECT_EQ(importThroughMenu({"A010", "A020", layer}, "cmdAllWrite"), 1);
    EXPECT_EQ(job("SELECT count(*) FROM Tレポートツリー"), nodes);
    EXPECT_EQ(nodeOf("A010"), a010Now);
    clickNode("A010");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(child<QLineEdit>(*shownForm(), "txtNaiyo")->text(), QStringLiteral("舗装'修繕"));
    EXPECT_EQ(query(dataFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(bytesOf(exchangeFile), exchangeBytes) << "the exchange file is only read";
    for (const auto& q : prompter.questions())
        EXPECT_EQ(q.text.find("失敗"), std::string::npos) << q.text;
}

// The exchange copies a sheet's rows by the tables MTテーブル lists for its
// type: every code the program registers lists exactly the tables of one
// schema file, also where a schema serves several codes (the channel kinds).
TEST(RegisteredSheets, EveryRegisteredCodeListsTheTablesOfItsSchema)
{
    const fs::path app = fs::path(VELKAN_TEST_DATA).parent_path();
    std::map<std::string, fs::path> creator; // table -> the schema that creates it
    for (const auto& e : fs::recursive_directory_iterator(app))
        if (e.path().filename() == "schema.sql")
            for (const std::string& table : exchangetest::schemaTables(e.path()))
                creator[table] = e.path();
    std::vector<std::string> codes;
    for (int n = 0; n <= 400; n += 10)
        codes.push_back((n < 100 ? "A0" : "A") + std::string(n < 10 ? "0" : "") + std::to_string(n));
    for (int n = 10; n <= 140; n += 10)
        codes.push_back((n < 100 ? "B0" : "B") + std::to_string(n));
    int registered = 0;
    for (const std::string& code : codes) {
        if (!Mod_SelectObject::isSheetRegistered(code))
            continue;
        ++registered;
        const auto listed = exchangetest::listedTables(exchangetest::sheetType(code));
        ASSERT_FALSE(listed.empty()) << code << ": no MTテーブル rows";
        ASSERT_TRUE(creator.count(*listed.begin())) << code << ": no schema creates " << *listed.begin();
        const fs::path schema = creator[*listed.begin()];
        EXPECT_EQ(listed, exchangetest::schemaTables(schema)) << code << " against " << schema;
    }
    EXPECT_GE(registered, 40) << "the program's sheets are registered";
}

// Structure sheets carried to another installation: two of them (one with
// a sketch) and A010 ticked out of a job that also has A020; imported as
// new pages under new numbers, then replaced in place by "全て上書き".
TEST_F(ExchangeProgram, StructureSheetsTravelWithTheirSketchesAndItems)
{
    start("prog1");
    makeStructureJob(QStringLiteral("構造物'事業"), QStringLiteral("函渠/工区"));
    const std::string boxKey = structure["K006"].first, boxNo = structure["K006"].second;
    const std::string freeKey = structure["Z001"].first;
    const std::string boxText = window->reportTree()->node(boxKey)->Text();
    runMenu("mnuFileExport", [&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        child<QLineEdit>(d, "txtPath")->setText(QString::fromStdString(exchangeFolder.string()));
        tick(d, {"A010", boxKey, freeKey});
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            d.grab().save(QString::fromLocal8Bit(shots) + "/frmFileExport-ticked.png");
        child<QPushButton>(d, "cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    const fs::path exchangeFile = exchangeFolder / "出来形エクスポート.mdb";
    ASSERT_TRUE(fs::exists(exchangeFile));
    EXPECT_EQ(query(exchangeFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(query(exchangeFile, "SELECT count(*) FROM T路盤工_砂利_HEAD"), "0") << "A020 not ticked";
    const std::string exchangeBytes = bytesOf(exchangeFile);
    expectNoFailure();
    stop();

    start("prog2");
    makeJob(QStringLiteral("受入事業"), QStringLiteral("受入工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A030"; });
    const long highest = std::stol(job("SELECT MAX(管理番号) FROM Tレポートツリー"));
    EXPECT_EQ(importThroughMenu({"A010", boxKey, freeKey}, "cmdAllWrite"), 0);
    for (const std::string& key : {std::string("A010"), std::string("A150"), boxKey, freeKey})
        ASSERT_NE(window->reportTree()->node(key), nullptr) << key;
    EXPECT_EQ(window->reportTree()->node("A020"), nullptr);
    EXPECT_EQ(window->reportTree()->node(boxKey)->Text(), boxText);
    const std::string box = structureSheet("K006"), free = structureSheet("Z001");
    EXPECT_EQ(box.substr(0, box.find('|')), boxKey);
    const std::string newBox = box.substr(box.find('|') + 1), newFree = free.substr(free.find('|') + 1);
    EXPECT_GT(std::stol(newBox), highest);
    EXPECT_NE(newBox, newFree);
    EXPECT_EQ(job("SELECT group_concat(ページ番号) FROM Tレポートツリー WHERE 様式番号 = 15 AND "
                  "様式枝番号 >= 0"),
              "1,1");
    EXPECT_EQ(storedSketch(newBox), sketch);
    EXPECT_EQ(ezdxfEntities(storedSketch(newBox)), "CIRCLE LINE");
    EXPECT_EQ(storedSketch(newFree), "");
    EXPECT_EQ(job("SELECT count(*) FROM T各種構造物_項目HEAD WHERE 管理番号 = " + newBox),
              query(exchangeFile, "SELECT count(*) FROM T各種構造物_項目HEAD WHERE 管理番号 = " + boxNo));
    // The user opens the free sheet and finds its item named as typed.
    clickNode(freeKey);
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA150"));
    EXPECT_EQ(child<grid::Spread>(*shownForm(), "sprBody_1")->cellText(5, 1), QStringLiteral("寸法'1"));
    clickNode("A010");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(child<QLineEdit>(*shownForm(), "txtNaiyo")->text(), QStringLiteral("舗装'修繕"));

    // Again: one question, every page replaced in place, the sketch kept.
    const std::string nodes = job("SELECT count(*) FROM Tレポートツリー");
    clickNode("A000");
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T各種構造物_HEAD SET 豆図 = NULL WHERE 管理番号 = " + newBox,
                                     Mod_DBIO::gAdoCon),
              0);
    EXPECT_EQ(importThroughMenu({"A010", boxKey, freeKey}, "cmdAllWrite"), 1);
    EXPECT_EQ(job("SELECT count(*) FROM Tレポートツリー"), nodes);
    EXPECT_EQ(structureSheet("K006"), box);
    EXPECT_EQ(storedSketch(newBox), sketch);
    EXPECT_EQ(query(dataFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(bytesOf(exchangeFile), exchangeBytes) << "the exchange file is only read";
    expectNoFailure();
}

// A job backed up and restored through the tool menu, in place of itself
// and into another installation's empty data file; then the whole data
// file backed up, changed, given new masters and restored: the changes go,
// the new masters stay.
TEST_F(ExchangeProgram, JobsAndTheWholeDataFileComeBackFromBackups)
{
    const fs::path backups = home / "バックアップ";
    fs::create_directories(backups);
    start("prog1");
    const std::string project = "構造物'事業", conName = "函渠/工区";
    makeStructureJob(QString::fromStdString(project), QString::fromStdString(conName));
    const std::string a010 = nodeOf("A010");
    const std::string boxNo = structure["K006"].second;
    const std::string treeBefore =
        job("SELECT group_concat(RTRIM(TREE_KEY) || '/' || ページ番号 || '/' || 様式枝番号, ' ') FROM "
            "(SELECT * FROM Tレポートツリー ORDER BY 管理番号, TREE_KEY)");

    prompter.answer(forms::vbYes); // close the open job first
    runMenu("mnuToolSelectBackup", [&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmSelectBackUp");
        chooseJob(d, backups, project, conName);
    });
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    EXPECT_TRUE(Mod_Main::gConName.empty()) << "the job was closed";
    ASSERT_EQ(namesIn(backups).size(), 1u);
    const fs::path jobBackup = backups / *namesIn(backups).begin();
    EXPECT_EQ(query(jobBackup, "PRAGMA integrity_check"), "ok");
    const std::string jobBackupBytes = bytesOf(jobBackup);

    // Changed after the backup, then restored in place of itself.
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T総括表_HEAD SET 内容 = '変更' WHERE 管理番号 = " + a010,
                                     Mod_DBIO::gAdoCon),
              0);
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T各種構造物_HEAD SET 豆図 = NULL", Mod_DBIO::gAdoCon), 0);
    prompter.answer(forms::vbYes);
    runMenu("mnuToolSelectRicovery", [&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmSelectBackKaifuku");
        chooseJob(d, backups, project, conName);
    });
    EXPECT_NE(prompter.questions().end()[-2].text.find("のデータは全て削除されます"), std::string::npos)
        << prompter.questions().end()[-2].text;
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_EQ(job("SELECT count(*) FROM T工事"), "1");
    EXPECT_EQ(job("SELECT 内容 FROM T総括表_HEAD"), "舗装'修繕");
    EXPECT_EQ(job("SELECT count(*) FROM T各種構造物_HEAD WHERE 豆図 IS NOT NULL"), "1");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T各種構造物_HEAD WHERE 豆図番号 = 'K006'"), sketch);
    EXPECT_EQ(job("SELECT group_concat(RTRIM(TREE_KEY) || '/' || ページ番号 || '/' || 様式枝番号, ' ') "
                  "FROM (SELECT * FROM Tレポートツリー ORDER BY 管理番号, TREE_KEY)"),
              treeBefore);
    EXPECT_EQ(query(dataFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(bytesOf(jobBackup), jobBackupBytes) << "the backup is only read";
    expectNoFailure();
    stop();

    // Another installation without any job: the job is added.
    start("prog2");
    ASSERT_EQ(job("SELECT count(*) FROM T工事"), "0");
    prompter.answer(forms::vbYes);
    runMenu("mnuToolSelectRicovery", [&](QDialog& d) { chooseJob(d, backups, project, conName); });
    EXPECT_EQ(prompter.questions().end()[-2].text,
              "「事業：" + project + " 工事：" + conName +
                  "」を新規に追加し、バックアップ回復します。\r\nバックアップ回復しますか？");
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_EQ(job("SELECT ENT_NAME || '/' || 工事名称 FROM T事業 JOIN T工事 USING (ENT_RECNO)"),
              project + "/" + conName);
    EXPECT_EQ(job("SELECT group_concat(RTRIM(TREE_KEY) || '/' || ページ番号 || '/' || 様式枝番号, ' ') "
                  "FROM (SELECT * FROM Tレポートツリー ORDER BY 管理番号, TREE_KEY)"),
              treeBefore);
    const std::string restored =
        blobOf(dataFile, "SELECT 豆図 FROM T各種構造物_HEAD WHERE 豆図番号 = 'K006'");
    EXPECT_EQ(restored, sketch);
    EXPECT_EQ(ezdxfEntities(restored), "CIRCLE LINE");
    EXPECT_EQ(query(dataFile, "PRAGMA integrity_check"), "ok");

    // Whole backup, a change, new masters, whole restore.
    const fs::path whole = home / "全体";
    fs::create_directories(whole);
    runFolderDialog("mnuToolBackup", "frmBackup", whole);
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    const fs::path wholeBackup = whole / "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb";
    EXPECT_EQ(query(wholeBackup, "PRAGMA integrity_check"), "ok");
    const std::string wholeBytes = bytesOf(wholeBackup);
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("DELETE FROM T総括表_HEAD", Mod_DBIO::gAdoCon), 0);

    const fs::path masters = home / "マスター";
    fs::create_directories(masters);
    fs::copy_file(prog / "DATA" / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", masters / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb");
    const fs::path masterFile = masters / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
    {
        sqlite3* db = nullptr;
        sqlite3_open(masterFile.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('N001', '新しい''豆図')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    prompter.answer(forms::vbYes);
    runFolderDialog("mnuToolMaster", "frmMTImport", masters);
    EXPECT_EQ(prompter.last()->text,
              "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
    EXPECT_EQ(job("SELECT 豆図名称 FROM MT豆図 WHERE 豆図番号 = 'N001'"), "新しい'豆図");

    const std::string templateBytes = bytesOf(prog / "DATA" / "ExportTemplate.mdb");
    prompter.answer(forms::vbYes);
    runFolderDialog("mnuToolRicovery", "frmBackKaifuku", whole);
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_EQ(job("SELECT 内容 FROM T総括表_HEAD"), "舗装'修繕") << "the change is gone";
    EXPECT_EQ(job("SELECT 豆図名称 FROM MT豆図 WHERE 豆図番号 = 'N001'"), "新しい'豆図")
        << "the current masters stay";
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM T各種構造物_HEAD WHERE 豆図番号 = 'K006'"), sketch);
    EXPECT_EQ(query(dataFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(bytesOf(wholeBackup), wholeBytes);
    EXPECT_EQ(bytesOf(prog / "DATA" / "ExportTemplate.mdb"), templateBytes);
    EXPECT_EQ(namesIn(prog / "DATA"), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb",
                                                             "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "sorahei.mdb",
                                                             "velkan.lock"}))
        << "no copy left beside the data file, only the running copy's lock";
    expectNoFailure();
}

// A whole restore of a backup with one master table emptied: a master the
// program runs on (sheet types, their tables, units, work kinds) refuses the
// backup naming the table, before the question and with the data file as it
// was; any other is restored, and a new job made after it opens with its
// sheets. Each master in turn.
TEST_F(ExchangeProgram, AWholeRestoreOfShortMastersIsRefusedNamingTheTableOrANewJobOpensAfter)
{
    start("prog");
    const fs::path whole = home / "全体";
    fs::create_directories(whole);
    runFolderDialog("mnuToolBackup", "frmBackup", whole);
    ASSERT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    const fs::path good = whole / mod_BackUpUtil::kBackupFile;
    std::istringstream names(
        query(good, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'MT%' ORDER BY name"));
    const std::set<std::string> refused = {"MTテーブル", "MT単位", "MT工種2", "MT工種記号", "MT様式"};
    std::set<std::string> seen;
    int n = 0;
    for (std::string table; std::getline(names, table);) {
        SCOPED_TRACE(table);
        seen.insert(table);
        const fs::path folder = home / ("短い" + std::to_string(++n));
        fs::create_directories(folder);
        const fs::path backup = folder / mod_BackUpUtil::kBackupFile;
        fs::copy_file(good, backup);
        ASSERT_EQ(exchangetest::runSql(backup, "DELETE FROM \"" + table + "\""), "");
        const std::string before = bytesOf(dataFile);
        prompter.clear();
        prompter.answer(forms::vbYes); // an open job is closed first
        prompter.answer(forms::vbYes); // the current data are replaced
        runMenu("mnuToolRicovery", [&](QDialog& d) {
            typeFolder(d, folder);
            child<QPushButton>(d, "cmdOK")->click();
            if (d.isVisible())
                d.reject();
        });
        ASSERT_FALSE(prompter.questions().empty());
        if (refused.count(table)) {
            for (const auto& q : prompter.questions())
                EXPECT_EQ(q.text.find("現在のデータが失われます"), std::string::npos) << "refused before the question";
            EXPECT_EQ(prompter.last()->style, forms::vbExclamation);
            EXPECT_NE(prompter.last()->text.find("表「" + table + "」"), std::string::npos) << prompter.last()->text;
            EXPECT_EQ(bytesOf(dataFile), before);
            // The same master short in the data file itself (as a restore
            // once left it): a new job is never ended by a missing row (the
            // sheet choice once threw "Element not found" out of its
            // department list, and the program ended).
            ASSERT_EQ(Mod_DBIO::gfExecuteSQL("DELETE FROM " + table, Mod_DBIO::gAdoCon), 0);
            prompter.clear();
            std::set<std::string> chosen;
            programtest::runNewJobWizard(*window, prompter, QStringLiteral("事業"),
                                         QString::fromStdString("短い" + std::to_string(n)),
                                         [](const std::string& key) {
                                             return key.substr(0, 4) == "A010" || key.substr(0, 4) == "A020";
                                         },
                                         chosen);
            // The kinds the master lacks are offered to no department: the
            // wizard lists what it can, and nothing ends in an error.
            for (const auto& q : prompter.questions())
                EXPECT_NE(q.style & 0x70, forms::vbCritical) << q.title << ": " << q.text;
            ASSERT_TRUE(window);
            prompter.clear();
            prompter.answer(forms::vbYes);
            prompter.answer(forms::vbYes);
            runFolderDialog("mnuToolRicovery", "frmBackKaifuku", whole);
            ASSERT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
            continue;
        }
        EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
        const QString conName = QString::fromStdString("工事" + std::to_string(n));
        makeJob("事業", conName, [](const std::string& key) {
            return key.substr(0, 4) == "A010" || key.substr(0, 4) == "A020";
        });
        EXPECT_EQ(Mod_Main::gConName, conName.toStdString());
        EXPECT_NE(job("SELECT count(*) FROM Tレポートツリー WHERE 工事番号 = " + std::to_string(Mod_Main::gConRecNo) +
                      " AND TREE_KEY LIKE 'A020%'"),
                  "0");
        clickNode("A020");
        EXPECT_NE(shownForm(), nullptr) << "the new job's sheet opens";
        // The next master starts from the program's own.
        prompter.clear();
        prompter.answer(forms::vbYes);
        prompter.answer(forms::vbYes);
        runFolderDialog("mnuToolRicovery", "frmBackKaifuku", whole);
        ASSERT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    }
    for (const auto& t : refused)
        EXPECT_TRUE(seen.count(t)) << t;
}

// Every table of the file with a primary key made anew WITHOUT ROWID, with
// its rows and indexes, as another program may make a data file's tables.
void remakeWithoutRowid(const fs::path& file)
{
    std::istringstream names(exchangetest::queryText(
        file, "SELECT group_concat(name, char(10)) FROM (SELECT DISTINCT m.name FROM sqlite_master m, "
              "pragma_table_info(m.name) p WHERE m.type = 'table' AND p.pk > 0)"));
    for (std::string table; std::getline(names, table);)
        ASSERT_NO_FATAL_FAILURE(
            exchangetest::remake(file, table, [](std::string sql) { return sql + " WITHOUT ROWID"; }));
}

// A restored job is used as on the day it was made: a job holding every
// sheet the catalogue offers, backed up whole through the tool menu, the
// backup's tables made anew WITHOUT ROWID, restored whole through the menu;
// then one value typed with keys on every sheet: into the
// first cell the typing walk types into, or on a form without one into its
// first box that takes text, and left by Tab. Each value is among its
// sheet's rows of the data file once the job is closed, and its form shows
// it when the job is opened again.
TEST_F(ExchangeProgram, ARestoredJobTakesAValueTypedIntoEverySheetKind)
{
    start("prog");
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    const std::string project = "復元事業", conName = "復元工事";
    std::set<std::string> sheets;
    programtest::runNewJobWizard(*window, prompter, QString::fromStdString(project),
                                 QString::fromStdString(conName),
                                 [](const std::string&) { return true; }, sheets);
    ASSERT_EQ(Mod_Main::gConName, conName);
    // Every sheet of the catalogue's list, and the list of the job's papers.
    sheets.insert("A000");
    ASSERT_GT(sheets.size(), 70u);

    const fs::path whole = home / "全体";
    fs::create_directories(whole);
    prompter.answer(forms::vbYes); // close the open job first
    runFolderDialog("mnuToolBackup", "frmBackup", whole);
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    // The backup's tables made otherwise: every value typed into A070 縦断
    // was once lost after a restore of such a file.
    ASSERT_NO_FATAL_FAILURE(remakeWithoutRowid(whole / "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb"));
    prompter.answer(forms::vbYes);
    runFolderDialog("mnuToolRicovery", "frmBackKaifuku", whole);
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    expectNoFailure();
    programtest::openJobByMenu(*window, project.c_str(), conName.c_str());
    ASSERT_EQ(Mod_Main::gConName, conName) << "the restored job opens";

    // Where each sheet's value goes: a grid (by its place among the form's
    // grids) and its cell, or a box by its name; the value typed there, its
    // own (no other sheet's), and the sheet's rows before.
    struct Typed
    {
        std::string key, sysId;
        int grid = -1;
        formwalk::Cell cell;
        QString box;
        double number = 0;
        QDate day;
        std::set<std::string> before;
    };
    std::vector<Typed> typed;
    std::vector<std::string> untyped;
    int n = 0;
    for (const std::string& key : sheets) {
        SCOPED_TRACE(key);
        clickNode(key);
        QWidget* form = shownForm();
        ASSERT_NE(form, nullptr) << key << ": no form shown";
        ASSERT_TRUE(form->isEnabled()) << key;
        Typed t;
        t.key = key;
        t.sysId = nodeOf(key);
        ASSERT_FALSE(t.sysId.empty()) << key;
        ++n;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        for (int gi = 0; gi < grids.size() && t.grid < 0; ++gi)
            if (const auto start = formwalk::startCell(*form, *grids[gi]);
                start && formwalk::keepsTyped(*form, *grids[gi]))
                t.grid = gi, t.cell = *start;
        // A grid of one row takes the value in its first number cell.
        for (int gi = 0; gi < grids.size() && t.grid < 0; ++gi)
            if (formwalk::keepsTyped(*form, *grids[gi]))
                for (const formwalk::Cell& c : formwalk::cellOfEveryKind(*form, *grids[gi]))
                    if (t.grid < 0 && grids[gi]->isNumberCell(c.first, c.second))
                        t.grid = gi, t.cell = c;
        QLineEdit* box = nullptr;
        if (t.grid < 0)
            for (QLineEdit* b : form->findChildren<QLineEdit*>())
                if (!box && formwalk::typableBox(*form, *b) && !qobject_cast<input::DateBox*>(b) &&
                    !qobject_cast<input::TimeBox*>(b) && !formwalk::keysOf(*b).objectName().isEmpty())
                    box = b;
        if (t.grid < 0 && !box) {
            untyped.push_back(key);
            continue;
        }
        t.before = programtest::sheetRows(dataFile, t.sysId, false);
        window->activateWindow();
        if (t.grid >= 0) {
            grid::Spread& g = *grids[t.grid];
            // A number of this sheet's own, inside what the cell takes.
            const entry::Rule rule = g.entryRule(t.cell.first, t.cell.second);
            t.number = 10 + n;
            if (rule.kind == entry::Kind::Number && !(rule.min <= t.number && t.number <= rule.max))
                t.number = std::clamp(double(1 + n % 9), rule.min, rule.max);
            ASSERT_TRUE(cellways::clickCell(g, t.cell.first, t.cell.second)) << key;
            cellways::typeAtFocus(QString::number(t.number));
            EXPECT_TRUE(g.EditMode()) << key << ": the cell takes the keys";
            cellways::keyAtFocus(Qt::Key_Tab);
        } else {
            QWidget& keys = formwalk::keysOf(*box);
            t.box = keys.objectName();
            ASSERT_TRUE(cellways::clickAt(*box)) << key << " " << t.box.toStdString();
            // The click leaves the caret in the box: typed over whole.
            box->selectAll();
            // A day of this sheet's own: a text for a box of text, a date
            // for a box the form reads as a date (the documents' 提出日).
            t.day = QDate(2026, 1, 1).addDays(n);
            cellways::typeAtFocus(t.day.toString(QStringLiteral("yyyy/MM/dd")));
            cellways::keyAtFocus(Qt::Key_Tab);
        }
        QApplication::processEvents();
        typed.push_back(t);
    }
    // The sheets that take nothing typed, and why; any other is a sheet the
    // table passed over.
    const std::map<std::string, std::string> takeNothingTyped = {
        {"A000", "the list of the job's papers takes ticks, nothing typed"},
        {"B050", "the posted system-diagram sheet takes two picture files, nothing typed"},
    };
    std::cout << typed.size() << " sheets typed after the restore; nowhere to type on:";
    for (const std::string& key : untyped) {
        const auto why = takeNothingTyped.find(key);
        std::cout << " " << key << " (" << (why == takeNothingTyped.end() ? "NOT LISTED" : why->second) << ")";
        EXPECT_NE(why, takeNothingTyped.end()) << key << ": a sheet with nothing to type on, not in the list";
    }
    std::cout << "\n";
    prompter.clear();
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>(QStringLiteral("mnuFileClose"))));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Mod_Main::gConName.empty())
        << "the job closes; asked: " << (prompter.last() ? prompter.last()->text : std::string());
    // Each sheet's value, in a row of that sheet's that the typing changed.
    for (const Typed& t : typed) {
        bool stored = false;
        std::string changed;
        const std::string day = t.day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::string slashed = t.day.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
        for (const std::string& line : programtest::sheetRows(dataFile, t.sysId, false))
            if (!t.before.count(line)) {
                changed += "\n  " + line;
                stored = stored || (t.grid >= 0 ? formwalk::rowShows(line, t.number)
                                                 : line.find(day) != std::string::npos ||
                                                       line.find(slashed) != std::string::npos);
            }
        EXPECT_TRUE(stored) << t.key << " " << (t.grid >= 0 ? "grid" : t.box.toStdString()) << ": the typed "
                            << (t.grid >= 0 ? std::to_string(t.number) : slashed)
                            << " is in none of the sheet's changed rows:" << changed;
    }
    programtest::openJobByMenu(*window, project.c_str(), conName.c_str());
    ASSERT_EQ(Mod_Main::gConName, conName) << "the job opens again";
    for (const Typed& t : typed) {
        clickNode(t.key);
        QWidget* form = shownForm();
        ASSERT_NE(form, nullptr) << t.key;
        QString shown;
        if (t.grid >= 0) {
            const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
            ASSERT_LT(t.grid, grids.size()) << t.key;
            shown = grids[t.grid]->cellText(t.cell.first, t.cell.second);
        } else {
            QWidget* keys = form->findChild<QWidget*>(t.box);
            ASSERT_NE(keys, nullptr) << t.key << " " << t.box.toStdString();
            auto* line = qobject_cast<QLineEdit*>(keys);
            if (auto* combo = qobject_cast<QComboBox*>(keys))
                line = combo->lineEdit();
            ASSERT_NE(line, nullptr) << t.key << " " << t.box.toStdString();
            shown = line->text();
        }
        if (t.grid >= 0)
            EXPECT_EQ(formwalk::shownNumber(shown), std::optional<double>(t.number))
                << t.key << " grid: shows \"" << shown.toStdString() << "\" when opened again";
        else
            EXPECT_TRUE(shown == t.day.toString(QStringLiteral("yyyy/MM/dd")) ||
                        shown == QStringLiteral("令和8年%1月%2日")
                                     .arg(t.day.month(), 2, 10, QLatin1Char('0'))
                                     .arg(t.day.day(), 2, 10, QLatin1Char('0')))
                << t.key << " " << t.box.toStdString() << ": shows \"" << shown.toStdString()
                << "\" when opened again";
    }
    expectNoFailure();
}

} // namespace

namespace {

// An import refused or failed writes nothing and says so once: once a lock
// on the exchange file (refused as the file loaded, the dialog then
// cancelled) still rebuilt the job's checklist, and a full data disk (the
// walk failing at OK) was followed by a second box for the checklist. The
// job's tables are dumped before and after by a reader of their own.
TEST_F(ExchangeProgram, ARefusedImportWritesNothingAndSaysItOnce)
{
    start("prog");
    makeJob(QStringLiteral("拒否事業"), QStringLiteral("拒否工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    runMenu("mnuFileExport", [&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        child<QPushButton>(d, "cmdOK")->click();
    });
    const fs::path exchangeFile = exchangeFolder / "出来形エクスポート.mdb";
    ASSERT_TRUE(fs::exists(exchangeFile));
    const auto dump = [&] {
        return runTool(QStringLiteral("sqlite3"),
                       {QStringLiteral("-readonly"), QString::fromStdString(dataFile.string()),
                        QStringLiteral(".dump")});
    };
    const std::string fullData =
        "\r\n原因：ディスクの空き容量が不足しています（" + (prog / "DATA").string() + "）。";
    struct Case
    {
        const char* name;
        bool lockExchangeFile, fillDataDisk;
        std::string told; // the one failure message
        bool fullAsTheFileLoads = false;
    } cases[] = {
        {"exchange file locked", true, false, "ほかのプログラムがこのファイルを使用中のため読み込めません。"},
        // The file is sound: the data folder has no room for its working
        // copy (once told as a file that cannot be read).
        {"data disk full as the file loads", false, false,
         "ファイルを読み込むための作業ファイルを作成できません。" + fullData, true},
        // Last: the failed import keeps its dialog for the next opening.
        {"data disk full", false, true, "インポートに失敗しました。\r\nファイルを読み込むための作業ファイルを作成できません。" + fullData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = dump();
        ASSERT_NE(before.find("INSERT INTO"), std::string::npos);
        prompter.clear();
        {
            std::optional<filefaults::ForeignLock> lock;
            if (c.lockExchangeFile)
                lock.emplace(exchangeFile);
            runMenu("mnuFileImport", [&](QDialog& d) {
                if (d.objectName() == "frmMessege") { // overwrite the job's own A010
                    child<QPushButton>(d, "cmdAllWrite")->click();
                    return;
                }
                ASSERT_EQ(d.objectName(), "frmFileImport");
                if (c.fullAsTheFileLoads)
                    ado::setFullDisk((prog / "DATA").string());
                typeFolder(d, exchangeFolder);
                if (c.lockExchangeFile || c.fullAsTheFileLoads) {
                    d.reject(); // the user gives up after the refusal
                    return;
                }
                tick(d, {"A010"});
                ado::setFullDisk((prog / "DATA").string());
                child<QPushButton>(d, "cmdOK")->click();
                EXPECT_FALSE(d.isVisible()) << "the dialog is gone after the walk";
            });
            ado::setFullDisk({});
        }
        std::vector<std::string> failed;
        for (const auto& q : prompter.questions())
            if (Mod_DBIO::gfReportsFailure(q.text))
                failed.push_back(q.text);
        ASSERT_EQ(failed.size(), 1u) << (failed.size() > 1 ? failed[1] : std::string());
        EXPECT_NE(failed[0].find(c.told), std::string::npos) << failed[0];
        EXPECT_EQ(dump(), before) << "the data file is as before the import";
    }
}

// A whole restore, an import and a master update that the full data disk
// stops: each is told once, as a failure (the warning icon), with the disk
// as its cause, and in words: the whole restore once said
// "バックアップデータ回復に失敗しました。:2" under the information icon, the
// import and the master update showed no icon.
// The questions that name no title of their own (the backup's question
// before it closes the open job, its word when declined) carry the
// program's title, the main window's caption; they said "velkan".
TEST_F(ExchangeProgram, TheBackupsQuestionCarriesTheProgramsTitle)
{
    start("prog");
    makeJob(QStringLiteral("題名事業"), QStringLiteral("題名工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    const std::size_t before = prompter.questions().size();
    prompter.answer(forms::vbNo);
    runMenu("mnuToolBackup", [&](QDialog& d) {
        ADD_FAILURE() << "declined, yet " << d.objectName().toStdString() << " opened";
        d.close();
    });
    const auto& q = prompter.questions();
    ASSERT_EQ(q.size(), before + 2);
    EXPECT_NE(q[before].text.find("バックアップ作成の為、現在使用中のデータを閉じます。"), std::string::npos)
        << q[before].text;
    EXPECT_NE(q[before + 1].text.find("バックアップを中断します。"), std::string::npos) << q[before + 1].text;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("公共工事ベルカン"));
    for (std::size_t i = before; i < q.size(); ++i)
        EXPECT_EQ(q[i].title, window->windowTitle().toStdString()) << q[i].text;
    EXPECT_EQ(Mod_Main::gConName, "題名工事") << "declined: the job stays open";
}

TEST_F(ExchangeProgram, AFullDiskStopsTheRestoreImportAndMasterUpdateWithAWarningInWords)
{
    start("prog");
    makeJob(QStringLiteral("警告事業"), QStringLiteral("警告工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    runMenu("mnuFileExport", [&](QDialog& d) {
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        child<QPushButton>(d, "cmdOK")->click();
    });
    const fs::path whole = home / "全体";
    fs::create_directories(whole);
    prompter.answer(forms::vbYes); // the open job is closed for the backup
    runFolderDialog("mnuToolBackup", "frmBackup", whole);
    ASSERT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    programtest::openJobByMenu(*window, "警告事業", "警告工事");
    ASSERT_EQ(Mod_Main::gConName, "警告工事");
    const fs::path masters = home / "マスター";
    fs::create_directories(masters);
    fs::copy_file(prog / "DATA" / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", masters / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb");

    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* told;
    } cases[] = {
        {"import",
         [&] {
             runMenu("mnuFileImport", [&](QDialog& d) {
                 if (d.objectName() == "frmMessege") {
                     child<QPushButton>(d, "cmdAllWrite")->click();
                     return;
                 }
                 typeFolder(d, exchangeFolder);
                 tick(d, {"A010"});
                 ado::setFullDisk((prog / "DATA").string());
                 child<QPushButton>(d, "cmdOK")->click();
             });
         },
         "インポートに失敗しました。"},
        {"master update",
         [&] {
             prompter.answer(forms::vbYes);
             runMenu("mnuToolMaster", [&](QDialog& d) {
                 typeFolder(d, masters);
                 ado::setFullDisk((prog / "DATA").string());
                 child<QPushButton>(d, "cmdOK")->click();
             });
         },
         "マスターデータ更新に失敗しました。"},
        {"whole restore",
         [&] {
             prompter.answer(forms::vbYes); // the open job is closed first
             prompter.answer(forms::vbYes); // the current data are replaced
             runMenu("mnuToolRicovery", [&](QDialog& d) {
                 typeFolder(d, whole);
                 ado::setFullDisk((prog / "DATA").string());
                 child<QPushButton>(d, "cmdOK")->click();
             });
         },
         "バックアップデータ回復に失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        c.run();
        ado::setFullDisk({});
        std::vector<forms::ScriptedPrompter::Question> failed;
        for (const auto& q : prompter.questions())
            if (Mod_DBIO::gfReportsFailure(q.text))
                failed.push_back(q);
        ASSERT_EQ(failed.size(), 1u) << (failed.size() > 1 ? failed[1].text : std::string());
        const auto& f = failed.front();
        EXPECT_EQ(f.text.find(c.told), 0u) << f.text;
        EXPECT_NE(f.text.find("原因：ディスクの空き容量が不足しています"), std::string::npos) << f.text;
        EXPECT_EQ(f.style & 0x70, forms::vbExclamation) << f.text;
        EXPECT_EQ(f.text.find(":"), std::string::npos) << "no bare status: " << f.text;
        EXPECT_EQ(f.text.find("ErrNo"), std::string::npos) << f.text;
    }
}

// The import dialog during its walk: hidden, so the progress window's text
// is not covered (the dialog once stayed on top of it).
TEST_F(ExchangeProgram, TheImportDialogHidesWhileItsWalkRuns)
{
    start("prog");
    makeJob(QStringLiteral("隠れ事業"), QStringLiteral("隠れ工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    runMenu("mnuFileExport", [&](QDialog& d) {
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        child<QPushButton>(d, "cmdOK")->click();
    });
    std::vector<bool> shownDuringWalk;
    runMenu("mnuFileImport", [&](QDialog& d) {
        if (d.objectName() == "frmMessege") {
            child<QPushButton>(d, "cmdAllWrite")->click();
            return;
        }
        ASSERT_EQ(d.objectName(), "frmFileImport");
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        QDialog* import = &d;
        // Each step of the progress window lets events run: a timer looks
        // at the dialog meanwhile.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { shownDuringWalk.push_back(import->isVisible()); });
        probe.start(0);
        child<QPushButton>(d, "cmdOK")->click();
        probe.stop();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    ASSERT_FALSE(shownDuringWalk.empty()) << "no step let events run";
    for (bool shown : shownDuringWalk)
        EXPECT_FALSE(shown);
}

// The export dialog during its walk: hidden as the import's is (it once
// stayed shown over the progress window), and closed after it.
TEST_F(ExchangeProgram, TheExportDialogHidesWhileItsWalkRuns)
{
    start("prog");
    makeJob(QStringLiteral("隠出事業"), QStringLiteral("隠出工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    std::vector<bool> shownDuringWalk;
    runMenu("mnuFileExport", [&](QDialog& d) {
        ASSERT_EQ(d.objectName(), "frmFileExport");
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        QDialog* exportDialog = &d;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { shownDuringWalk.push_back(exportDialog->isVisible()); });
        probe.start(0);
        child<QPushButton>(d, "cmdOK")->click();
        probe.stop();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_TRUE(fs::exists(exchangeFolder / "出来形エクスポート.mdb"));
    ASSERT_FALSE(shownDuringWalk.empty()) << "no step let events run";
    for (bool shown : shownDuringWalk)
        EXPECT_FALSE(shown);
}

// A folder whose file was refused, typed again unchanged and left, is tried
// again: once the lock is gone its sheets are listed.
TEST_F(ExchangeProgram, ARefusedImportFolderTypedAgainIsTriedAgain)
{
    start("prog");
    makeJob(QStringLiteral("再試行事業"), QStringLiteral("再試行工事"),
            [](const std::string& key) { return key.substr(0, 4) == "A010"; });
    runMenu("mnuFileExport", [&](QDialog& d) {
        typeFolder(d, exchangeFolder);
        tick(d, {"A010"});
        child<QPushButton>(d, "cmdOK")->click();
    });
    const fs::path exchangeFile = exchangeFolder / "出来形エクスポート.mdb";
    prompter.clear();
    runMenu("mnuFileImport", [&](QDialog& d) {
        auto* path = child<QLineEdit>(d, "txtPath");
        auto& tree = *child<shell::TreeView>(d, "treBase");
        {
            filefaults::ForeignLock lock(exchangeFile);
            typeFolder(d, exchangeFolder);
            EXPECT_EQ(tree.count(), 0);
            ASSERT_EQ(prompter.questions().size(), 1u);
        }
        // The same text typed over itself, as the user does, and left.
        path->setFocus();
        path->selectAll();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromStdString(exchangeFolder.string()));
        QApplication::sendEvent(path, &typed);
        EXPECT_EQ(path->text().toStdString(), exchangeFolder.string());
        emit path->editingFinished();
        EXPECT_GT(tree.count(), 0) << "tried again";
        EXPECT_EQ(prompter.questions().size(), 1u) << "nothing more said";
        d.reject();
    });
}


// Whether the form on screen shows `value` in a box or a grid cell: a
// number by its value (the grid adds decimals), a text as it stands.
bool formShows(QWidget& form, const std::string& value)
{
    bool isNumber = false;
    const double number = QString::fromStdString(value).toDouble(&isNumber);
    const auto matches = [&](const QString& shown) {
        return isNumber ? formwalk::shownNumber(shown) == std::optional<double>(number)
                        : shown.trimmed() == QString::fromStdString(value);
    };
    for (QLineEdit* box : form.findChildren<QLineEdit*>())
        if (matches(box->text()))
            return true;
    for (grid::Spread* g : form.findChildren<grid::Spread*>())
        for (long row = 1; row <= g->MaxRows(); ++row)
            for (long col = 1; col <= g->MaxCols(); ++col)
                if (matches(g->cellText(col, row)))
                    return true;
    return false;
}

// A sheet on screen while an import ("全て上書き") or a restore (whole, or
// of the job) replaces its rows: once the user leaves it by a click on
// another node, the data file holds what came in, and the sheet shows it
// when opened again. The form once kept the values from before the import
// and wrote them back over the imported ones when left (A390's lines,
// B140's 発注者名, 監督員 and 下請 会社名).
TEST_F(ExchangeProgram, ASheetOnScreenDuringAnImportOrRestoreKeepsWhatCameIn)
{
    struct Value
    {
        const char* table;
        const char* column;
        const char* where; // besides the sheet's 管理番号
        const char* before;
        const char* cameIn; // SQL literals
    };
    struct Sheet
    {
        const char* code;
        long type, branch; // 様式番号 and 様式枝番号 of its tree row
        std::vector<Value> values;
    };
    const std::vector<Sheet> sheets = {
        {"A390", 39, 1,
         {{"T路床工_BODY", "設計値1", "様式枝番号 = 1 AND ページ番号 = 1 AND カウンタ = 7", "12.345", "31.25"},
          {"T路床工_BODY", "実測値1", "様式枝番号 = 1 AND ページ番号 = 1 AND カウンタ = 7", "12.456", "31.275"},
          {"T路床工_HEAD", "測定者", "様式枝番号 = 1", "'路床旧'", "'路床新'"}}},
        {"B140", 54, 0,
         {{"TK施工体系図_HEAD", "発注者名", "1 = 1", "'旧発注者'", "'新発注者'"},
          {"TK施工体系図_HEAD", "監督員", "1 = 1", "'旧監督員'", "'新監督員'"},
          {"TK施工体系図_BODY1", "会社名", "カウンタ = 1", "'旧下請会社'", "'新下請会社'"}}},
        {"A010", 1, 0, {{"T総括表_HEAD", "内容", "1 = 1", "'総括旧'", "'総括新'"}}},
        {"A020", 2, 0,
         {{"T路盤工_砂利_BODY", "縦断計画高", "ページ番号 = 1 AND カウンタ = 3", "10.55", "20.75"},
          {"T路盤工_砂利_HEAD", "測定者", "1 = 1", "'砂利旧'", "'砂利新'"}}},
    };
    start("prog");
    const std::string project = "画面事業", conName = "画面工事";
    makeJob(QString::fromStdString(project), QString::fromStdString(conName), [](const std::string& key) {
        const std::string code = key.substr(0, 4);
        return code == "A010" || code == "A020" || code == "A390" || code == "B140";
    });
    const auto keyOf = [&](const Sheet& s) {
        return job("SELECT RTRIM(TREE_KEY) FROM Tレポートツリー WHERE 様式番号 = " + std::to_string(s.type) +
                   " AND 様式枝番号 = " + std::to_string(s.branch) +
                   " AND 工事番号 = " + std::to_string(Mod_Main::gConRecNo));
    };
    const auto sqlText = [](const char* literal) {
        std::string v = literal;
        return v.front() == '\'' ? v.substr(1, v.size() - 2) : v;
    };
    // Every value of every sheet set to `cameIn` or `before`, with no form
    // of those sheets on screen.
    const auto setAll = [&](bool cameIn) {
        for (const Sheet& s : sheets)
            for (const Value& v : s.values)
                ASSERT_EQ(Mod_DBIO::gfExecuteSQL(std::string("UPDATE ") + v.table + " SET " + v.column + " = " +
                                                     (cameIn ? v.cameIn : v.before) + " WHERE 管理番号 = " +
                                                     nodeOf(keyOf(s)) + " AND " + v.where,
                                                 Mod_DBIO::gAdoCon),
                          0)
                    << v.table << "." << v.column;
    };
    std::vector<std::string> keys;
    for (const Sheet& s : sheets) {
        keys.push_back(keyOf(s));
        ASSERT_FALSE(keys.back().empty()) << s.code << ": the wizard made no sheet";
    }
    clickNode("A000");
    setAll(true);
    runMenu("mnuFileExport", [&](QDialog& d) {
        typeFolder(d, exchangeFolder);
        tick(d, keys);
        child<QPushButton>(d, "cmdOK")->click();
    });
    const fs::path whole = home / "全体", backups = home / "工事";
    fs::create_directories(whole);
    fs::create_directories(backups);
    prompter.answer(forms::vbYes); // the open job is closed for the backup
    runFolderDialog("mnuToolBackup", "frmBackup", whole);
    programtest::openJobByMenu(*window, project.c_str(), conName.c_str());
    prompter.answer(forms::vbYes);
    runMenu("mnuToolSelectBackup", [&](QDialog& d) { chooseJob(d, backups, project, conName); });
    programtest::openJobByMenu(*window, project.c_str(), conName.c_str());
    ASSERT_EQ(Mod_Main::gConName, conName);
    expectNoFailure();

    struct Way
    {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Way> ways = {
        {"import, 全て上書き", [&] { importThroughMenu(keys, "cmdAllWrite"); }},
        {"whole restore",
         [&] {
             prompter.answer(forms::vbYes); // close the open job
             prompter.answer(forms::vbYes); // replace the current data
             runFolderDialog("mnuToolRicovery", "frmBackKaifuku", whole);
         }},
        {"job restore",
         [&] {
             prompter.answer(forms::vbYes); // close the open job
             prompter.answer(forms::vbYes); // replace the job
             runMenu("mnuToolSelectRicovery", [&](QDialog& d) { chooseJob(d, backups, project, conName); });
         }},
    };
    for (const Way& way : ways)
        for (const Sheet& s : sheets) {
            SCOPED_TRACE(std::string(way.name) + ", " + s.code + " on screen");
            clickNode("A000");
            setAll(false);
            const std::string key = keyOf(s);
            clickNode(key);
            ASSERT_NE(shownForm(), nullptr);
            for (const Value& v : s.values)
                ASSERT_TRUE(formShows(*shownForm(), sqlText(v.before))) << v.column << " before";
            prompter.clear();
            way.run();
            expectNoFailure();
            if (Mod_Main::gConName.empty()) {
                // A restore closed the job: opened again, the user finds the sheet.
                programtest::openJobByMenu(*window, project.c_str(), conName.c_str());
                ASSERT_EQ(Mod_Main::gConName, conName);
                clickNode(key);
            }
            ASSERT_NE(shownForm(), nullptr) << "the sheet is on screen";
            for (const Value& v : s.values)
                EXPECT_TRUE(formShows(*shownForm(), sqlText(v.cameIn)))
                    << v.column << ": the screen shows " << v.cameIn << " as it came in";
            // Left by a click on another node.
            clickNode("A000");
            for (const Value& v : s.values)
                EXPECT_EQ(job(std::string("SELECT ") + v.column + " FROM " + v.table + " WHERE 管理番号 = " +
                              nodeOf(key) + " AND " + v.where),
                          sqlText(v.cameIn))
                    << v.table << "." << v.column << " in the data file after the sheet was left";
            clickNode(key);
            ASSERT_NE(shownForm(), nullptr);
            for (const Value& v : s.values)
                EXPECT_TRUE(formShows(*shownForm(), sqlText(v.cameIn)))
                    << v.column << ": shows " << v.cameIn << " when opened again";
        }
}

} // namespace
