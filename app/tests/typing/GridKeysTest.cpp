// The keys and clicks of every grid of every entry form and document of a
// job that holds every sheet (the running program's folder and main window,
// offscreen), as a user gives them:
// - a list cell that also takes typing is left by Up and Down with what was
//   typed, as Enter leaves it; the list's entries are walked only in the
//   open list. The data file is read after every key and after leaving.
// - Shift+click spans a block from the active cell, however it got there.
// - a key typed into a locked cell the form works out, or one another layer
//   gives, is told at the cell.
// - a key a cell refuses is told at the cell.
// - Enter after a row's last open cell goes on at the next row's first open
//   cell, in view, however the grid was scrolled.
// - an entry the keys chose in an open list is kept when the list is left by
//   Tab, a click elsewhere or another sheet.

#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"

#include "core/Mod_Main.h"
#include "entry/Entry.h"
#include "forms/TypingLimit.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "report/ActiveReport.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace storedrows;
using namespace cellways;

class GridKeys : public programtest::EveryFormJob
{
protected:
    GridKeys()
        : EveryFormJob("velkan-gridkeys", QStringLiteral("格子鍵試験事業"),
                       QStringLiteral("格子鍵試験工事"), Walk::Yes)
    {
    }
};

bool tipShown(const QString& text = {})
{
    return QToolTip::isVisible() && !QToolTip::text().isEmpty() &&
           (text.isEmpty() || QToolTip::text().contains(text));
}

} // namespace

// Every list cell of every grid of every form that also takes typing: a
// name typed, Down, the next name typed, Up, Enter, Tab. Each Up and Down
// leaves the cell with its typed name (the active cell moves as Enter moves
// it), nothing typed is dropped, and no entry of the list the user never
// picked is stored: the data file is read after each key and after leaving.
TEST_F(GridKeys, ListCellsThatTakeTypingAreLeftByTheArrowsWithWhatWasTyped)
{
    int n = 0;
    std::set<std::string> forms;
    eachForm([&](const std::string& key, QWidget& shown) {
        QWidget* form = &shown;
        struct Typed
        {
            std::string where;
            QString name;
        };
        std::vector<Typed> typed;
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        for (grid::Spread* g : gridsOf(*form)) {
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long r = 1;
                while (r <= g->MaxRows() && !typedList(*g, c, r))
                    ++r;
                if (r > g->MaxRows())
                    continue;
                // The open cell below: another list cell, a plain cell, or none.
                const auto below = formwalk::nextOpen(*g, c, r, 0, 1);
                const bool listBelow = below && typedList(*g, below->first, below->second);
                const std::string where = placeOf(key, *g, c, r);
                SCOPED_TRACE(where);
                forms.insert(key.substr(0, 4));
                QStringList entries = listOf(*g, c, r);
                if (listBelow)
                    entries += listOf(*g, c, below->second);
                // Two names of three letters, new to the form (a list cell
                // may take no more).
                ++n;
                const QString first = QString(QChar(u'K')) + QChar(char16_t(u'a' + n % 26)) +
                                      QChar(char16_t(u'a' + n / 26 % 26));
                const QString second = QString(QChar(u'Q')) + QChar(char16_t(u'a' + n % 26)) +
                                       QChar(char16_t(u'a' + n / 26 % 26));
                // A key past the cell's length is told with the length, in
                // the first list cell of a column and in the one below.
                for (long at : {r, listBelow ? below->second : 0L}) {
                    const int limit = at ? g->lengthLimit(c, at) : 0;
                    if (limit <= 0 || limit > 40)
                        continue;
                    const QString kept = g->cellText(c, at);
                    clickCell(*g, c, at);
                    QToolTip::hideText();
                    // Characters its page may print cut: the cut's tip keeps
                    // the length's.
                    for (int k = 0; k <= limit; ++k)
                        if (QWidget* w = QApplication::focusWidget())
                            sheettest::typeKeys(w, QStringLiteral("測"));
                    settle();
                    EXPECT_TRUE(tipShown(forms::lengthMessage(limit)))
                        << where << " row " << at << ": a key past " << limit
                        << " characters, tip: " << QToolTip::text().toStdString();
                    keyAtFocus(Qt::Key_Escape);
                    EXPECT_EQ(g->cellText(c, at), kept) << where << " row " << at << ": Escape";
                }
                Stored before = readStored(tables, record);
                // No entry of the list reaches the file unpicked.
                auto unpicked = [&](const char* step) {
                    for (const auto& [field, value] : changes(before, readStored(tables, record)))
                        if (entries.contains(QString::fromStdString(value)))
                            ADD_FAILURE() << where << ": after " << step << " " << field
                                          << " holds the entry " << value << " nobody picked";
                };
                clickCell(*g, c, r);
                ASSERT_TRUE(formwalk::focusIn(*g));
                typeAtFocus(first);
                unpicked("typing");
                keyAtFocus(Qt::Key_Down);
                unpicked("Down");
                EXPECT_FALSE(g->EditMode()) << "Down leaves the cell";
                EXPECT_EQ(g->cellText(c, r), first);
                if (listBelow) {
                    EXPECT_EQ(g->ActiveRow(), below->second) << "Down moves on";
                    typeAtFocus(second);
                    unpicked("typing");
                    keyAtFocus(Qt::Key_Up);
                    unpicked("Up");
                    EXPECT_FALSE(g->EditMode()) << "Up leaves the cell";
                    EXPECT_EQ(g->cellText(c, below->second), second);
                    EXPECT_EQ(g->ActiveRow(), r) << "Up moves back";
                    keyAtFocus(Qt::Key_Return);
                    unpicked("Enter");
                    keyAtFocus(Qt::Key_Tab);
                    unpicked("Tab");
                    EXPECT_EQ(g->cellText(c, r), first);
                    EXPECT_EQ(g->cellText(c, below->second), second);
                    typed.push_back({where, first});
                    typed.push_back({where, second});
                    continue;
                }
                // A list cell with no list cell below: Down moved on where
                // the form moves, and the cell is typed over and left by Up.
                if (below) {
                    EXPECT_TRUE(g->ActiveCol() != c || g->ActiveRow() != r) << "Down moves on";
                }
                clickCell(*g, c, r);
                ASSERT_TRUE(formwalk::focusIn(*g));
                typeAtFocus(second);
                unpicked("typing");
                keyAtFocus(Qt::Key_Up);
                unpicked("Up");
                EXPECT_FALSE(g->EditMode()) << "Up leaves the cell";
                EXPECT_EQ(g->cellText(c, r), second);
                keyAtFocus(Qt::Key_Return);
                unpicked("Enter");
                keyAtFocus(Qt::Key_Tab);
                unpicked("Tab");
                EXPECT_EQ(g->cellText(c, r), second);
                typed.push_back({where, second});
            }
        }
        if (typed.empty())
            return;
        // Left: the file holds every name typed.
        ASSERT_NE(open("A000"), nullptr);
        const Stored after = readStored(tables, record);
        for (const Typed& t : typed) {
            bool found = false;
            for (const auto& [field, value] : after)
                found = found || QString::fromStdString(value) == t.name;
            EXPECT_TRUE(found) << t.where << ": " << t.name.toStdString()
                               << " typed is not in the data file after leaving";
        }
        });
    std::cout << n << " list cells that take typing, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    for (const char* sheet : {"A310", "B090", "A070"})
        EXPECT_TRUE(forms.count(sheet)) << sheet << " has list cells that take typing";
}

