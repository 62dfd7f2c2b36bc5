// Closing the running program, the job or the shown sheet while a cell is
// still being typed in: every way first ends the edit as leaving the cell
// does, so the value is in the data file afterwards, or the check's message
// shows and the close stops. Offscreen, in the program folder the build lays
// out, with a number grid (A020) and a text grid (B140, stored on closing).

#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/family/testing/GridKeys.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class Closing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-closing");
        prog = home / "prog";
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(prog / "config").string(), (prog / "system").string()});
        dataFile = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
        ASSERT_NO_FATAL_FAILURE(start());
        std::set<std::string> chosen;
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("県道事業"), QStringLiteral("閉じ方の工事"),
            [](const std::string& key) {
                const std::string code = key.substr(0, 4);
                return code == "A020" || code == "B140";
            },
            chosen);
        ASSERT_EQ(Mod_Main::gConName, "閉じ方の工事");
        entRecNo = Mod_Main::gEntRecNo;
        conRecNo = Mod_Main::gConRecNo;
        for (const char* code : {"A020", "B140"})
            sysIds[code] = query("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " +
                                 std::to_string(conRecNo) + " AND TREE_KEY = '" + code + "'");
        ASSERT_FALSE(sysIds["A020"].empty());
        ASSERT_FALSE(sysIds["B140"].empty());
    }
    void TearDown() override
    {
        stop();
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        fs::remove_all(home);
    }

    void start()
    {
        ASSERT_NO_FATAL_FAILURE(
            programtest::startProgram(prog, window, exchange::installExchangeDialogs));
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    void stop()
    {
        programtest::closeProgram(window, prompter);
        shell::setExchangeDialogs(nullptr);
        QApplication::processEvents();
    }
    // The program running with the job open: started again when it ended
    // (on the job, as the last job of a close), the job opened through the
    // File menu when it was closed.
    void runningWithTheJob()
    {
        if (!window || !window->isVisible()) {
            stop();
            settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", std::to_string(entRecNo));
            settings::SaveSetting("velkan", "Settings", "ConstructionRecNo",
                                  std::to_string(conRecNo));
            ASSERT_NO_FATAL_FAILURE(start());
        } else if (Mod_Main::gConRecNo != conRecNo) {
            shell::ModalDriverScope driver([](QDialog& d) {
                if (d.objectName() == QLatin1String("frmFileOpen")) {
                    for (auto [list, text] : {std::pair{"lstJigyou", "県道事業"},
                                              std::pair{"lstKouji", "閉じ方の工事"}}) {
                        auto* l = programtest::child<QListWidget>(d, list);
                        const auto items = l->findItems(QString::fromUtf8(text), Qt::MatchExactly);
                        ASSERT_FALSE(items.isEmpty()) << text;
                        l->setCurrentItem(items.first());
                    }
                    programtest::child<QPushButton>(d, "cmdOK")->click();
                }
                if (d.isVisible())
                    d.close();
            });
            window->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
            QApplication::processEvents();
        }
        ASSERT_EQ(Mod_Main::gConRecNo, conRecNo);
    }

    // The first column of the first row, read by another reader of the file.
    std::string query(const std::string& sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), QString::fromStdString(dataFile.string()),
                 QString::fromStdString(sql)});
        p.waitForFinished(60000);
        return p.readAllStandardOutput().trimmed().toStdString();
    }

    // Opens the sheet and types into the cell without ending the edit.
    grid::Spread* typeWithoutEnter(const char* sheet, const char* gridName, long col, long row,
                                   const QString& text)
    {
        programtest::clickNode(*window, sheet);
        QWidget* form = programtest::shownForm(*window);
        if (!form)
            return nullptr;
        auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(gridName));
        if (!g)
            return nullptr;
        g->setFocus();
        g->SetActiveCell(col, row);
        sheettest::typeKeys(*g, text);
        return g;
    }

    fs::path home, prog, dataFile;
    long entRecNo = 0, conRecNo = 0;
    std::map<std::string, std::string> sysIds;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;
};

// A way of closing: what the user does, and whether the program is gone
// afterwards.
struct Way
{
    const char* name;
    std::function<void(frmMain&, forms::ScriptedPrompter&)> close;
    bool endsProgram;
};

void trigger(frmMain& w, const char* item)
{
    // Every dialog the command shows is closed as its close box does.
    shell::ModalDriverScope driver([](QDialog& d) { d.close(); });
    w.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
}

const Way kWays[] = {
    {"exit menu", [](frmMain& w, forms::ScriptedPrompter&) { trigger(w, "mnuFileEnd"); }, true},
    {"close box", [](frmMain& w, forms::ScriptedPrompter&) { w.close(); }, true},
    {"job close", [](frmMain& w, forms::ScriptedPrompter&) { trigger(w, "mnuFileClose"); }, false},
    {"job open", [](frmMain& w, forms::ScriptedPrompter&) { trigger(w, "mnuFileOpen"); }, false},
    {"new job", [](frmMain& w, forms::ScriptedPrompter&) { trigger(w, "mnuFileNew"); }, false},
    {"backup",
     [](frmMain& w, forms::ScriptedPrompter& p) {
         p.answer(forms::vbYes); // "…現在使用中のデータを閉じます。よろしいですか？"
         trigger(w, "mnuToolBackup");
     },
     false},
};

