// The ends of the grid rows and the computed cells of every entry form, on
// a job that holds every sheet the program has, typed as a user types them
// (the running program's folder and main window, offscreen).
//
// At the last open cell of a grid's first open row a value typed and ended
// with Enter moves on wherever Enter moves on without typing, and on along
// the grid where an open cell follows. A cell the form computes (one that
// changes when another cell is typed) is locked or a formula, and no locked
// or formula cell takes a typed value.

#include "../FormWalk.h"
#include "EveryFormJob.h"

#include "core/Mod_Main.h"
#include "entry/Entry.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/GridKeys.h"

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class RowEnds : public programtest::EveryFormJob
{
protected:
    RowEnds()
        : EveryFormJob("velkan-rowend", QStringLiteral("行末試験事業"),
                       QStringLiteral("行末試験工事"))
    {
    }
};

// Where the cursor stands: the grid that has the keyboard and its cell.
struct Place
{
    grid::Spread* grid = nullptr;
    long col = 0, row = 0;
    bool operator==(const Place&) const = default;
};

std::string describe(const Place& p)
{
    if (!p.grid)
        return "(no grid has the keyboard)";
    return p.grid->objectName().toStdString() + " (" + std::to_string(p.col) + "," +
           std::to_string(p.row) + ")";
}

Place cursor(const QList<grid::Spread*>& grids)
{
    for (grid::Spread* g : grids)
        if (formwalk::focusIn(*g))
            return {g, g->ActiveCol(), g->ActiveRow()};
    return {};
}

// Ends typing `text` (nothing: no typing) at (c, r) of `g` with Enter.
Place enterAt(const QList<grid::Spread*>& grids, grid::Spread& g, long c, long r, const QString& text)
{
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(c, r);
    if (!text.isEmpty())
        sheettest::typeKeys(g, text);
    sheettest::press(g, Qt::Key_Return);
    QApplication::processEvents();
    return cursor(grids);
}

// The first row of `g` with a cell the user types into, and its last such cell.
std::optional<formwalk::Cell> rowEnd(grid::Spread& g)
{
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = g.MaxCols(); c >= 1; --c)
            if (formwalk::typable(g, c, r))
                return formwalk::Cell{c, r};
    return std::nullopt;
}

bool computedLook(grid::Spread& g, long c, long r)
{
    g.setCol(c);
    g.setRow(r);
    return g.Lock() || !g.Formula().isEmpty();
}

constexpr long kRowsLooked = 40;

// The texts of the cells of every grid the form shows (its first rows).
using Texts = std::map<std::tuple<grid::Spread*, long, long>, QString>;
Texts textsOf(QWidget& form, const QList<grid::Spread*>& grids)
{
    Texts out;
    for (grid::Spread* g : grids) {
        if (!g->isVisibleTo(&form))
            continue;
        for (long r = 1; r <= std::min(g->MaxRows(), kRowsLooked); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c)
                if (!g->isColHidden(c) && !g->isRowHidden(r))
                    out[{g, c, r}] = g->cellText(c, r);
    }
    return out;
}

} // namespace