// How the active cell got to where a Shift+click spans from.
enum class Reach { Click, Enter, Tab, Arrow };

const char* nameOf(Reach r)
{
    switch (r) {
    case Reach::Click: return "a click";
    case Reach::Enter: return "Enter";
    case Reach::Tab: return "Tab";
    case Reach::Arrow: return "Right";
    }
    return "";
}

// In every grid of every form: a value typed into a cell, the next cell
// reached by a click, Enter, Tab or Right, then Shift+click on a cell below
// and to the right of it. The block runs from the active cell to the cell
// clicked, and Delete over it leaves the value typed before it.
TEST_F(GridKeys, ShiftClickSpansTheBlockFromTheActiveCell)
{
    int spans = 0;
    std::set<std::string> forms;
    eachForm([&](const std::string& key, QWidget& shown) {
        QWidget* form = &shown;
        for (grid::Spread* g : gridsOf(*form)) {
            const auto start = formwalk::startCell(*form, *g);
            if (!start)
                continue;
            const auto [sc, sr] = *start;
            const auto next = formwalk::nextOpen(*g, sc, sr, 1, 0);
            if (!next || next->second != sr)
                continue;
            for (Reach how : {Reach::Click, Reach::Enter, Reach::Tab, Reach::Arrow}) {
                const std::string where = placeOf(key, *g, sc, sr) + " by " + nameOf(how);
                SCOPED_TRACE(where);
                clickCell(*g, sc, sr);
                typeAtFocus(QStringLiteral("1"));
                switch (how) {
                case Reach::Click:
                    keyAtFocus(Qt::Key_Return);
                    clickCell(*g, next->first, sr);
                    break;
                case Reach::Enter: keyAtFocus(Qt::Key_Return); break;
                case Reach::Tab: keyAtFocus(Qt::Key_Tab); break;
                case Reach::Arrow: keyAtFocus(Qt::Key_Right); break;
                }
                if (!formwalk::focusIn(*g))
                    continue; // the form took the keyboard elsewhere
                const long ac = g->ActiveCol(), ar = g->ActiveRow();
                if (ac == sc && ar == sr)
                    continue;
                const QString kept = g->cellText(sc, sr);
                long fc = ac + 2, fr = ar + 1;
                while (fc > ac && !shownCell(*g, fc, fr))
                    --fc;
                if (!shownCell(*g, fc, fr))
                    fr = ar, fc = std::min(ac + 2, g->MaxCols());
                if (!shownCell(*g, fc, fr) || (fc == ac && fr == ar))
                    continue;
                clickCell(*g, fc, fr, true);
                ++spans;
                forms.insert(key.substr(0, 4));
                EXPECT_EQ(g->ActiveCol(), ac) << "the active cell stays";
                EXPECT_EQ(g->ActiveRow(), ar) << "the active cell stays";
                EXPECT_EQ(g->SelBlockCol(), std::min(ac, fc));
                EXPECT_EQ(g->SelBlockCol2(), std::max(ac, fc));
                EXPECT_EQ(g->SelBlockRow(), std::min(ar, fr));
                EXPECT_EQ(g->SelBlockRow2(), std::max(ar, fr));
                keyAtFocus(Qt::Key_Delete);
                EXPECT_EQ(g->cellText(sc, sr), kept) << "the cell before the block is kept";
            }
        }
        });
    std::cout << spans << " blocks spanned on " << forms.size() << " forms\n";
    for (const char* sheet : {"A110", "A020", "B090", "A310"})
        EXPECT_TRUE(forms.count(sheet)) << sheet;
}

// In every grid of every form, the first locked cell of each column that the
// form works out (a number cell or a formula): a key typed there is told at
// the cell, and the cell keeps its value.
TEST_F(GridKeys, AKeyTypedIntoAComputedCellIsTold)
{
    std::map<std::string, int> told;
    eachForm([&](const std::string& key, QWidget& shown) {
        QWidget* form = &shown;
        for (grid::Spread* g : gridsOf(*form))
            for (long c = 1; c <= g->MaxCols(); ++c)
                for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r) {
                    if (!shownCell(*g, c, r))
                        continue;
                    g->setCol(c);
                    g->setRow(r);
                    if (!g->Lock() || g->CellType() == grid::CellTypeStaticText ||
                        g->CellType() == grid::CellTypeCheckBox ||
                        (g->Formula().isEmpty() && !g->isNumberCell(c, r)))
                        continue;
                    const std::string where = placeOf(key, *g, c, r);
                    SCOPED_TRACE(where);
                    clickCell(*g, c, r);
                    if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r)
                        break; // the form keeps the cursor off it
                    const QString was = g->cellText(c, r);
                    QToolTip::hideText();
                    QWidget* w = QApplication::focusWidget();
                    QTest::keyClick(w, Qt::Key_5);
                    EXPECT_TRUE(tipShown(QStringLiteral("計算で求める値")))
                        << where << ": the key is not told";
                    settle();
                    EXPECT_EQ(g->cellText(c, r), was);
                    EXPECT_FALSE(g->EditMode());
                    ++told[key.substr(0, 4)];
                    break;
                }
        });
    std::cout << "computed cells typed into:";
    for (const auto& [f, k] : told)
        std::cout << " " << f << " " << k;
    std::cout << "\n";
    // A020 shows only its input rows: the differences it works out are in
    // rows outside its grids' shown area, which no click or key reaches,
    // and the planned heights it works out stay open to typing.
    for (const char* sheet : {"A110", "A070", "A040", "A150"})
        EXPECT_TRUE(told.count(sheet)) << sheet << " has computed cells";
}

