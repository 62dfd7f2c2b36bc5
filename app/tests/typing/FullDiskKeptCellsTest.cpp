// Typing into the grids of entry forms while the data folder's disk is
// full: a value the disk refuses is told once with its cause and stays in
// its cell, for the user to keep once there is room; the next value stored
// then stores it too, and what every cell shows is what the form shows when
// opened again. Forms that write a typed cell through the grid bridge and
// forms whose grids are bound to the data directly share that one rule.

#include <QInputMethodEvent>
#include "FullDisk.h"

#include "ado/FullDisk.h"
#include "grid/Spread.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>

using namespace fulldisk;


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
// from it). The grid-bridge forms once told each refused write. A form that
// writes only when it is left (the documents) tells it once then: the
// question that names what would be lost, and no failure besides; the user
// stays, and once room is made the sheet is left without a word.
TEST_F(FullDiskTyping, EachRefusedValueIsToldOnceOnEveryGridForm)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("一度事業"), QStringLiteral("一度工事"),
        [](const std::string& key) { return key.size() >= 4 && key.substr(0, 4) != "A000"; },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    std::set<std::string> formsTried, leftTried;
    std::set<std::string> gridsTried;
    int n = 0;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code) || leftTried.count(code))
            continue;
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        SCOPED_TRACE(key);
        bool typed = false;
        std::vector<std::string> unspoken; // values typed that told nothing yet
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!formwalk::keepsTyped(*form, *g))
                continue;
            // Every kind of cell: a line of a grid across (A070's 追加距離
            // under its stations) once lost its refused value while the
            // grid's first cell kept its own.
            std::vector<formwalk::Cell> cells = formwalk::cellOfEveryKind(*form, *g);
            if (cells.empty())
                if (const auto start = firstCell(*form, *g))
                    cells.push_back(*start);
            for (const auto& [col, row] : cells) {
                const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                          std::to_string(col) + "," + std::to_string(row) + ") " +
                                          g->cellText(0, row).simplified().toStdString() + " " +
                                          g->cellText(col, 0).simplified().toStdString();
                SCOPED_TRACE(where);
                ado::setFullDisk(dataFolder);
                const std::size_t asked = prompter.questions().size();
                // Within every cell's bounds (a plus-pile cell holds -20 to 20).
                const QString value = QString::number(1 + ++n % 19);
                typeInto(*g, col, row, value);
                ado::setFullDisk({});
                const auto told = toldFailures(prompter, asked);
                // A form that writes only on leaving tells nothing here.
                if (told.empty()) {
                    if (!g->cellText(col, row).isEmpty())
                        unspoken.push_back(where);
                    continue;
                }
                typed = true;
                gridsTried.insert(where);
                EXPECT_EQ(told.size(), 1u) << told.front() << (told.size() > 1 ? "\n" + told[1] : "");
                EXPECT_NE(told.front().find("ディスクの空き容量が不足しています"), std::string::npos)
                    << told.front();
                // Told, the value stays where it was typed, for the sheet's
                // leaving to write or to name.
                EXPECT_EQ(formwalk::shownNumber(g->cellText(col, row)), value.toDouble())
                    << "the refused \"" << value.toStdString() << "\" is gone: \""
                    << g->cellText(col, row).toStdString() << "\"";
            }
        }
        if (typed)
            formsTried.insert(code);
        // A document stores when it is left: a box and a cell typed on the
        // full disk are told once, as the sheet is left.
        if (!typed && code[0] == 'B') {
            ado::setFullDisk(dataFolder);
            const std::size_t asked = prompter.questions().size();
            // The first box that takes a text as typed, without a word; a
            // date that a date box takes too, as a text box takes any text.
            const auto typeBox = [](QLineEdit& b, const QString& text) {
                QWidget& keys = formwalk::keysOf(b);
                keys.setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                b.selectAll();
                // A text of kana or kanji (a date shown in its era) comes in
                // as the input method commits it, as the user types it.
                bool ascii = true;
                for (QChar c : text)
                    ascii = ascii && c.unicode() < 0x80;
                if (ascii) {
                    QTest::keyClicks(&keys, text);
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(text);
                    QApplication::sendEvent(&keys, &commit);
                }
                QTest::keyClick(&keys, Qt::Key_Tab);
                QApplication::processEvents();
            };
            std::string boxValue;
            for (QLineEdit* b : form->findChildren<QLineEdit*>()) {
                if (!boxValue.empty() || !formwalk::typableBox(*form, *b))
                    continue;
                const QString was = b->text();
                const std::size_t before = prompter.questions().size();
                const std::string value = "2025/03/" + std::to_string(10 + ++n % 18);
                typeBox(*b, QString::fromStdString(value));
                if (prompter.questions().size() == before && b->text().toStdString() == value)
                    boxValue = value;
                else if (b->text() != was)
                    typeBox(*b, was);
            }
            if (boxValue.empty() && unspoken.empty()) {
                ado::setFullDisk({});
                ASSERT_NE(open("A000"), nullptr);
                continue;
            }
            EXPECT_TRUE(toldFailures(prompter, asked).empty()) << "told before the sheet was left";
            std::size_t leaving = prompter.questions().size();
            prompter.answer(forms::vbNo);
            programtest::clickNode(*window, "A000");
            auto told = toldFailures(prompter, leaving);
            ASSERT_EQ(told.size(), 1u) << (told.empty() ? "nothing told" : told[0] + "\n" + told[1]);
            EXPECT_NE(told[0].find("失われます"), std::string::npos) << told[0];
            if (!boxValue.empty())
                EXPECT_NE(told[0].find("「" + boxValue + "」"), std::string::npos) << told[0];
            EXPECT_EQ(programtest::shownForm(*window), form) << "the user stays";
            ado::setFullDisk({});
            leaving = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            told = toldFailures(prompter, leaving);
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_NE(programtest::shownForm(*window), form) << "the sheet is left once there is room";
            leftTried.insert(code);
        }
        ASSERT_NE(open("A000"), nullptr);
    }
    std::string tried, left;
    for (const std::string& c : formsTried)
        tried += c + " ";
    for (const std::string& c : leftTried)
        left += c + " ";
    // Both write paths: the grid bridge and the grids bound to the data,
    // grids of one line among them.
    for (const char* path : {"A010", "A020", "A390", "A050", "A340", "A060", "A100", "A200"})
        EXPECT_TRUE(formsTried.count(path)) << path << " is tried: " << tried;
    EXPECT_GE(formsTried.size(), 15u) << tried;
    for (const char* document : {"B010", "B060", "B090", "B100", "B130", "B140"})
        EXPECT_TRUE(leftTried.count(document)) << document << " is tried: " << left;
    std::cout << "forms tried: " << tried << "(" << gridsTried.size() << " grids); told on leaving: "
              << left << "\n";
}