// The last open cell of a row, typed and ended with Enter, on every grid.
TEST_F(RowEnds, EnterAfterTypingAtARowsEndMovesOnAsWithoutTyping)
{
    std::set<std::string> sheets = chosen;
    sheets.insert("A000");
    Mod_Main::gEnterMode = 5;
    int rowEnds = 0;
    for (const std::string& key : sheets) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        for (grid::Spread* g : grids) {
            if (!g->isVisibleTo(form) || !g->isEnabled())
                continue;
            const auto end = rowEnd(*g);
            if (!end)
                continue;
            ++rowEnds;
            const auto [ec, er] = *end;
            const std::string where = key + " " + g->objectName().toStdString() + " row end (" +
                                      std::to_string(ec) + "," + std::to_string(er) + ")";
            const bool number = g->isNumberCell(ec, er);
            const long rowsBefore = g->MaxRows();
            // A date cell is given a date: a text it refuses by a message
            // keeps the keys in the cell for the mended one.
            const bool date = g->entryRule(ec, er).kind == entry::Kind::Date;
            const Place typed =
                enterAt(grids, *g, ec, er, date ? QStringLiteral("20260301") : QStringLiteral("1"));
            const bool added = g->MaxRows() != rowsBefore;
            const Place untyped = enterAt(grids, *g, ec, er, QString());
            // A value typed into a growing grid's blank row adds the row it
            // goes on to; Enter there without typing follows the form's rule.
            if (added)
                EXPECT_TRUE(typed.grid && !(typed == Place{g, ec, er}))
                    << where << ": Enter after typing into the blank row lands on "
                    << describe(typed);
            // A grid that keeps nothing typed yet (B090's bars before the
            // works period) refuses the value in a message and keeps the keys
            // in the cell for the mended one.
            else if (!(untyped == Place{g, ec, er}) && formwalk::keepsTyped(*form, *g))
                EXPECT_FALSE(typed == (Place{g, ec, er}) || !typed.grid)
                    << where << ": Enter after typing lands on "
                                      << describe(typed) << ", without typing on "
                                      << describe(untyped);
            if (formwalk::nextInReadingOrder(*g, ec, er) && formwalk::keepsTyped(*form, *g))
                EXPECT_NE(typed, (Place{g, ec, er})) << where << ": Enter after typing stays";
            if (number && formwalk::keepsTyped(*form, *g)) {
                const auto shown = formwalk::shownNumber(g->cellText(ec, er));
                EXPECT_TRUE(shown && *shown == 1)
                    << where << " shows \"" << g->cellText(ec, er).toStdString() << "\" for 1";
            }
        }
    }
    EXPECT_GT(rowEnds, 60) << "row ends of the grids of every form";
}

// Each open cell of a grid's first open row typed in turn: what changes
// elsewhere is the form's to compute and takes no typing.
TEST_F(RowEnds, ComputedCellsAreLockedAndTakeNoTypedValue)
{
    std::set<std::string> sheets = chosen;
    Mod_Main::gEnterMode = 5;
    int computed = 0, refused = 0;
    for (const std::string& key : sheets) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        std::set<std::tuple<grid::Spread*, long, long>> computedCells;
        for (grid::Spread* g : grids) {
            if (!g->isVisibleTo(form) || !g->isEnabled())
                continue;
            const auto end = rowEnd(*g);
            if (!end)
                continue;
            const long row = end->second;
            int value = 3;
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (!formwalk::typable(*g, c, row))
                    continue;
                const Texts before = textsOf(*form, grids);
                enterAt(grids, *g, c, row, QString::number(value++));
                const Texts after = textsOf(*form, grids);
                for (const auto& [at, text] : after) {
                    const auto& [og, oc, orow] = at;
                    // Computed cells of the typed grid; a grid beside it
                    // may follow the typed one by the form's own rules.
                    if (og != g || (oc == c && orow == row) || !before.count(at) ||
                        before.at(at) == text)
                        continue;
                    computedCells.insert(at);
                    EXPECT_TRUE(computedLook(*og, oc, orow))
                        << key << " " << og->objectName().toStdString() << " cell (" << oc << ","
                        << orow << ") changed to \"" << text.toStdString() << "\" when ("
                        << c << "," << row << ") of " << g->objectName().toStdString()
                        << " was typed, and is open to typing";
                }
            }
            // Every locked or formula cell of the row, as well.
            for (long c = 1; c <= g->MaxCols(); ++c)
                if (!g->isColHidden(c) && computedLook(*g, c, row))
                    computedCells.insert({g, c, row});
        }
        for (const auto& [g, c, r] : computedCells) {
            if (!computedLook(*g, c, r))
                continue; // reported above
            ++computed;
            const QString before = g->cellText(c, r);
            enterAt(grids, *g, c, r, QStringLiteral("7"));
            if (g->cellText(c, r) == before)
                ++refused;
            EXPECT_EQ(g->cellText(c, r), before)
                << key << " " << g->objectName().toStdString() << " computed cell (" << c << ","
                << r << ") takes a typed 7";
        }
    }
    std::cout << refused << " of " << computed << " computed cells refused a typed value\n";
    EXPECT_GT(computed, 50) << "computed cells of every form";
}