// The first open cell of every column of every grid of every form, given a
// digit and then a point, a minus and a letter in turn: a key the cell does
// not take is told at the cell, whether the cell's rule or its form's own
// key handling refuses it. A cell of digits shows the key as typed and
// refuses the text whole as Enter ends the edit, by one message, keeping
// the keys and its earlier text.
TEST_F(GridKeys, AKeyACellRefusesIsToldAtTheCell)
{
    std::map<std::string, int> refusals;
    int cells = 0;
    eachForm([&](const std::string& key, QWidget& shown) {
        QWidget* form = &shown;
        for (grid::Spread* g : gridsOf(*form))
            for (long c = 1; c <= g->MaxCols(); ++c)
                for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r) {
                    if (!formwalk::typable(*g, c, r))
                        continue;
                    ++cells;
                    for (const char probe : {'.', '-', 'a'}) {
                        const std::string where =
                            placeOf(key, *g, c, r) + " key '" + std::string(1, probe) + "'";
                        SCOPED_TRACE(where);
                        clickCell(*g, c, r);
                        if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r)
                            break;
                        const QString kept = g->cellText(c, r);
                        typeAtFocus(QStringLiteral("1"));
                        if (!g->EditMode())
                            break; // a cell that takes no digit is another table's
                        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                        if (!editor)
                            break;
                        const QString was = editor->text();
                        QToolTip::hideText();
                        QTest::keyClick(editor, probe);
                        const bool tip = tipShown();
                        const bool taken = editor->text() != was;
                        if (!taken) {
                            EXPECT_TRUE(tip) << where << ": the key is dropped without a word";
                            ++refusals[key.substr(0, 4)];
                        } else if (g->isNumberCell(c, r) ||
                                   g->model()->cell(c, r).format.charSet == grid::CharSetNumeric) {
                            // Shown as typed, the text is taken or refused
                            // whole as Enter ends the edit.
                            EXPECT_EQ(editor->text(), was + QLatin1Char(probe)) << where;
                            const std::size_t asked = prompter.questions().size();
                            keyAtFocus(Qt::Key_Return);
                            settle();
                            if (prompter.questions().size() > asked) {
                                EXPECT_EQ(prompter.questions().size(), asked + 1) << where << ": told twice";
                                EXPECT_TRUE(g->EditMode() && formwalk::focusIn(*g))
                                    << where << ": the refused cell gives the keys away";
                                EXPECT_EQ(g->ActiveCol(), c);
                                EXPECT_EQ(g->ActiveRow(), r);
                                EXPECT_EQ(g->cellText(c, r), kept) << where << ": refused, yet held";
                                ++refusals[key.substr(0, 4)];
                            }
                        }
                        keyAtFocus(Qt::Key_Escape);
                        settle();
                    }
                    break;
                }
        });
    std::cout << cells << " cells; refused keys told:";
    for (const auto& [f, k] : refusals)
        std::cout << " " << f << " " << k;
    std::cout << "\n";
    for (const char* sheet : {"A200", "A230", "A220"})
        EXPECT_TRUE(refusals.count(sheet)) << sheet << " refuses keys";
}

// The layers of A040 and A390: a cell open to typing on one layer and locked
// on another (the station, the classes and the centre height a lower layer
// takes from the one above; a later layer's positions) tells why a key
// typed into it is taken nowhere, as a cell the form works out does; it was
// dropped without a word.
TEST_F(GridKeys, AKeyTypedIntoACellAnotherLayerGivesIsTold)
{
    using Place = std::tuple<std::string, std::string, long, long>; // sheet, grid, column, row
    std::set<Place> openSomewhere;
    std::vector<std::string> layers;
    for (const std::string& key : chosen)
        if (key.rfind("A040", 0) == 0 || key.rfind("A390", 0) == 0)
            layers.push_back(key);
    for (const std::string& key : layers) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (grid::Spread* g : gridsOf(*form))
            for (long c = 1; c <= g->MaxCols(); ++c)
                for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r)
                    if (shownCell(*g, c, r)) {
                        g->setCol(c);
                        g->setRow(r);
                        if (!g->Lock())
                            openSomewhere.insert({key.substr(0, 4), g->objectName().toStdString(), c, r});
                    }
    }
    std::map<std::string, int> told;
    for (const std::string& key : layers) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (grid::Spread* g : gridsOf(*form))
            for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r)
                for (long c = 1; c <= g->MaxCols(); ++c) {
                    if (!shownCell(*g, c, r) ||
                        !openSomewhere.count({key.substr(0, 4), g->objectName().toStdString(), c, r}))
                        continue;
                    g->setCol(c);
                    g->setRow(r);
                    if (!g->Lock())
                        continue;
                    const std::string where = placeOf(key, *g, c, r);
                    SCOPED_TRACE(where);
                    clickCell(*g, c, r);
                    if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r)
                        break;
                    const QString was = g->cellText(c, r);
                    QToolTip::hideText();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
                    EXPECT_TRUE(tipShown(grid::Spread::computedCellMessage()))
                        << where << ": the key is dropped without a word";
                    settle();
                    EXPECT_EQ(g->cellText(c, r), was);
                    EXPECT_FALSE(g->EditMode());
                    ++told[key];
                    break; // one cell of each row
                }
    }
    std::cout << "cells another layer gives, typed into:";
    for (const auto& [k, n] : told)
        std::cout << " " << k << " " << n;
    std::cout << "\n";
    bool a040 = false, a390 = false;
    for (const auto& [k, n] : told) {
        a040 = a040 || k.rfind("A040", 0) == 0;
        a390 = a390 || k.rfind("A390", 0) == 0;
    }
    EXPECT_TRUE(a040) << "an A040 layer takes its stations from the one above";
    EXPECT_TRUE(a390) << "an A390 layer takes its positions from the first";
}

// Every list of every grid of every form that takes only its entries: an
// entry's name typed picks it, and Down moves on with that pick; keys that
// begin no entry are told, and Down moves on with nothing picked. The list
// is never walked to an entry the user did not see: the data file holds
// only what was shown when Down was pressed.
TEST_F(GridKeys, AListThatTakesOnlyItsEntriesPicksWhatItsKeysBeginAndDownMovesOnWithIt)
{
    int n = 0;
    std::set<std::string> forms;
    eachForm([&](const std::string& key, QWidget& form) {
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        for (grid::Spread* g : gridsOf(form))
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long r = 1;
                while (r <= std::min<long>(g->MaxRows(), 40) && !fixedList(*g, c, r))
                    ++r;
                if (r > std::min<long>(g->MaxRows(), 40))
                    continue;
                const std::string where = placeOf(key, *g, c, r);
                SCOPED_TRACE(where);
                const QStringList entries = listOf(*g, c, r);
                // An entry its own name picks, not the one the cell shows.
                QString pick;
                for (const QString& e : entries)
                    if (chosenBy(entries, e) == e && e != g->cellText(c, r))
                        pick = e;
                if (pick.isEmpty())
                    continue;
                const auto below = formwalk::nextOpen(*g, c, r, 0, 1);
                ++n;
                forms.insert(key.substr(0, 4));
                if (!cursorTo(*g, c, r))
                    continue;
                Stored before = readStored(tables, record);
                typeEach(pick);
                ASSERT_TRUE(g->EditMode()) << "typing opens the list";
                keyAtFocus(Qt::Key_Down);
                EXPECT_FALSE(g->EditMode()) << "Down leaves the list";
                EXPECT_EQ(g->cellText(c, r).toStdString(), pick.toStdString());
                if (below) {
                    EXPECT_TRUE(g->ActiveRow() != r || g->ActiveCol() != c) << "Down moves on";
                }
                for (const auto& [field, value] : changes(before, readStored(tables, record)))
                    EXPECT_TRUE(!entries.contains(QString::fromStdString(value)) ||
                                QString::fromStdString(value) == pick)
                        << field << " holds " << value << ", which nobody saw picked";
                // Keys that begin no entry: told, and nothing is picked.
                QString none = QStringLiteral("ZQ");
                if (!chosenBy(entries, none.left(1)).isEmpty())
                    continue;
                if (!cursorTo(*g, c, r))
                    continue;
                before = readStored(tables, record);
                QToolTip::hideText();
                typeEach(none.left(1));
                EXPECT_TRUE(tipShown(QStringLiteral("一覧にない"))) << "a key that begins no entry is told";
                typeEach(none.mid(1));
                keyAtFocus(Qt::Key_Down);
                EXPECT_FALSE(g->EditMode()) << "Down leaves the list";
                EXPECT_EQ(g->cellText(c, r).toStdString(), pick.toStdString())
                    << "nothing picked: the cell keeps its entry";
                EXPECT_TRUE(changes(before, readStored(tables, record)).empty());
            }
    });
    std::cout << n << " lists that take only their entries, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    for (const char* sheet : {"A010", "A180"})
        EXPECT_TRUE(forms.count(sheet)) << sheet;
}

