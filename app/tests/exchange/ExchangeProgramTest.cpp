// Sheets carried between two installations in the running program: a job
// made through the wizard in one program folder, three of its sheets
// exported through the main window's menu, the program started again on a
// second program folder, and the sheets imported there into another job,
// twice ("全て上書き" the second time). All offscreen, every dialog driven
// by its control names; what the user then sees in the main window is
// checked, and the files with sqlite3 and python3-ezdxf.

#include "../ProgramDriver.h"
#include "exchange/tests/ExchangeFixture.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/ExchangeDialogs.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using exchangetest::blobOf;
using exchangetest::bytesOf;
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
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (d.objectName() == "frmMessege") {
                ++asked;
                child<QPushButton>(d, answer)->click();
                return;
            }
            ASSERT_EQ(d.objectName(), "frmFileImport");
            auto* path = child<QLineEdit>(d, "txtPath");
            path->setText(QString::fromStdString(exchangeFolder.string()));
            emit path->editingFinished();
            tick(d, keys);
            child<QPushButton>(d, "cmdOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        window->findChild<QAction*>("mnuFileImport")->trigger();
        QApplication::processEvents();
        return asked;
    }

    std::string job(const std::string& sql) const { return query(dataFile, sql); }
    std::string nodeOf(const std::string& key) const
    {
        return job("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " +
                   std::to_string(Mod_Main::gConRecNo) + " AND TREE_KEY = '" + key + "'");
    }

    void clickNode(const std::string& key) { programtest::clickNode(*window, key); }
    QWidget* shownForm() const { return programtest::shownForm(*window); }

    fs::path home, prog, exchangeFolder, dataFile;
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
    const std::string sketchFile = (home / "sketch.dxf").string();
    ASSERT_EQ(
        runTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import ezdxf, sys\nd = ezdxf.new('R2000')\nm = d.modelspace()\n"
                                "m.add_line((0, 0), (40, 10))\nm.add_circle((20, 5), 3)\n"
                                "d.saveas(sys.argv[1])\n"),
                 QString::fromStdString(sketchFile)}),
        "");
    const std::string sketch = bytesOf(sketchFile);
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
        window->findChild<QAction*>("mnuFileExport")->trigger();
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

} // namespace