namespace {

// What the form's rules make of a row: the shown columns whose cells are
// locked or hold a formula.
std::string lookOf(grid::Spread& g, long r)
{
    std::string out;
    for (long c = 1; c <= g.MaxCols(); ++c) {
        if (g.isColHidden(c))
            continue;
        g.setCol(c);
        g.setRow(r);
        if (g.Lock())
            out += " " + std::to_string(c) + "L";
        if (!g.Formula().isEmpty())
            out += " " + std::to_string(c) + "F";
    }
    return out;
}

// A row of a grid as it stood when the form had it open.
struct SeenRow
{
    std::string grid;
    long row;
    std::string look;
};

} // namespace

// A value typed into the spare row of every growing grid appends a row
// while the form is open: that row has the locked and formula cells it has
// when the sheet is opened again, and its locked and formula cells take no
// typed number (once, a row appended this way took a typed area and lost
// its sides).
TEST_F(RowEnds, ARowAppendedWhileTheFormIsOpenIsLockedAsALoadedRow)
{
    Mod_Main::gEnterMode = 5;
    int growing = 0;
    std::set<std::string> growingSheets;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        std::vector<SeenRow> seen;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        for (grid::Spread* g : grids) {
            if (!g->isVisibleTo(form) || !g->isEnabled())
                continue;
            const long spare = g->MaxRows();
            long col = 0;
            // A number goes into a cell that takes one: a date cell refuses
            // "1" before its row sees it.
            for (long c = 1; c <= g->MaxCols() && !col; ++c)
                if (formwalk::typable(*g, c, spare) &&
                    g->entryRule(c, spare).kind != entry::Kind::Date)
                    col = c;
            if (!col)
                continue;
            enterAt(grids, *g, col, spare, QStringLiteral("1"));
            if (g->MaxRows() != spare + 1)
                continue; // no growing grid
            ++growing;
            growingSheets.insert(key.substr(0, 4));
            const long added = spare + 1;
            const std::string where =
                key + " " + g->objectName().toStdString() + " appended row " + std::to_string(added);
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (g->isColHidden(c) || !computedLook(*g, c, added))
                    continue;
                const QString before = g->cellText(c, added);
                enterAt(grids, *g, c, added, QStringLiteral("7"));
                EXPECT_EQ(g->cellText(c, added), before)
                    << where << ": locked or formula cell " << c << " takes a typed 7";
            }
            seen.push_back({g->objectName().toStdString(), spare, lookOf(*g, spare)});
            seen.push_back({g->objectName().toStdString(), added, lookOf(*g, added)});
        }
        if (seen.empty())
            continue;
        // The sheet opened again shows the same rows as loaded rows.
        open("A000");
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const SeenRow& s : seen) {
            auto* g = form->findChild<grid::Spread*>(QString::fromStdString(s.grid));
            ASSERT_NE(g, nullptr) << key << " " << s.grid;
            ASSERT_GE(g->MaxRows(), s.row) << key << " " << s.grid;
            EXPECT_EQ(s.look, lookOf(*g, s.row))
                << key << " " << s.grid << " row " << s.row
                << ": locked (L) and formula (F) cells while the form was open, and loaded";
        }
    }
    std::cout << growing << " growing grids on " << growingSheets.size() << " forms\n";
    for (const char* sheet : {"A200", "A210", "A060", "A160", "A180"})
        EXPECT_TRUE(growingSheets.count(sheet)) << sheet << " has a growing grid";
}