// A010's 単位, as the user found it: 「m3」 Down 「Kl」 Down stores m3 in
// row 1 and Kl in row 2, and no unit in row 3; no entry walked to is stored.
TEST_F(GridKeys, UnitsTypedWithDownGoIntoTheirOwnRows)
{
    std::string key;
    for (const std::string& k : chosen)
        if (k.rfind("A010", 0) == 0 && key.empty())
            key = k;
    ASSERT_FALSE(key.empty());
    QWidget* form = open(key);
    ASSERT_NE(form, nullptr);
    grid::Spread* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody"));
    ASSERT_NE(g, nullptr);
    const long col = 3;
    ASSERT_TRUE(fixedList(*g, col, 1));
    ASSERT_TRUE(listOf(*g, col, 1).contains(QStringLiteral("m3")));
    ASSERT_TRUE(listOf(*g, col, 1).contains(QStringLiteral("Kl")));
    const long record = recordOf(key);
    const std::vector<std::string> tables = tablesOf(record);
    const QString row3 = g->cellText(col, 3);
    clickCell(*g, col, 1);
    for (const char* unit : {"m3", "Kl"}) {
        typeEach(QString::fromUtf8(unit));
        keyAtFocus(Qt::Key_Down);
        EXPECT_FALSE(g->EditMode()) << unit << ": Down leaves the list";
    }
    EXPECT_EQ(g->ActiveRow(), 3);
    EXPECT_EQ(g->cellText(col, 1).toStdString(), "m3");
    EXPECT_EQ(g->cellText(col, 2).toStdString(), "Kl");
    EXPECT_EQ(g->cellText(col, 3), row3);
    ASSERT_NE(open("A000"), nullptr);
    std::vector<std::string> units;
    for (const auto& [field, value] : readStored(tables, record))
        if (field.size() >= 6 && field.substr(field.size() - 6) == "単位" && !value.empty())
            units.push_back(value);
    EXPECT_EQ(units, (std::vector<std::string>{"m3", "Kl"}));
}

// Every list of every grid of every form that also takes typing: the start of
// an entry's name typed stays as typed (the line shows no completion), and
// Down stores it so; the entry is taken only when picked from the list.
TEST_F(GridKeys, AListThatTakesTypingStoresWhatWasTypedNotACompletion)
{
    int n = 0;
    std::set<std::string> forms;
    eachForm([&](const std::string& key, QWidget& form) {
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        std::vector<std::pair<std::string, QString>> typed;
        for (grid::Spread* g : gridsOf(form))
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long r = 1;
                while (r <= g->MaxRows() && !typedList(*g, c, r))
                    ++r;
                if (r > g->MaxRows())
                    continue;
                const QStringList entries = listOf(*g, c, r);
                // The start of an entry that is no entry itself, nor one alike
                // (a typed 「m」 is a list's 「ｍ」).
                QString start;
                for (const QString& e : entries)
                    if (start.isEmpty() && entry::characterCount(e) >= 2 &&
                        entry::listEntry(entries, entry::leftCharacters(e, entry::characterCount(e) - 1)) < 0)
                        start = entry::leftCharacters(e, entry::characterCount(e) - 1);
                if (start.isEmpty())
                    continue;
                const std::string where = placeOf(key, *g, c, r) + " 「" + start.toStdString() + "」";
                SCOPED_TRACE(where);
                ++n;
                forms.insert(key.substr(0, 4));
                if (!cursorTo(*g, c, r))
                    continue;
                typeEach(start);
                auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
                if (!combo)
                    if (QWidget* f = QApplication::focusWidget())
                        combo = qobject_cast<QComboBox*>(f->parentWidget());
                ASSERT_NE(combo, nullptr) << "typing opens the list";
                ASSERT_NE(combo->lineEdit(), nullptr);
                if (combo->lineEdit()->text() != start && !combo->lineEdit()->hasSelectedText()) {
                    keyAtFocus(Qt::Key_Escape);
                    continue; // the cell's rule refused a key: another table's
                }
                EXPECT_EQ(combo->lineEdit()->text().toStdString(), start.toStdString())
                    << "the line shows what was typed";
                EXPECT_FALSE(combo->lineEdit()->hasSelectedText()) << "no completion is offered in the line";
                keyAtFocus(Qt::Key_Down);
                EXPECT_FALSE(g->EditMode());
                EXPECT_EQ(g->cellText(c, r).toStdString(), start.toStdString());
                typed.push_back({where, start});
            }
        if (typed.empty())
            return;
        // Left: the data file holds what was typed.
        ASSERT_NE(open("A000"), nullptr);
        const Stored after = readStored(tables, record);
        for (const auto& [where, text] : typed) {
            bool found = false;
            for (const auto& [field, value] : after)
                found = found || QString::fromStdString(value) == text;
            EXPECT_TRUE(found) << where << ": what was typed is not in the data file";
        }
    });
    std::cout << n << " starts of entries typed, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    EXPECT_TRUE(forms.count("A310")) << "A310 has lists that take typing";
}