namespace {

// A form of stacked grids (a page's records across the grids, each grid a
// block of their fields) and three cells of it: two lines of one column of
// one grid, and a cell of a second grid on the line of the second.
struct StackedCells
{
    const char* name;
    const char* key; // its node in the job tree
    struct Typed
    {
        const char* grid;
        long col, row;
        const char* value;
    } cells[3];
};

const StackedCells kStacked[] = {
    // The layers' item grids, written with the form's own statements: a
    // refused row was told and then never named (置換's 設計値 and 実測値
    // of line 4, 設計値 of line 5; the first layer's columns 6, 8 and 9).
    {"A390 路床", "A390-001",
     {{"sprBody_0", 6, 4, "1.12"}, {"sprBody_0", 8, 4, "1.3"}, {"sprBody_0", 9, 4, "1.5"}}},
    {"A390 置換", "A390-002",
     {{"sprBody_0", 5, 4, "1.1"}, {"sprBody_0", 6, 4, "1.12"}, {"sprBody_0", 5, 5, "1.3"}}},
    // The left edge's 設計高 and 実測高 of station 2, and the right edge's
    // 実測高, on the lower layer (the centre's design height is the upper
    // layer's) and on the topmost.
    {"A040 下層", "A040-001",
     {{"sprBody_2", 2, 1, "20.5"}, {"sprBody_2", 2, 2, "20.6"}, {"sprBody_4", 2, 2, "20.7"}}},
    {"A040 表層", "A040-004",
     {{"sprBody_2", 2, 1, "10.5"}, {"sprBody_2", 2, 2, "10.6"}, {"sprBody_4", 2, 2, "10.7"}}},
    {"A020", "A020",
     {{"sprBody_1", 2, 1, "20.5"}, {"sprBody_1", 2, 2, "20.6"}, {"sprBody_3", 2, 2, "20.7"}}},
    // 築堤's 計画高 and 左実測高 of point 2, and 護岸's 左実測高.
    {"A110", "A110-001",
     {{"sprBody_1", 2, 1, "20.5"}, {"sprBody_1", 2, 2, "20.6"}, {"sprBody_2", 2, 2, "20.7"}}},
    // 追加距離 and 実測敷高 of station 2, and 有効落差 of interval 2.
    {"A070", "A070-001",
     {{"sprJudanBody_0", 2, 2, "20.5"}, {"sprJudanBody_0", 2, 3, "20.6"}, {"sprJudanBody_1", 2, 2, "0.7"}}},
    // One line of readings a grid: readings 1 and 2, and reading 11.
    {"A220", "A220",
     {{"sprBody_0", 1, 1, "25"}, {"sprBody_0", 2, 1, "26"}, {"sprBody_1", 1, 1, "27"}}},
};

} // namespace

