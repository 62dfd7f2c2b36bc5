// Typing into entry forms while the data folder's disk is full, in the
// running program's folder and main window, offscreen. Forms that write a
// typed cell through the grid bridge and forms whose grids are bound to the
// data directly share one rule: a value the disk refuses is told with its
// cause and stays in its cell, for the user to keep once there is room; the
// next value stored then stores it too, and what every cell shows is what
// the form shows when opened again.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "ado/FullDisk.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "settings/SettingStore.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/GridKeys.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <sqlite3.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class FullDiskTyping : public programtest::ProgramFixture
{
protected:
    FullDiskTyping() : ProgramFixture("velkan-fulldisk") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        savedEnterMode = Mod_Main::gEnterMode;
        Mod_Main::gEnterMode = 5;
    }
    void TearDown() override
    {
        ado::setFullDisk({});
        Mod_Main::gEnterMode = savedEnterMode;
        ProgramFixture::TearDown();
    }

    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QTest::qWaitForWindowActive(window, 2000);
        return programtest::shownForm(*window);
    }

    int savedEnterMode = 5;
};

void typeInto(grid::Spread& g, long c, long r, const QString& text)
{
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(c, r);
    sheettest::typeKeys(g, text);
    sheettest::press(g, Qt::Key_Return);
    QApplication::processEvents();
}

// The messages shown since `from` that report a failure.
std::vector<std::string> failures(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (p.questions()[i].text.find("失敗") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

} // namespace

// Each form's first typable grid: three of its cells, two typed on a full
// disk and one after room is made again.
TEST_F(FullDiskTyping, RefusedValuesStayInTheirCellsAndAreKeptOnceThereIsRoom)
{
    // Grid-bridge forms (A010, A020, A030, A390, A310) and forms whose grids
    // are bound directly (A050, A060, A100, A200, A340).
    const std::vector<std::string> codes = {"A010", "A020", "A030", "A390", "A310",
                                            "A050", "A060", "A100", "A200", "A340"};
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯試験事業"), QStringLiteral("満杯試験工事"),
        [&](const std::string& key) {
            return std::find(codes.begin(), codes.end(), key.substr(0, 4)) != codes.end();
        },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    std::set<std::string> formsTried;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code))
            continue;
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        grid::Spread* grid = nullptr;
        std::optional<formwalk::Cell> start;
        int index = 0;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        for (int i = 0; i < grids.size() && !grid; ++i)
            if ((start = formwalk::startCell(*form, *grids[i])) &&
                formwalk::keepsTyped(*form, *grids[i]))
                grid = grids[i], index = i;
        if (!grid)
            continue;
        formsTried.insert(code);
        grid::Spread& g = *grid;
        const auto [c1, r1] = *start;
        const auto down = formwalk::nextOpen(g, c1, r1, 0, 1);
        const auto right = formwalk::nextOpen(g, c1, r1, 1, 0);
        ASSERT_TRUE(down && right) << key;
        const formwalk::Cell cells[] = {{c1, r1}, *down, *right};
        const std::string where = key + " " + g.objectName().toStdString();

        // A value stored while there is room.
        typeInto(g, c1, r1, QStringLiteral("11"));
        const QString stored = g.cellText(c1, r1);
        ASSERT_EQ(formwalk::shownNumber(stored), 11.0) << where;

        ado::setFullDisk(dataFolder);
        const char* refused[] = {"22", "33"};
        for (int k = 0; k < 2; ++k) {
            const auto [c, r] = cells[k];
            const std::size_t asked = prompter.questions().size();
            typeInto(g, c, r, QString::fromLatin1(refused[k]));
            const auto told = failures(prompter, asked);
            ASSERT_FALSE(told.empty()) << where << ": \"" << refused[k] << "\" refused without a word";
            EXPECT_NE(told.front().find("ディスクの空き容量が不足しています"), std::string::npos)
                << where << ": " << told.front();
            // The value the user typed was once gone after the message.
            EXPECT_EQ(formwalk::shownNumber(g.cellText(c, r)), std::atof(refused[k]))
                << where << ": the refused \"" << refused[k] << "\" is gone from (" << c << ","
                << r << ")";
        }
        ado::setFullDisk({});
        typeInto(g, cells[2].first, cells[2].second, QStringLiteral("44"));
        QStringList shown;
        for (const auto& [c, r] : cells)
            shown << g.cellText(c, r);
        const double kept[] = {22, 33, 44};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(formwalk::shownNumber(shown[k]), kept[k]) << where << ": cell " << k;

        // What the form shows again is what was shown: nothing shown was
        // dropped, nothing refused came back.
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        grid::Spread& again = *form->findChildren<grid::Spread*>().at(index);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(again.cellText(cells[k].first, cells[k].second), shown[k])
                << where << ": cell (" << cells[k].first << "," << cells[k].second << ")";
    }
    std::string tried;
    for (const std::string& c : formsTried)
        tried += c + " ";
    EXPECT_GE(formsTried.size(), 7u) << "forms of both write paths are tried: " << tried;
    for (const char* path : {"A010", "A390", "A050", "A340"})
        EXPECT_TRUE(formsTried.count(path)) << path << " is tried: " << tried;
}