// Every list cell that takes no typing, on the first and the last row of its
// column that holds one, in every grid of every form: F2 then Down walks the
// list on the last row as on the first (the grid keeps the keyboard, the
// cell stays in edit on its row), and Enter stores the entry walked to. On a
// grid's last row Down used to leave the edit for the next grid, and the
// keys after it went there and on into the measurer's box.
TEST_F(GridKeys, DownInEditWalksAFixedListOnTheFirstAndTheLastRow)
{
    int n = 0;
    std::set<std::string> forms;
    bool a040LastRow = false;
    eachForm([&](const std::string& key, QWidget& form) {
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        for (grid::Spread* g : gridsOf(form)) {
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long first = 0, last = 0;
                for (long r = 1; r <= g->MaxRows(); ++r)
                    if (fixedList(*g, c, r)) {
                        first = first ? first : r;
                        last = r;
                    }
                if (!first)
                    continue;
                for (long r : std::set<long>{first, last}) {
                    const std::string where = placeOf(key, *g, c, r);
                    SCOPED_TRACE(where);
                    const QStringList entries = listOf(*g, c, r);
                    if (entries.size() < 2)
                        continue;
                    forms.insert(key.substr(0, 4));
                    a040LastRow = a040LastRow || (key.rfind("A040", 0) == 0 && r == last && r > first);
                    ++n;
                    // From an entry with one after it that the cell does not
                    // hold yet, so that Down walks to a value new to the file.
                    const QString held = g->cellText(c, r);
                    const int from = entries.at(1) == held ? 1 : 0;
                    if (from + 1 >= entries.size())
                        continue;
                    g->SetText(c, r, entries.at(from));
                    clickCell(*g, c, r);
                    ASSERT_TRUE(formwalk::focusIn(*g));
                    ASSERT_EQ(g->ActiveRow(), r);
                    const Stored before = readStored(tables, record);
                    keyAtFocus(Qt::Key_F2);
                    ASSERT_TRUE(g->EditMode());
                    keyAtFocus(Qt::Key_Down);
                    EXPECT_TRUE(formwalk::focusIn(*g)) << "Down took the keyboard out of the grid";
                    EXPECT_TRUE(g->EditMode()) << "Down ended the edit";
                    EXPECT_EQ(g->ActiveRow(), r);
                    EXPECT_EQ(g->ActiveCol(), c);
                    keyAtFocus(Qt::Key_Return);
                    EXPECT_FALSE(g->EditMode());
                    EXPECT_EQ(g->cellText(c, r), entries.at(from + 1)) << "Down walks to the next entry";
                    bool stored = false;
                    for (const auto& [field, value] : changes(before, readStored(tables, record)))
                        stored = stored || QString::fromStdString(value) == entries.at(from + 1);
                    // A150's units and B090's choices are stored in a form of their own.
                    if (key.rfind("A150", 0) != 0 && key.rfind("B090", 0) != 0) {
                        EXPECT_TRUE(stored) << "the entry walked to is not in the data file";
                    }
                    keyAtFocus(Qt::Key_Escape);
                }
            }
        }
    });
    std::cout << n << " fixed list cells, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    EXPECT_TRUE(a040LastRow) << "A040's last list row was walked";
}

// The wheel over every grid of every form that scrolls: with the active
// cell on a row in view, notches of the wheel scroll the grid and leave the
// active cell where it is; the number typed next goes into it, and it is
// in view as it is typed.
TEST_F(GridKeys, TheWheelScrollsAGridAndLeavesItsActiveCell)
{
    int n = 0;
    std::set<std::string> forms;
    eachForm([&](const std::string& key, QWidget& form) {
        for (grid::Spread* g : gridsOf(form)) {
            const auto start = formwalk::startCell(form, *g);
            QScrollBar* bar = g->view()->verticalScrollBar();
            if (!start || !bar->isVisible() || bar->maximum() <= 0)
                continue;
            // A typable cell of the start column, as far down as the grid goes.
            long c = start->first, r = g->MaxRows();
            while (r > start->second && !formwalk::typable(*g, c, r))
                --r;
            const std::string where = placeOf(key, *g, c, r);
            SCOPED_TRACE(where);
            forms.insert(key.substr(0, 4));
            ++n;
            clickCell(*g, c, r);
            ASSERT_TRUE(formwalk::focusIn(*g));
            ASSERT_EQ(g->ActiveRow(), r);
            const long top = g->TopRow();
            wheelUp(*g, 5);
            EXPECT_LT(g->TopRow(), top) << "the wheel scrolled the grid up";
            EXPECT_EQ(g->ActiveRow(), r) << "the wheel moved the active cell";
            EXPECT_EQ(g->ActiveCol(), c);
            ASSERT_TRUE(formwalk::focusIn(*g));
            typeAtFocus(QStringLiteral("7"));
            ASSERT_TRUE(g->EditMode());
            EXPECT_EQ(g->ActiveRow(), r);
            const QRect cell = g->view()->visualRect(g->model()->index(int(r - 1), int(c - 1)));
            EXPECT_TRUE(g->view()->viewport()->rect().contains(cell.center()))
                << "the cell typed into is out of the grid's view";
            keyAtFocus(Qt::Key_Return);
            EXPECT_EQ(formwalk::shownNumber(g->cellText(c, r)), std::optional<double>(7))
                << "the number typed after the wheel went elsewhere";
        }
    });
    std::cout << n << " grids wheeled, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    EXPECT_TRUE(forms.count("B090")) << "B090's grids were wheeled";
}

namespace {

// How a value goes into a cell, for what the printed page shows of it.
enum class Into {
    PasteOnCell, // Ctrl+V on the cell, not in edit
    PasteInEdit, // F2, the editor's text selected, Ctrl+V
    TypeAhead,   // a fixed list: the keys of an entry's name, Down
    TypedStart,  // a list that takes typing: the start of an entry, Down
};

const char* nameOf(Into way)
{
    switch (way) {
    case Into::PasteOnCell: return "pasted onto the cell";
    case Into::PasteInEdit: return "pasted in edit";
    case Into::TypeAhead: return "picked by its keys";
    case Into::TypedStart: return "typed as the start of an entry";
    }
    return "";
}

// A cell of `g` that `way` suits and the text it is given there; what the
// cell must show after it, and, for a typed start, the entry it begins
// (which must not be taken for it).
struct Target
{
    long col = 0, row = 0;
    QString given, shown, completion;
};

bool plainCell(grid::Spread& g, long c, long r)
{
    if (!formwalk::typable(g, c, r))
        return false;
    g.setCol(c);
    g.setRow(r);
    return g.CellType() != grid::CellTypeComboBox && g.CellType() != grid::CellTypeCheckBox;
}

std::optional<Target> targetOf(grid::Spread& g, Into way, const std::set<std::pair<long, long>>& used)
{
    const QStringList texts = {QStringLiteral("貼付印字"), QStringLiteral("印字"), QStringLiteral("ZQ")};
    const QStringList numbers = {QStringLiteral("86.42"), QStringLiteral("864"), QStringLiteral("86"),
                                 QStringLiteral("8")};
    for (long c = 1; c <= g.MaxCols(); ++c)
        for (long r = 1; r <= std::min<long>(g.MaxRows(), 3); ++r) {
            if (used.count({c, r}))
                continue;
            if (way == Into::TypeAhead && fixedList(g, c, r)) {
                const QStringList entries = listOf(g, c, r);
                for (const QString& e : entries)
                    if (chosenBy(entries, e) == e && e != g.cellText(c, r))
                        return Target{c, r, e, e, {}};
            }
            if (way == Into::TypedStart && typedList(g, c, r)) {
                const QStringList entries = listOf(g, c, r);
                for (const QString& e : entries)
                    if (entry::characterCount(e) >= 2) {
                        const QString start = entry::leftCharacters(e, entry::characterCount(e) - 1);
                        if (!entries.contains(start) && g.admitted(c, r, start).taken())
                            return Target{c, r, start, start, e};
                    }
            }
            if ((way == Into::PasteOnCell || way == Into::PasteInEdit) && plainCell(g, c, r)) {
                // Text onto a text cell, a number into a number cell.
                const bool number = g.isNumberCell(c, r);
                if ((way == Into::PasteInEdit) != number)
                    continue;
                for (const QString& t : number ? numbers : texts) {
                    const entry::Verdict v = g.admitted(c, r, t);
                    if (v.taken() && !v.text.isEmpty() && g.cellText(c, r).isEmpty())
                        return Target{c, r, t, v.text, {}};
                }
            }
        }
    return std::nullopt;
}

} // namespace

