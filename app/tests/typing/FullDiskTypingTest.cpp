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
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/GridKeys.h"

#include <QApplication>
#include <cstdlib>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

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