// Every grid of every entry form and document that the user types into: a
// value the full disk refuses is told once, with its cause, however many
// writes the value's change makes (its own cell and the values worked out
// from it). The grid-bridge forms once told each refused write.
TEST_F(FullDiskTyping, EachRefusedValueIsToldOnceOnEveryGridForm)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("一度事業"), QStringLiteral("一度工事"),
        [](const std::string& key) { return key.size() >= 4 && key.substr(0, 4) != "A000"; },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    std::set<std::string> formsTried;
    std::set<std::string> gridsTried;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code))
            continue;
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        bool typed = false;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            const auto start = formwalk::startCell(*form, *g);
            if (!start || !formwalk::keepsTyped(*form, *g))
                continue;
            const std::string where = key + " " + g->objectName().toStdString();
            SCOPED_TRACE(where);
            ado::setFullDisk(dataFolder);
            const std::size_t asked = prompter.questions().size();
            typeInto(*g, start->first, start->second, QStringLiteral("22"));
            ado::setFullDisk({});
            const auto told = failures(prompter, asked);
            // A form that writes only on leaving tells nothing here.
            if (told.empty())
                continue;
            typed = true;
            gridsTried.insert(where);
            EXPECT_EQ(told.size(), 1u) << told.front();
            EXPECT_NE(told.front().find("ディスクの空き容量が不足しています"), std::string::npos)
                << told.front();
        }
        if (typed)
            formsTried.insert(code);
        ASSERT_NE(open("A000"), nullptr);
    }
    std::string tried;
    for (const std::string& c : formsTried)
        tried += c + " ";
    // Both write paths: the grid bridge and the grids bound to the data.
    for (const char* path : {"A010", "A020", "A390", "A050", "A340"})
        EXPECT_TRUE(formsTried.count(path)) << path << " is tried: " << tried;
    EXPECT_GE(formsTried.size(), 15u) << tried;
    std::cout << "forms tried: " << tried << "(" << gridsTried.size() << " grids)\n";
}

namespace {

void triggerItem(frmMain& w, const char* item)
{
    // Every dialog the command shows is closed as its close box does.
    shell::ModalDriverScope driver([](QDialog& d) { d.close(); });
    w.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
}

// A way of leaving the shown sheet; `kept` answers the question on the
// values the disk refused, in its turn among the way's own questions.
struct Leaving
{
    const char* name;
    std::function<void(frmMain&, forms::ScriptedPrompter&, std::optional<int> kept)> leave;
};

void answerKept(forms::ScriptedPrompter& p, std::optional<int> kept)
{
    if (kept)
        p.answer(*kept);
}

const Leaving kLeavings[] = {
    {"another sheet",
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         programtest::clickNode(w, "A000");
     }},
    {"job close",
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileClose");
     }},
    {"backup (F8)",
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         p.answer(forms::vbYes); // "バックアップ作成の為、現在使用中のデータを閉じます。"
         answerKept(p, kept);
         triggerItem(w, "mnuToolBackup");
     }},
    {"program end",
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileEnd");
     }},
};

// What the disk does when the sheet is left, and what the user answers.
enum class Disk { RoomMade, StillFullStay, StillFullLeave };

} // namespace