// A value put into a cell of a few forms by each way that is not plain
// typing (a paste onto the cell and into its editor, an entry picked by its
// keys, the start of an entry typed into a list that takes typing) is
// stored as the cell shows it, and the printed page shows it once more than
// before: the page prints what the user saw, and a completion the user
// never accepted prints nowhere.
TEST_F(GridKeys, AValueEachWayPutsInIsStoredAndPrintedAsShown)
{
    const std::pair<const char*, std::vector<Into>> sheets[] = {
        {"A010", {Into::TypeAhead, Into::PasteOnCell, Into::PasteInEdit}},
        {"A310", {Into::TypedStart, Into::PasteOnCell, Into::PasteInEdit}},
        {"A340", {Into::PasteOnCell, Into::PasteInEdit}},
    };
    int printed = 0;
    for (const auto& [sheet, ways] : sheets) {
        std::string key;
        for (const std::string& k : chosen)
            if (k.rfind(sheet, 0) == 0 && key.empty())
                key = k;
        ASSERT_FALSE(key.empty()) << sheet;
        SCOPED_TRACE(key);
        const QString pageBefore = printedText(home, key, key + "-before");
        ASSERT_FALSE(pageBefore.isEmpty()) << "no page printed";
        prompter.clear();
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        struct Put
        {
            std::string where;
            Target t;
        };
        std::vector<Put> puts;
        for (Into way : ways) {
            std::optional<Target> t;
            grid::Spread* g = nullptr;
            std::set<std::pair<long, long>> none;
            for (grid::Spread* each : gridsOf(*form))
                if (!t && (t = targetOf(*each, way, none)))
                    g = each;
            if (!t) {
                ADD_FAILURE() << sheet << " has no cell " << nameOf(way);
                continue;
            }
            const std::string where = placeOf(key, *g, t->col, t->row) + ", 「" +
                                      t->given.toStdString() + "」 " + nameOf(way);
            SCOPED_TRACE(where);
            clickCell(*g, t->col, t->row);
            ASSERT_TRUE(formwalk::focusIn(*g));
            ASSERT_EQ(g->ActiveCol(), t->col);
            ASSERT_EQ(g->ActiveRow(), t->row);
            if (g->EditMode())
                keyAtFocus(Qt::Key_Escape);
            QGuiApplication::clipboard()->setText(t->given);
            switch (way) {
            case Into::PasteOnCell:
                keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                keyAtFocus(Qt::Key_Tab);
                break;
            case Into::PasteInEdit: {
                keyAtFocus(Qt::Key_F2);
                auto* editor = g->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                ASSERT_TRUE(editor && editor->isVisible()) << "no cell editor";
                editor->selectAll();
                keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                keyAtFocus(Qt::Key_Tab);
                break;
            }
            case Into::TypeAhead:
            case Into::TypedStart:
                typeEach(t->given);
                keyAtFocus(Qt::Key_Down);
                break;
            }
            EXPECT_FALSE(g->EditMode());
            EXPECT_EQ(g->cellText(t->col, t->row).toStdString(), t->shown.toStdString())
                << "the cell shows what was put in";
            puts.push_back({where, *t});
        }
        // Left, so the form stores what it shows; then printed.
        ASSERT_NE(open("A000"), nullptr);
        const Stored stored = readStored(tables, record);
        const QString page = printedText(home, key, key + "-after");
        prompter.clear();
        ASSERT_FALSE(page.isEmpty()) << "no page printed";
        for (const Put& p : puts) {
            SCOPED_TRACE(p.where);
            std::cout << p.where << "\n";
            bool found = false;
            for (const auto& [field, value] : stored)
                found = found || QString::fromStdString(value) == p.t.shown ||
                        (formwalk::shownNumber(p.t.shown) &&
                         formwalk::shownNumber(QString::fromStdString(value)) ==
                             formwalk::shownNumber(p.t.shown));
            EXPECT_TRUE(found) << "the data file does not hold 「" << p.t.shown.toStdString() << "」";
            const QString shown = QString(p.t.shown).remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_GT(page.count(shown), pageBefore.count(shown))
                << "the page does not print 「" << p.t.shown.toStdString() << "」 as shown";
            if (!p.t.completion.isEmpty()) {
                EXPECT_EQ(page.count(p.t.completion), pageBefore.count(p.t.completion))
                    << "the page prints the completion 「" << p.t.completion.toStdString()
                    << "」 nobody took";
            }
            ++printed;
        }
    }
    std::cout << printed << " values put in other than by keys, found on their pages\n";
}

namespace {

// The entries of a list that the keys of their own name choose in the open
// list, and no other entry: none begins with another's name.
QStringList pickableEntries(const QStringList& entries)
{
    QStringList out;
    for (const QString& e : entries) {
        int begun = 0;
        for (const QString& other : entries)
            begun += folded(other).startsWith(folded(e)) ? 1 : 0;
        if (begun == 1 && !e.trimmed().isEmpty())
            out << e;
    }
    // Those the keyboard types first, those the input method composes after.
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        auto ascii = [](const QString& s) {
            return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; });
        };
        return ascii(a) && !ascii(b);
    });
    return out;
}

// How the user leaves a list cell whose list is open.
enum class Leave { Tab, Click, Sheet };

const char* nameOf(Leave way)
{
    switch (way) {
    case Leave::Tab: return "Tab";
    case Leave::Click: return "a click on another cell";
    case Leave::Sheet: return "a click on another sheet";
    }
    return "";
}

// A cell of `g` beside (c, r) that the user sees and the open list does not
// cover, for a click.
std::optional<QPoint> clickableBeside(grid::Spread& g, long c, long r)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* port = g.view()->viewport();
    for (long rr : {r, r - 1, r + 1})
        for (long d = 1; d <= g.MaxCols(); ++d)
            for (long cc : {c + d, c - d}) {
                if (!shownCell(g, cc, rr))
                    continue;
                const QPoint at = g.view()->visualRect(g.model()->index(int(rr - 1), int(cc - 1))).center();
                const QPoint global = port->mapToGlobal(at);
                if (port->rect().contains(at) && port->visibleRegion().contains(at) &&
                    !(popup && popup->frameGeometry().contains(global)))
                    return global;
            }
    return std::nullopt;
}

bool inView(grid::Spread& g, long c, long r)
{
    QWidget* port = g.view()->viewport();
    const QPoint at = g.view()->visualRect(g.model()->index(int(r - 1), int(c - 1))).center();
    return port->rect().contains(at) && port->visibleRegion().contains(at);
}


// What the table below found.
struct Seen
{
    int rowEnds = 0, lists = 0;
    std::set<std::string> forms, scrolled, listForms;
};