// A cell of a grid the user types into, and where its value is stored.
struct Cell
{
    const char* sheet;
    const char* grid;
    long col, row;
    const char* typed;
    const char* table;
    const char* column;
};

const Cell kCells[] = {
    // Station 1's planned centre height: a number cell, stored as it is left.
    {"A020", "sprBody_2", 1, 1, "10.111", "T路盤工_砂利_BODY", "縦断計画高"},
    // The first subcontractor's job name: a text cell, stored as the form closes.
    {"B140", "sprBody_0", 3, 1, "橋梁下部工", "TK施工体系図_BODY1", "工事名"},
};

TEST_F(Closing, EveryWayOfClosingStoresTheCellBeingTyped)
{
    int n = 0;
    for (const Way& way : kWays)
        for (const Cell& cell : kCells) {
            const std::string row = std::string(way.name) + ", " + cell.sheet;
            SCOPED_TRACE(row);
            ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
            // A value of its own per row, so no row passes on an earlier one's.
            const QString typed = QString::fromUtf8(cell.typed).left(5) + QString::number(++n % 10);
            grid::Spread* g = typeWithoutEnter(cell.sheet, cell.grid, cell.col, cell.row, typed);
            ASSERT_NE(g, nullptr);
            ASSERT_TRUE(g->EditMode()) << "the cell is still being typed in";
            prompter.clear();
            way.close(*window, prompter);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(window.isNull() || !window->isVisible(), way.endsProgram);
            for (const auto& q : prompter.questions())
                EXPECT_EQ(q.text.find("保存"), std::string::npos) << q.text;
            // Number cells are compared as numbers with the cell's three decimals.
            const bool number = std::string(cell.sheet) == "A020";
            const std::string value =
                number ? std::string("printf('%.3f', ") + cell.column + ")" : cell.column;
            const std::string stored =
                query("SELECT " + value + " FROM " + cell.table + " WHERE 管理番号 = " +
                      sysIds[cell.sheet] + " AND カウンタ = " +
                      std::to_string(number ? cell.col : cell.row));
            const QString expected = number ? QString::number(typed.toDouble(), 'f', 3) : typed;
            EXPECT_EQ(stored, expected.toStdString());
        }
}

// A value the cell's check refuses (a number wider than its digits, a text
// that is no date) shows the check's message, and the close stops: the
// program, the job and the sheet stay as they were.
TEST_F(Closing, AValueTheCheckRefusesStopsTheClose)
{
    const struct
    {
        const char* sheet;
        const char* grid;
        long col, row;
        const char* typed;
        const char* message;
    } cells[] = {
        {"A020", "sprBody_2", 1, 1, "99999999", "指定桁数を超えた数値が入力されました。"},
        {"B140", "sprBody_0", 9, 1, "abc", "日付入力に誤りがあります。"},
    };
    for (const Way& way : kWays)
        for (const auto& cell : cells) {
            const std::string row = std::string(way.name) + ", " + cell.sheet;
            SCOPED_TRACE(row);
            ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
            grid::Spread* g =
                typeWithoutEnter(cell.sheet, cell.grid, cell.col, cell.row, QString::fromUtf8(cell.typed));
            ASSERT_NE(g, nullptr);
            QWidget* form = programtest::shownForm(*window);
            prompter.clear();
            way.close(*window, prompter);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->isVisible()) << "the program stays";
            EXPECT_EQ(Mod_Main::gConRecNo, conRecNo) << "the job stays open";
            EXPECT_EQ(programtest::shownForm(*window), form) << "the sheet stays shown";
            ASSERT_FALSE(prompter.questions().empty());
            EXPECT_NE(prompter.questions().front().text.find(cell.message), std::string::npos)
                << prompter.questions().front().text;
            EXPECT_EQ(prompter.questions().size(), 1u) << "nothing asked after the check";
        }
}

// A preview the user had closed came back after every ファイル出力; one that
// is open is shown again after it.
TEST_F(Closing, AClosedPreviewStaysClosedAfterFileOutput)
{
    auto openViewers = [] {
        std::vector<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ReportViewer") && w->isVisible())
                shown.push_back(w);
        return shown;
    };
    programtest::clickNode(*window, "A020");
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        trigger(*window, "mnuFilePrintPreview");
        ASSERT_EQ(openViewers().size(), 1u);
        if (closed) {
            openViewers().front()->close();
            QApplication::processEvents();
            ASSERT_TRUE(openViewers().empty());
        }
        trigger(*window, "mnuFileOutput");
        EXPECT_EQ(openViewers().size(), closed ? 0u : 1u);
    }
}

} // namespace