// A value refused for a full disk and kept in its cell is written at every
// moment the program leaves its sheet; where the disk still refuses it, the
// user is asked once, naming the value and the cause, and may stay: the
// sheet, the job and the program stay as they were and the value is written
// once room is made. Read back from the data file each time.
TEST_F(FullDiskTyping, AKeptValueIsWrittenOrToldOnEveryWayOfLeavingItsSheet)
{
    exchange::installExchangeDialogs();
    // The grid-bridge path (A020); the bound grids keep their values by the
    // same cell mark (the first test), and leaving writes both alike.
    const std::vector<std::string> codes = {"A020"};
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯離脱事業"), QStringLiteral("満杯離脱工事"),
        [&](const std::string& key) {
            return std::find(codes.begin(), codes.end(), key.substr(0, 4)) != codes.end();
        },
        chosen);
    std::map<std::string, std::string> sheets; // code -> key
    for (const std::string& key : chosen)
        sheets.emplace(key.substr(0, 4), key);
    ASSERT_EQ(sheets.size(), codes.size());
    const long entRecNo = Mod_Main::gEntRecNo, conRecNo = Mod_Main::gConRecNo;
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    // Whether the typed cell's column holds the number in the data file, read
    // by a reader of its own.
    std::string where; // "FROM … WHERE …" of the cell, ?1 the value
    const auto holds = [&](double value) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) " + where).c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_double(st, 1, value);
            found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    };
    const std::string dataFolder = (prog / "DATA").string();
    const auto runningWithTheJob = [&] {
        if (!window || !window->isVisible()) {
            programtest::closeProgram(window, prompter);
            settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", std::to_string(entRecNo));
            settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", std::to_string(conRecNo));
            ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
            showWindow();
        } else if (Mod_Main::gConRecNo != conRecNo) {
            programtest::openJobByMenu(*window, "満杯離脱事業", "満杯離脱工事");
        }
        ASSERT_EQ(Mod_Main::gConRecNo, conRecNo);
    };

    int n = 0;
    for (const std::string& code : codes)
        for (const Leaving& way : kLeavings)
            for (const Disk disk : {Disk::RoomMade, Disk::StillFullStay, Disk::StillFullLeave}) {
                const char* diskName = disk == Disk::RoomMade        ? "room made"
                                       : disk == Disk::StillFullStay ? "still full, the user stays"
                                                                     : "still full, the user leaves";
                SCOPED_TRACE(code + ", " + way.name + ", " + diskName);
                ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
                QWidget* form = open(sheets[code]);
                ASSERT_NE(form, nullptr);
                // Station 1's planned centre height (路盤工（砂利道） 計画高).
                grid::Spread* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
                const long c = 1, r = 1;
                ASSERT_NE(g, nullptr);
                where = "FROM T路盤工_砂利_BODY WHERE カウンタ = 1 AND abs(縦断計画高 - ?1) < 1e-9";
                // A value of its own per row, so no row passes on an earlier one's.
                ++n;
                const double value = 60.125 + n;
                ASSERT_FALSE(holds(value)) << where;
                ado::setFullDisk(dataFolder);
                prompter.clear();
                typeInto(*g, c, r, QString::number(value));
                ASSERT_FALSE(failures(prompter, 0).empty()) << "the refusal is told";
                ASSERT_EQ(formwalk::shownNumber(g->cellText(c, r)), value) << "kept in its cell";

                std::optional<int> kept;
                if (disk == Disk::RoomMade)
                    ado::setFullDisk({});
                else
                    kept = disk == Disk::StillFullStay ? forms::vbNo : forms::vbYes;
                const std::size_t asked = prompter.questions().size();
                way.leave(*window, prompter, kept);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                std::vector<std::string> told;
                for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                    if (prompter.questions()[i].text.find("書き込めません") != std::string::npos)
                        told.push_back(prompter.questions()[i].text);
                const bool stillShown =
                    window && window->isVisible() && programtest::shownForm(*window) == form;
                if (disk == Disk::RoomMade) {
                    EXPECT_TRUE(told.empty()) << told.front();
                    EXPECT_FALSE(stillShown) << "the sheet was left";
                    EXPECT_TRUE(holds(value)) << "the kept value is in the data file";
                    continue;
                }
                ASSERT_EQ(told.size(), 1u) << "the user is asked once";
                EXPECT_NE(told[0].find("「" + QString::number(value).toStdString() + "」"), std::string::npos)
                    << told[0];
                EXPECT_NE(told[0].find("原因：ディスクの空き容量が不足しています"), std::string::npos)
                    << told[0];
                EXPECT_NE(told[0].find("失われます"), std::string::npos) << told[0];
                EXPECT_FALSE(holds(value)) << "nothing could be written";
                if (disk == Disk::StillFullLeave) {
                    EXPECT_FALSE(stillShown) << "the sheet was left at the user's word";
                    ado::setFullDisk({});
                    continue;
                }
                // The user stayed: everything as it was, the value still in
                // its cell; once room is made the same way leaves and writes it.
                ASSERT_TRUE(stillShown) << "the sheet stays shown";
                EXPECT_EQ(Mod_Main::gConRecNo, conRecNo) << "the job stays open";
                EXPECT_EQ(formwalk::shownNumber(g->cellText(c, r)), value);
                ado::setFullDisk({});
                way.leave(*window, prompter, std::nullopt);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(holds(value)) << "written once room is made";
            }
    shell::setExchangeDialogs(nullptr);
}