// Stacked grids on a full disk: two lines of one column and one line of two
// grids, each refused and told, each stays in its cell and is named when the
// sheet is left while the disk is still full; once room is made the sheet
// is left without a word and every value is stored (A040's lower layer once
// emptied a typed 設計高 when the 実測高 under it was typed: the leaving named
// only the 実測高, and room made, the 設計高 was never stored).
TEST_F(FullDiskTyping, TwoLinesOfAColumnAndOneLineOfTwoStackedGridsAreEachKept)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("積層満杯事業"), QStringLiteral("積層満杯工事"),
        [](const std::string& key) {
            return std::any_of(std::begin(kStacked), std::end(kStacked),
                               [&](const StackedCells& s) { return key == s.key; });
        },
        chosen);
    const std::string dataFolder = (prog / "DATA").string();
    for (const StackedCells& s : kStacked) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(chosen.count(s.key)) << s.key;
        QWidget* form = open(s.key);
        ASSERT_NE(form, nullptr);
        const auto gridOf = [&](QWidget& f, const char* name) {
            return f.findChild<grid::Spread*>(QString::fromLatin1(name));
        };
        ado::setFullDisk(dataFolder);
        QString shown[3];
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            grid::Spread* g = gridOf(*form, t.grid);
            ASSERT_NE(g, nullptr) << t.grid;
            ASSERT_TRUE(formwalk::typable(*g, t.col, t.row)) << t.grid << " (" << t.col << "," << t.row << ")";
            const std::size_t asked = prompter.questions().size();
            typeInto(*g, t.col, t.row, QString::fromLatin1(t.value));
            const auto told = toldFailures(prompter, asked);
            ASSERT_EQ(told.size(), 1u) << t.value << " refused without a word";
            EXPECT_NE(told[0].find("ディスクの空き容量が不足しています"), std::string::npos) << told[0];
        }
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            shown[k] = gridOf(*form, t.grid)->cellText(t.col, t.row);
            EXPECT_EQ(formwalk::shownNumber(shown[k]), std::atof(t.value))
                << t.grid << " (" << t.col << "," << t.row << "): the refused " << t.value << " is gone";
        }
        // Still full: one question names every value; the user stays.
        std::size_t asked = prompter.questions().size();
        prompter.answer(forms::vbNo);
        programtest::clickNode(*window, "A000");
        auto told = keptQuestions(prompter, asked);
        ASSERT_EQ(told.size(), 1u) << "the values the disk refused were dropped without a word";
        for (int k = 0; k < 3; ++k)
            EXPECT_NE(told[0].find("「" + shown[k].toStdString() + "」"), std::string::npos)
                << s.cells[k].grid << " (" << s.cells[k].col << "," << s.cells[k].row << "): " << told[0];
        ASSERT_EQ(programtest::shownForm(*window), form) << "the sheet stays";
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            EXPECT_EQ(gridOf(*form, t.grid)->cellText(t.col, t.row), shown[k]) << t.grid << " keeps its value";
        }
        // Room made: left without a word, every value stored.
        ado::setFullDisk({});
        asked = prompter.questions().size();
        programtest::clickNode(*window, "A000");
        told = keptQuestions(prompter, asked);
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(toldFailures(prompter, asked).empty());
        EXPECT_NE(programtest::shownForm(*window), form) << "the sheet was left";
        form = open(s.key);
        ASSERT_NE(form, nullptr);
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            EXPECT_EQ(gridOf(*form, t.grid)->cellText(t.col, t.row), shown[k])
                << t.grid << " (" << t.col << "," << t.row << ") opened again";
        }
        ASSERT_NE(open("A000"), nullptr);
    }
}