// The grids of the shown form `key`: from the last open cell of a grid's
// first row whose next row has an open cell too, reached by a click and the
// grid then scrolled sideways as far as it goes (as the bar or the wheel
// scrolls it, where the grid is wider than its frame), Enter, and F2 then
// Enter, go on at the first open cell of the next row, and that cell is in
// view. Once, Enter went on at the left-most column the scrolled grid
// showed, and the next pile typed in order went into the wrong columns.
// A150's and A390's positions and values are one table in two grids: there
// Enter goes on in the other grid, at the first open cell of the row it
// goes on in.
void enterAtRowEnds(const std::string& key, QWidget& form, Seen& seen)
{
    const std::vector<grid::Spread*> grids = gridsOf(form);
    const bool twoGridTable = key.rfind("A150", 0) == 0 || key.rfind("A390", 0) == 0;
    for (grid::Spread* g : grids) {
        std::optional<formwalk::Cell> last, next;
        auto findRowEnd = [&] {
            for (long r = 1; r <= std::min<long>(g->MaxRows(), 40) && !next; ++r) {
                last.reset();
                for (long c = g->MaxCols(); c >= 1 && !last; --c)
                    if (auto open = formwalk::nextOpen(*g, c - 1, r, 1, 0); open && open->first == c)
                        last = open;
                if (last)
                    next = formwalk::nextInReadingOrder(*g, last->first, last->second);
                if (next && next->second != r + 1)
                    next.reset(); // rows apart are no next row (headings between)
            }
        };
        findRowEnd();
        if (!next && formwalk::keepsTyped(form, *g)) {
            // A growing grid that holds its spare row only: a value typed
            // into it appends the row Enter goes on to, as the first pile
            // typed does.
            const long spare = g->MaxRows();
            for (long c = 1; c <= g->MaxCols(); ++c)
                if (formwalk::typable(*g, c, spare) &&
                    g->entryRule(c, spare).kind != entry::Kind::Date) {
                    clickCell(*g, c, spare);
                    typeAtFocus(QStringLiteral("1"));
                    keyAtFocus(Qt::Key_Return);
                    if (g->MaxRows() > spare)
                        findRowEnd();
                    break;
                }
        }
        if (!next)
            continue;
        const auto [lc, lr] = *last;
        for (const bool edit : {false, true}) {
            const std::string where = placeOf(key, *g, lc, lr) + (edit ? " F2, Enter" : " Enter");
            SCOPED_TRACE(where);
            if (!cursorTo(*g, lc, lr))
                break; // the form keeps the cursor off it
            QScrollBar* bar = g->view()->horizontalScrollBar();
            bar->setValue(bar->maximum());
            settle();
            if (bar->value() > 0)
                seen.scrolled.insert(key.substr(0, 4));
            if (edit)
                keyAtFocus(Qt::Key_F2);
            keyAtFocus(Qt::Key_Return);
            ++seen.rowEnds;
            seen.forms.insert(key.substr(0, 4));
            grid::Spread* now = nullptr;
            for (grid::Spread* each : grids)
                if (formwalk::focusIn(*each))
                    now = each;
            if (!now) {
                ADD_FAILURE() << where << ": no grid has the keyboard";
                continue;
            }
            const formwalk::Cell at{now->ActiveCol(), now->ActiveRow()};
            if (now == g) {
                EXPECT_EQ(at, *next) << where << ": Enter went on at (" << at.first << ","
                                     << at.second << "), not at the first open cell of the next row";
            } else {
                EXPECT_TRUE(twoGridTable) << where << ": Enter went on in " << now->objectName().toStdString();
                EXPECT_EQ(formwalk::nextOpen(*now, 0, at.second, 1, 0), std::optional(at))
                    << where << ": Enter went on at (" << at.first << "," << at.second << ") of "
                    << now->objectName().toStdString() << ", not at its row's first open cell";
            }
            EXPECT_TRUE(inView(*now, at.first, at.second))
                << where << ": the cell Enter went on at is out of view";
            if (now->EditMode())
                keyAtFocus(Qt::Key_Escape);
        }
    }
}

} // namespace

// One table over every grid of every form and document of the job (A000
// too), as the user meets them in the main window:
// - Enter after a row's last open cell goes on at the next row's first open
//   cell, in view, the grid scrolled sideways first where it is wider than
//   its frame (enterAtRowEnds);
// - the first list cell of each column, its list opened by Alt+Down and an
//   entry chosen there by the keys of its name, then left by Tab, by a click
//   on another cell and by a click on another sheet: the cell keeps the
//   entry the keys chose and the data file holds it. Once, all three ways
//   dropped it without a word.
TEST_F(GridKeys, EnterAtARowsEndAndAnOpenListLeftKeepTheUsersOrder)
{
    std::set<std::string> keys = chosen;
    keys.insert("A000");
    const std::string away = "A000";
    Seen seen;
    eachForm(
        [&](const std::string& key, QWidget& shown) {
            enterAtRowEnds(key, shown, seen);
            if (key == away)
                return;
            const long record = recordOf(key);
            const std::vector<std::string> tables = tablesOf(record);
            for (const GridCell& cell : firstCellOfEachColumn(shown, listCell)) {
                for (Leave way : {Leave::Tab, Leave::Click, Leave::Sheet}) {
                    QWidget* form = open(key);
                    ASSERT_NE(form, nullptr) << key;
                    auto* g = form->findChild<grid::Spread*>(cell.name);
                    ASSERT_NE(g, nullptr) << key << " " << cell.name.toStdString();
                    const long c = cell.col, r = cell.row;
                    const std::string where = placeOf(key, *g, c, r) + " left by " + nameOf(way);
                    SCOPED_TRACE(where);
                    QString pick;
                    for (const QString& e : pickableEntries(listOf(*g, c, r)))
                        if (pick.isEmpty() && e != g->cellText(c, r))
                            pick = e;
                    if (pick.isEmpty())
                        break;
                    if (!cursorTo(*g, c, r))
                        break; // the form keeps the cursor off it
                    // The sheet clicked to leave is in sight before the list opens.
                    shell::TreeNode* node = window->reportTree()->node(away);
                    ASSERT_NE(node, nullptr);
                    window->reportTree()->scrollToItem(node);
                    settle();
                    const Stored before = readStored(tables, record);
                    keyAtFocus(Qt::Key_Down, Qt::AltModifier);
                    if (!QApplication::activePopupWidget()) {
                        ADD_FAILURE() << where << ": Alt+Down opens no list";
                        break;
                    }
                    // Keys go to the open list, which has the keyboard.
                    typeAtFocus(pick);
                    ++seen.lists;
                    seen.listForms.insert(key.substr(0, 4));
                    switch (way) {
                    case Leave::Tab:
                        keyAtFocus(Qt::Key_Tab);
                        break;
                    case Leave::Click: {
                        const auto at = clickableBeside(*g, c, r);
                        if (!at) {
                            ADD_FAILURE() << where << ": no other cell in sight to click";
                            keyAtFocus(Qt::Key_Escape);
                            continue;
                        }
                        clickThroughMainWindow(*window, *at);
                        break;
                    }
                    case Leave::Sheet: {
                        // The click the list takes as it closes opens no sheet
                        // (the window system gives it to the list); the user
                        // clicks the sheet again.
                        QTreeWidget* tree = window->reportTree();
                        const QPoint at =
                            tree->viewport()->mapToGlobal(tree->visualItemRect(node).center());
                        clickThroughMainWindow(*window, at);
                        if (QWidget* now = programtest::shownForm(*window);
                            !now || now->objectName() != QStringLiteral("frmA000"))
                            clickThroughMainWindow(*window, at);
                        break;
                    }
                    }
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                        << where << ": the list stays open";
                    if (way != Leave::Sheet) {
                        EXPECT_FALSE(g->EditMode()) << where << ": the cell stays in edit";
                        EXPECT_EQ(g->cellText(c, r).toStdString(), pick.toStdString())
                            << where << ": the cell does not show the entry the keys chose";
                    } else {
                        QWidget* now = programtest::shownForm(*window);
                        EXPECT_TRUE(now && now->objectName() == QStringLiteral("frmA000"))
                            << where << ": the other sheet is not shown";
                    }
                    ASSERT_NE(open(away), nullptr);
                    bool stored = false;
                    for (const auto& [field, value] : changes(before, readStored(tables, record)))
                        stored = stored || QString::fromStdString(value) == pick;
                    EXPECT_TRUE(stored) << where << ": the data file does not hold 「"
                                        << pick.toStdString() << "」";
                }
            }
        },
        "VELKAN_GRIDKEYS_SHEETS", &keys);
    std::cout << seen.rowEnds << " row ends left by Enter, on " << seen.forms.size()
              << " forms; scrolled sideways first on";
    for (const std::string& f : seen.scrolled)
        std::cout << " " << f;
    std::cout << "\n" << seen.lists << " open lists left, on";
    for (const std::string& f : seen.listForms)
        std::cout << " " << f;
    std::cout << "\n";
    for (const char* sheet : {"A240", "A100"})
        EXPECT_TRUE(seen.scrolled.count(sheet)) << sheet << "'s grid was scrolled sideways";
    for (const char* sheet : {"A010", "A310"})
        EXPECT_TRUE(seen.listForms.count(sheet)) << sheet << " has list cells";
}

