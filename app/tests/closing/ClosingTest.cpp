// Closing the running program, the job or the shown sheet while a cell is
// still being typed in: every way first ends the edit as leaving the cell
// does, so the value is in the data file afterwards, or the check's message
// shows and the close stops. Offscreen, in the program folder the build lays
// out, with a number grid (A020) and a text grid (B140, stored on closing),
// and by the job's close on every form.

#include "forms/testing/MenuClicks.h"
#include "../FormWalk.h"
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
#include <QCloseEvent>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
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
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("県道事業"), QStringLiteral("閉じ方の工事"),
            [this](const std::string& key) { return wanted(key); }, chosen);
        ASSERT_EQ(Mod_Main::gConName, "閉じ方の工事");
        entRecNo = Mod_Main::gEntRecNo;
        conRecNo = Mod_Main::gConRecNo;
        for (const std::string& key : chosen)
            sysIds[key] = query("SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " +
                                std::to_string(conRecNo) + " AND TREE_KEY = '" + key + "'");
    }
    // The sheets of the job the test makes.
    virtual bool wanted(const std::string& key) const
    {
        const std::string code = key.substr(0, 4);
        return code == "A020" || code == "B140";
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
            programtest::openJobByMenu(*window, "県道事業", "閉じ方の工事");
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
    std::set<std::string> chosen;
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
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *w.menuBar(), w.findChild<QAction*>(QString::fromLatin1(item))));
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
            ASSERT_FALSE(sysIds[cell.sheet].empty());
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

// A window whose close deletes another window: the main window's close went
// on to the deleted window through its list of windows, where the memory
// could already hold a window made since (or nothing: the program crashed
// on its way out). Here each of two windows, closing, deletes the other and
// a new window takes its memory, as the allocator may do: the close box
// must end the program without touching that new window.
TEST_F(Closing, AWindowDeletedByAnotherWindowsCloseIsNotClosedAgain)
{
    // Shown when the other one's memory is taken; counts the closes it meets.
    struct Newcomer : QWidget
    {
        int* closes = nullptr;
        void closeEvent(QCloseEvent* e) override
        {
            ++*closes;
            QWidget::closeEvent(e);
        }
    };
    struct Owner : QWidget
    {
        Owner* other = nullptr;
        Newcomer** newcomer = nullptr;
        int* closes = nullptr;
        void closeEvent(QCloseEvent* e) override
        {
            if (other && !*newcomer) {
                void* memory = other;
                other->other = nullptr;
                other->~Owner();
                auto* n = new (memory) Newcomer;
                n->closes = closes;
                n->show();
                *newcomer = n;
            }
            QWidget::closeEvent(e);
        }
    };
    static_assert(sizeof(Newcomer) <= sizeof(Owner));
    alignas(Owner) unsigned char memory[2][sizeof(Owner)];
    Newcomer* newcomer = nullptr;
    int closes = 0;
    Owner* owners[2] = {new (memory[0]) Owner, new (memory[1]) Owner};
    for (int i = 0; i < 2; ++i) {
        owners[i]->other = owners[1 - i];
        owners[i]->newcomer = &newcomer;
        owners[i]->closes = &closes;
        owners[i]->resize(200, 100);
        owners[i]->show();
    }
    programtest::clickNode(*window, "A020");
    QApplication::processEvents();
    prompter.clear();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the program ended";
    ASSERT_NE(newcomer, nullptr) << "a window's close deleted the other";
    EXPECT_EQ(closes, 0) << "the window made in the deleted one's memory was closed";
    // The survivor is the owner whose memory the newcomer does not hold.
    for (int i = 0; i < 2; ++i)
        if (static_cast<void*>(memory[i]) == static_cast<void*>(newcomer))
            newcomer->~Newcomer();
        else
            owners[i]->~Owner();
}

// Every form of a job with every sheet, closed with the first cell the
// typing walk types into still in edit: the value is among the sheet's rows
// of the data file, and the form shows it when the job is opened again.
// The job's close releases the form as the exit menu does (each way is
// proven on two forms above); a close and reopen per form keeps the table
// within half a minute, where a restart per form takes minutes.
class ClosingEveryForm : public Closing
{
protected:
    bool wanted(const std::string&) const override { return true; }
};

TEST_F(ClosingEveryForm, ClosingTheJobStoresTheCellBeingTypedOnEveryForm)
{
    std::set<std::string> sheets = chosen;
    sheets.insert("A000");
    int closed = 0;
    for (const std::string& key : sheets) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        if (!form->isEnabled())
            continue;
        // The first grid the walk types into whose values the form keeps.
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        int index = -1;
        formwalk::Cell cell;
        for (int gi = 0; gi < grids.size() && index < 0; ++gi)
            if (const auto start = formwalk::startCell(*form, *grids[gi]);
                start && formwalk::keepsTyped(*form, *grids[gi]))
                index = gi, cell = *start;
        if (index < 0)
            continue;
        const std::string where = key + " grid " + grids[index]->objectName().toStdString() +
                                  " #" + std::to_string(index) + " cell (" +
                                  std::to_string(cell.first) + "," +
                                  std::to_string(cell.second) + ")";
        ASSERT_FALSE(sysIds[key].empty()) << where;
        grid::Spread& g = *grids[index];
        const std::set<std::string> before = programtest::sheetRows(dataFile, sysIds[key], true);
        window->activateWindow();
        g.setFocus();
        g.SetActiveCell(cell.first, cell.second);
        sheettest::typeKeys(g, QStringLiteral("4"));
        ASSERT_TRUE(g.EditMode()) << where << ": the cell is still being typed in";
        prompter.clear();
        trigger(*window, "mnuFileClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(Mod_Main::gConRecNo, conRecNo) << where << ": the job is closed";
        ASSERT_EQ(programtest::shownForm(*window), nullptr) << where << ": the form is gone";
        ++closed;
        bool stored = false;
        std::string changed;
        for (const std::string& line : programtest::sheetRows(dataFile, sysIds[key], true))
            if (!before.count(line)) {
                changed += "\n  " + line;
                stored = stored || formwalk::rowShows(line, 4);
            }
        EXPECT_TRUE(stored) << where << ": the typed 4 is in the data file; rows changed:"
                            << changed;
        ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
        programtest::clickNode(*window, key);
        form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        const QList<grid::Spread*> again = form->findChildren<grid::Spread*>();
        ASSERT_LT(index, again.size()) << where;
        const QString shown = again[index]->cellText(cell.first, cell.second);
        EXPECT_EQ(formwalk::shownNumber(shown), std::optional<double>(4))
            << where << ": shows \"" << shown.toStdString() << "\" when opened again";
    }
    EXPECT_GT(closed, 50) << "the forms of every sheet are closed";
}

} // namespace