namespace {

// Whether the window shows the whole of cell (c, r) of `g`, nothing of the
// form or the work area's edge cutting it, the pointer at its middle over
// the grid: what the user sees of the cell the keys are at. A grid is seen
// by its first cells where the cell shows nothing.
bool wholeInSight(grid::Spread& g, long c, long r)
{
    QWidget* port = g.view()->viewport();
    QRect cell = g.view()->visualRect(g.model()->index(int(r - 1), int(c - 1)));
    // A cell the grid shows nothing of (a hidden column, as stacked grids
    // hand the keys on at one): the grid's first shown cell stands for it.
    if (cell.isEmpty())
        cell = g.view()->visualRect(g.view()->indexAt(QPoint(1, 1)));
    // A grid with no cell to show (no rows yet): its top left.
    if (cell.isEmpty())
        cell = QRect(0, 0, std::min(port->width(), 40), std::min(port->height(), 20));
    if (cell.isEmpty() || shownPart(*port, cell) != cell)
        return false;
    QWidget* top = port->window();
    QWidget* hit = top->childAt(port->mapTo(top, cell.center()));
    return hit == port || port->isAncestorOf(hit);
}

} // namespace

// Every grid of every form and document, in a window 1,280 pixels wide with
// the job tree shown: from the first open cell of its first row, the keys
// walk on by Tab, Shift+Tab back, Enter, the right and left arrows, Down and
// Up, and after each key the cell the keys are at (in whichever grid of the
// form has them) is whole in the window's sight. A380's ⑤ 現況地盤高 and 切盛
// and A120's right-hand columns stayed out of sight as Tab reached them.
TEST_F(GridKeys, TheViewFollowsTheActiveCellByTabEnterAndTheArrows)
{
    window->resize(1280, 900);
    settle();
    ASSERT_TRUE(window->reportTree()->isVisible()) << "the job tree is shown";
    struct Way
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        long count; // keys given: Tab walks on along the rows below, the arrows less far
    };
    const Way ways[] = {{"Tab", Qt::Key_Tab, {}, 24},      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 24},
                        {"Enter", Qt::Key_Return, {}, 12}, {"Right", Qt::Key_Right, {}, 12},
                        {"Left", Qt::Key_Left, {}, 12},    {"Down", Qt::Key_Down, {}, 8},
                        {"Up", Qt::Key_Up, {}, 8}};
    int steps = 0;
    std::set<std::string> forms, followed;
    eachForm(
        [&](const std::string& key, QWidget& form) {
            for (grid::Spread* g : gridsOf(form)) {
                std::optional<formwalk::Cell> first;
                for (long r = 1; r <= std::min<long>(g->MaxRows(), 20) && !first; ++r)
                    first = formwalk::nextOpen(*g, 0, r, 1, 0);
                if (!first || !cursorTo(*g, first->first, first->second))
                    continue;
                forms.insert(key.substr(0, 4));
                const QPoint origin = g->view()->viewport()->mapTo(window, QPoint(0, 0));
                const QPoint cornerAt = g->view()->visualRect(g->model()->index(0, 0)).topLeft();
                // Each way walks on from where the one before left the keys:
                // Shift+Tab and the left arrow walk back.
                for (const Way& way : ways) {
                    for (long i = 0; i < way.count; ++i) {
                        QWidget* keys = QApplication::focusWidget();
                        if (!keys || !form.isAncestorOf(keys))
                            break; // the keys left the form's grids
                        keyAtFocus(way.key, way.mods);
                        if (QWidget* popup = QApplication::activePopupWidget())
                            popup->close();
                        grid::Spread* now = nullptr;
                        for (grid::Spread* each : form.findChildren<grid::Spread*>())
                            if (formwalk::focusIn(*each))
                                now = each;
                        if (!now)
                            break; // a box has the keys: the boxes' own table
                        ++steps;
                        const long c = now->ActiveCol(), r = now->ActiveRow();
                        if (!wholeInSight(*now, c, r)) {
                            ADD_FAILURE() << placeOf(key, *now, c, r) << " reached by " << way.name
                                          << " from " << placeOf(key, *g, first->first, first->second)
                                          << ": out of the window's sight";
                            break;
                        }
                        // The work area or the grid's own view moved to show it.
                        if (now == g && (now->view()->viewport()->mapTo(window, QPoint(0, 0)) != origin ||
                            now->view()->visualRect(now->model()->index(0, 0)).topLeft() != cornerAt))
                            followed.insert(key.substr(0, 4));
                    }
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                }
            }
        },
        "VELKAN_GRIDKEYS_SHEETS");
    std::cout << steps << " keys on the grids of " << forms.size() << " forms\n";
    if (!qEnvironmentVariableIsSet("VELKAN_GRIDKEYS_SHEETS"))
        for (const char* sheet : {"A380", "A120"})
            EXPECT_TRUE(followed.count(sheet)) << sheet << ": the view moved to follow the keys";
}
