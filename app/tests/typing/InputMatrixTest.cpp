// One table over every way a value goes into a grid cell, run on every open
// column of every grid of every form and document of a job that holds every
// sheet (the running program's folder and main window, offscreen), on the
// column's first open row and on its last: numbers, texts, dates, lists that
// take only their entries and lists that also take typing, and the columns
// the form works out.
//
// Keys are the measure. A value the cell takes is typed and left with Enter;
// then the cell is emptied with Delete and the same value is put in again by
// each other way (a paste onto the cell, into its editor, from the editor's
// own menu, from the pop-up menu and from the 編集 menu, keys after the
// wheel, keys after a Shift+click, the arrow at the grid's end in edit). Each
// way must leave the cell showing, and the data file holding, what keys
// left, and tell what keys told. Esc after the keys takes the value back;
// F2, a key and Esc, the arrow out of edit at the grid's end (the keyboard
// stays in the form's grids) and Alt+Down (a list cell's list opens, and no
// other cell's) put nothing in.
// A text the cell refuses, pasted by each way, leaves the cell and the data
// file as they were and is told with the words Ctrl+V gives.
// Once a form is walked it is left and opened again: every cell shows what
// it showed. Its printed page, made from what the other ways put in, reads
// as the page made from the same values typed with keys.

#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"
#include "TipWatch.h"

#include "core/Mod_Main.h"
#include "entry/Entry.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"

#include <QComboBox>
#include <QDialog>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// The forms are walked in shards that run side by side, each on a job of
// its own.
constexpr int kShards = 4;

class InputMatrix : public programtest::EveryFormJob, public ::testing::WithParamInterface<int>
{
protected:
    InputMatrix()
        : EveryFormJob("velkan-inputmatrix", QStringLiteral("入力経路試験事業"),
                       QStringLiteral("入力経路試験工事"), Walk::Yes)
    {
    }

};

// The kinds of cell, as the user meets them.
enum class Kind { Number, Text, Date, FixedList, TypedList };

const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::Number: return "number";
    case Kind::Text: return "text";
    case Kind::Date: return "date";
    case Kind::FixedList: return "list of its entries only";
    case Kind::TypedList: return "list that takes typing";
    }
    return "";
}

std::optional<Kind> kindOf(grid::Spread& g, long c, long r)
{
    if (fixedList(g, c, r))
        return Kind::FixedList;
    if (typedList(g, c, r))
        return Kind::TypedList;
    g.setCol(c);
    g.setRow(r);
    switch (g.CellType()) {
    case grid::CellTypeCheckBox:
    case grid::CellTypeComboBox: // a list with no entries yet
        return std::nullopt;
    case grid::CellTypeDate:
        return Kind::Date;
    default:
        if (g.entryRule(c, r).kind == entry::Kind::Date)
            return Kind::Date;
        return g.isNumberCell(c, r) ? Kind::Number : Kind::Text;
    }
}

// How a value goes into a cell.
enum class Way {
    Keys,        // typed (a list's entry by the keys of its name), Enter
    CellCtrlV,   // Ctrl+V on the cell, not in edit, Enter
    EditCtrlV,   // F2, the editor's text selected, Ctrl+V, Enter
    EditorMenu,  // F2, the editor's own menu 貼り付け, Enter
    PopupMenu,   // the main window's pop-up menu on the cell, 貼り付け, Enter
    EditMenu,    // the main window's 編集 menu, 貼り付け, Enter
    WheelKeys,   // the wheel over the grid, then the keys and Enter
    ShiftKeys,   // a Shift+click on the cell beside, then the keys and Enter
    ArrowAtEnd,  // the keys, then Up on the first row or Down on the last
};

const char* nameOf(Way w)
{
    switch (w) {
    case Way::Keys: return "keys";
    case Way::CellCtrlV: return "Ctrl+V on the cell";
    case Way::EditCtrlV: return "Ctrl+V in edit";
    case Way::EditorMenu: return "the editor's menu 貼り付け";
    case Way::PopupMenu: return "the pop-up menu's 貼り付け";
    case Way::EditMenu: return "the 編集 menu's 貼り付け";
    case Way::WheelKeys: return "keys after the wheel";
    case Way::ShiftKeys: return "keys after a Shift+click";
    case Way::ArrowAtEnd: return "keys left by the arrow at the grid's end";
    }
    return "";
}

bool pasted(Way w)
{
    return w == Way::CellCtrlV || w == Way::EditCtrlV || w == Way::EditorMenu ||
           w == Way::PopupMenu || w == Way::EditMenu;
}

bool inEdit(Way w)
{
    return w == Way::EditCtrlV || w == Way::EditorMenu;
}

bool byMenu(Way w)
{
    return w == Way::EditorMenu || w == Way::PopupMenu || w == Way::EditMenu;
}

// Whether `way` reaches a cell of `kind`: a list of entries only has no
// line to paste into from its own menu, and its arrows walk its list.
bool reaches(Way way, Kind kind)
{
    if (kind == Kind::FixedList)
        return way != Way::EditorMenu && way != Way::ArrowAtEnd;
    return true;
}

// The value a cell of `kind` takes, the next ones to try where its form
// refuses it (a station's text), and the text a paste brings that it refuses
// (empty where every text is taken or cut to fit).
struct Given
{
    QString taken, refused;
    QStringList next;
};

std::optional<Given> givenFor(grid::Spread& g, long c, long r, Kind kind)
{
    Given out;
    const QString shown = g.cellText(c, r);
    auto takes = [&](const QString& t) {
        const entry::Verdict v = g.admitted(c, r, t);
        return v.taken() && !v.text.isEmpty() && v.text != shown;
    };
    switch (kind) {
    case Kind::FixedList: {
        const QStringList entries = listOf(g, c, r);
        for (const QString& e : entries)
            if (out.taken.isEmpty() && chosenBy(entries, e) == e && e != shown)
                out.taken = e;
        for (const QString& t : {QStringLiteral("中央"), QStringLiteral("XYZ")})
            if (out.refused.isEmpty() && !entries.contains(t))
                out.refused = t;
        break;
    }
    case Kind::TypedList: {
        // The start of an entry that is no entry itself, nor alike one (a
        // half-width 「m」 is the list's 「ｍ」): stored as typed, never as
        // the entry it begins.
        const QStringList entries = listOf(g, c, r);
        for (const QString& e : entries)
            if (out.taken.isEmpty() && entry::characterCount(e) >= 2) {
                const QString start = entry::leftCharacters(e, entry::characterCount(e) - 1);
                if (entry::listEntry(entries, start) < 0 && takes(start))
                    out.taken = start;
            }
        if (out.taken.isEmpty() && takes(QStringLiteral("ZQ")))
            out.taken = QStringLiteral("ZQ");
        break;
    }
    case Kind::Number:
        for (const char* t : {"8.6", "86.42", "864", "86", "8", "1"})
            if (out.taken.isEmpty() && takes(QString::fromLatin1(t)))
                out.taken = QString::fromLatin1(t);
        break;
    case Kind::Date:
        for (const char* t : {"2024/04/05", "20240405", "R6.4.5"})
            if (out.taken.isEmpty() && takes(QString::fromLatin1(t)))
                out.taken = QString::fromLatin1(t);
        break;
    case Kind::Text:
        for (const QString& t : {QStringLiteral("印字"), QStringLiteral("ZQ"), QStringLiteral("8")})
            if (takes(t))
                (out.taken.isEmpty() ? out.taken : out.next.emplace_back()) = t;
        break;
    }
    if (kind != Kind::FixedList && kind != Kind::Text && !g.admitted(c, r, QStringLiteral("T-14")).taken())
        out.refused = QStringLiteral("T-14");
    if (out.taken.isEmpty())
        return std::nullopt;
    return out;
}

// The line the cell's editor types into, once F2 has opened it.
QLineEdit* editorLine()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line;
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->lineEdit();
    return nullptr;
}

// A shown cell beside (c, r) on its row, else above or below it.
std::optional<std::pair<long, long>> besides(grid::Spread& g, long c, long r)
{
    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (shownCell(g, c + dc, r + dr))
            return std::pair{c + dc, r + dr};
    return std::nullopt;
}

// Sheets whose page prints nothing of their grids in a job like this one:
// the sheet key's start, and why.
const std::pair<const char*, const char*> kGridsUnprinted[] = {
    {"B090", "the schedule's item rows print only within the works period, which the job leaves "
             "empty"},
};

bool gridsUnprinted(const std::string& key)
{
    for (const auto& [sheet, why] : kGridsUnprinted)
        if (key.rfind(sheet, 0) == 0)
            return true;
    return false;
}

// The step of a table that went wrong: the place and what was met there.
struct Faults
{
    std::vector<std::string> lines;
    void add(const std::string& where, const std::string& what) { lines.push_back(where + ": " + what); }
};

} // namespace

TEST_P(InputMatrix, EveryWayIntoEveryCellKindLeavesWhatKeysLeaveOnScreenInTheDataFileAndOnThePage)
{
    int shard = -1;
    Faults faults;
    std::map<std::pair<Kind, Way>, int> met;   // value ways, by cell kind
    std::map<std::pair<Kind, Way>, int> refusedBy;
    int computed = 0, pages = 0, untaken = 0;
    std::vector<std::string> untakenAt;

    for (const std::string& key : chosen) {
        if (++shard % kShards != GetParam() || !formwalk::wantedSheet("VELKAN_MATRIX_SHEETS", key))
            continue;
        const auto started = std::chrono::steady_clock::now();
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        // The value each cell holds at the end, and the keys that put it.
        struct Left
        {
            std::string where;
            QString grid;
            long col = 0, row = 0;
            QString taken, shown;
            Kind kind;
            QString byKeys; // what the keys left when it was walked
        };
        std::vector<Left> left;
        // The menus are met on one cell of each kind of each grid.
        std::set<std::tuple<const grid::Spread*, Kind, bool>> menusMet;
        int column = 0;
        for (grid::Spread* g : gridsOf(*form)) {
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long first = 0, last = 0, locked = 0;
                for (long r = 1; r <= g->MaxRows(); ++r) {
                    if (!shownCell(*g, c, r))
                        continue;
                    g->setCol(c);
                    g->setRow(r);
                    if (g->Lock()) {
                        locked = locked ? locked : r;
                        continue;
                    }
                    first = first ? first : r;
                    last = r;
                }
                if (locked && !first) {
                    // A column the form works out: keys and a paste change
                    // nothing in it.
                    const std::string where = placeOf(key, *g, c, locked);
                    clickCell(*g, c, locked);
                    if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != locked)
                        continue; // a click never stops on it
                    const QString shown = g->cellText(c, locked);
                    const Stored before = readStored(tables, record);
                    typeEach(QStringLiteral("5"));
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
                    keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                    keyAtFocus(Qt::Key_Delete);
                    if (g->cellText(c, locked) != shown)
                        faults.add(where, "a key, a paste or Delete changed a worked-out cell");
                    if (!changes(before, readStored(tables, record)).empty())
                        faults.add(where, "a key, a paste or Delete on a worked-out cell changed the data file");
                    ++computed;
                    continue;
                }
                if (!first)
                    continue;
                const std::optional<Kind> kind = kindOf(*g, c, first);
                if (!kind)
                    continue;
                ++column;
                for (long r : std::set<long>{first, last}) {
                    const bool atFirst = r == first;
                    // The main window has the keyboard when a step begins, as
                    // the window system gives it back after a menu.
                    auto keyboardHome = [&] {
                        if (!window->isActiveWindow()) {
                            window->activateWindow();
                            if (!QTest::qWaitForWindowActive(window, 1000))
                                faults.add(placeOf(key, *g, c, r), "the main window does not take the keyboard back");
                        }
                    };
                    std::string where = placeOf(key, *g, c, r) + " " + nameOf(*kind);
                    // Emptied first, so that each way is seen to put its value in.
                    clickCell(*g, c, r);
                    if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r) {
                        faults.add(where, "a click does not make it the active cell");
                        continue;
                    }
                    auto empty = [&] {
                        keyboardHome();
                        clickCell(*g, c, r);
                        if (g->EditMode())
                            keyAtFocus(Qt::Key_Escape);
                        keyAtFocus(Qt::Key_Delete);
                    };
                    empty();
                    const QString shown0 = g->cellText(c, r);
                    const Stored stored0 = readStored(tables, record);
                    std::optional<Given> given = givenFor(*g, c, r, *kind);
                    if (!given)
                        continue;
                    const std::string place = where;
                    where += " 「" + given->taken.toStdString() + "」";

                    // Puts `text` into the cell by `way`, and leaves it.
                    auto put = [&](Way way, const QString& text) {
                        keyboardHome();
                        clickCell(*g, c, r);
                        if (g->EditMode())
                            keyAtFocus(Qt::Key_Escape);
                        QToolTip::hideText();
                        QGuiApplication::clipboard()->setText(text);
                        switch (way) {
                        case Way::Keys:
                            typeEach(text);
                            keyAtFocus(Qt::Key_Return);
                            break;
                        case Way::CellCtrlV:
                            keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                            break;
                        case Way::PopupMenu:
                            pasteFromPopup(*window, *g, c, r);
                            break;
                        case Way::EditMenu:
                            pasteFromEditMenu(*window);
                            break;
                        case Way::EditCtrlV:
                        case Way::EditorMenu: {
                            keyAtFocus(Qt::Key_F2);
                            QLineEdit* line = editorLine();
                            if (g->EditMode() && !line && *kind == Kind::FixedList) {
                                // Its list is open: the paste goes to it.
                                keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                                break;
                            }
                            if (!g->EditMode() || !line) {
                                faults.add(where, std::string(nameOf(way)) + ": F2 opens no editor");
                                return;
                            }
                            scrollIntoSight(*form, *line);
                            line->selectAll();
                            if (way == Way::EditCtrlV)
                                keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                            else
                                pasteFromOwnMenu(*line);
                            break;
                        }
                        case Way::WheelKeys:
                            wheelUp(*g, 3);
                            if (g->ActiveCol() != c || g->ActiveRow() != r)
                                faults.add(where, "the wheel moved the active cell");
                            typeEach(text);
                            keyAtFocus(Qt::Key_Return);
                            break;
                        case Way::ShiftKeys:
                            if (const auto other = besides(*g, c, r))
                                clickCell(*g, other->first, other->second, true);
                            if (g->ActiveCol() != c || g->ActiveRow() != r)
                                faults.add(where, "a Shift+click moved the active cell");
                            typeEach(text);
                            keyAtFocus(Qt::Key_Return);
                            break;
                        case Way::ArrowAtEnd:
                            typeEach(text);
                            keyAtFocus(atFirst ? Qt::Key_Up : Qt::Key_Down);
                            break;
                        }
                        // What is told is read once the step is done, as the
                        // user reads it.
                        QTest::qWait(byMenu(way) ? 0 : 20);
                    };
                    // A paste is left with Enter, as the keys are.
                    auto leaveCell = [&](Way way) {
                        if (pasted(way) && formwalk::focusIn(*g))
                            keyAtFocus(Qt::Key_Return);
                    };

                    // Keys: the measure.
                    size_t asked = prompter.questions().size();
                    put(Way::Keys, given->taken);
                    // A text the form refuses beyond the cell's own rule: the
                    // next one it may take.
                    while (g->cellText(c, r) == shown0 && !given->next.isEmpty()) {
                        given->taken = given->next.takeFirst();
                        where = place + " 「" + given->taken.toStdString() + "」";
                        asked = prompter.questions().size();
                        put(Way::Keys, given->taken);
                    }
                    const QStringList toldByKeys = toldSince(prompter, asked).messages;
                    const QString shownByKeys = g->cellText(c, r);
                    const Stored storedByKeys = readStored(tables, record);
                    if (shownByKeys == shown0) {
                        // Refused by keys the form checks beyond the cell's
                        // own rule (a station's text): other tables' matter.
                        ++untaken;
                        untakenAt.push_back(where);
                        continue;
                    }
                    if (*kind == Kind::TypedList && shownByKeys != given->taken)
                        faults.add(where, "keys leave 「" + shownByKeys.toStdString() +
                                              "」, not what was typed");
                    // Esc after the keys takes them back.
                    empty();
                    const Stored emptied = readStored(tables, record);
                    clickCell(*g, c, r);
                    typeEach(given->taken);
                    keyAtFocus(Qt::Key_Escape);
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                    if (g->cellText(c, r) != shown0 || readStored(tables, record) != emptied)
                        faults.add(where, "Esc after the keys kept 「" + g->cellText(c, r).toStdString() + "」");
                    auto unchanged = [&](const char* after) {
                        if (g->cellText(c, r) != shown0)
                            faults.add(where, std::string(after) + " the cell shows 「" +
                                                  g->cellText(c, r).toStdString() + "」");
                        for (const auto& [field, value] : changes(emptied, readStored(tables, record)))
                            faults.add(where, std::string(after) + " " + field + " holds \"" + value + "\"");
                    };
                    // F2, a key, Esc.
                    clickCell(*g, c, r);
                    keyAtFocus(Qt::Key_F2);
                    if (!g->EditMode())
                        faults.add(where, "F2 does not edit the cell");
                    typeAtFocus(QStringLiteral("1"));
                    keyAtFocus(Qt::Key_Escape);
                    if (g->EditMode())
                        faults.add(where, "Esc leaves the edit open");
                    unchanged("after F2, a key and Esc:");
                    // Up on the first row and Down on the last, out of edit:
                    // the keyboard stays in the form's grids (a stack of them
                    // moves on to the grid above or below).
                    clickCell(*g, c, r);
                    keyAtFocus(atFirst ? Qt::Key_Up : Qt::Key_Down);
                    bool inGrid = false;
                    for (grid::Spread* other : gridsOf(*form))
                        inGrid = inGrid || formwalk::focusIn(*other);
                    if (!inGrid)
                        faults.add(where, atFirst ? "Up took the keyboard out of the grids"
                                                  : "Down took the keyboard out of the grids");
                    if (QApplication::activeModalWidget())
                        faults.add(where, "an arrow at the grid's end brought up a dialog");
                    unchanged(atFirst ? "after Up:" : "after Down:");
                    // Alt+Down opens a list cell's list, and no other cell's.
                    clickCell(*g, c, r);
                    keyAtFocus(Qt::Key_Down, Qt::AltModifier);
                    QComboBox* shownList = nullptr;
                    for (QComboBox* b : g->findChildren<QComboBox*>())
                        if (b->view() && b->view()->isVisible())
                            shownList = b;
                    // A list with no entries yet (a figure's sides before its
                    // points are given) has nothing to open.
                    const bool list = *kind == Kind::FixedList || *kind == Kind::TypedList;
                    const bool entries = list && !listOf(*g, c, r).isEmpty();
                    if (list ? entries && !shownList : shownList != nullptr)
                        faults.add(where, list ? "Alt+Down does not open the list"
                                               : "Alt+Down opened a list on a cell without one");
                    if (shownList)
                        shownList->hidePopup();
                    settle();
                    keyAtFocus(Qt::Key_Escape);
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                    unchanged("after Alt+Down and Esc:");

                    // Every other way, the ways turned round column by column
                    // so that each is the last on some cells: their values
                    // are what the page prints.
                    std::vector<Way> ways = {Way::CellCtrlV, Way::EditCtrlV, Way::ArrowAtEnd};
                    if (atFirst)
                        ways.insert(ways.end(), {Way::WheelKeys, Way::ShiftKeys});
                    if (atFirst && menusMet.insert({g, *kind, false}).second)
                        for (Way w : {Way::EditorMenu, Way::PopupMenu, Way::EditMenu})
                            ways.push_back(w);
                    std::rotate(ways.begin(), ways.begin() + column % ways.size(), ways.end());
                    for (Way way : ways) {
                        if (!reaches(way, *kind))
                            continue;
                        const std::string at = where + ", " + nameOf(way);
                        empty();
                        if (g->cellText(c, r) != shown0)
                            faults.add(at, "Delete left 「" + g->cellText(c, r).toStdString() + "」");
                        for (const auto& [field, value] : changes(storedByKeys, readStored(tables, record)))
                            if (storedByKeys.count(field) && stored0.count(field) &&
                                stored0.at(field) != storedByKeys.at(field) &&
                                value == storedByKeys.at(field))
                                faults.add(at, "Delete left " + field + " holding \"" + value + "\"");
                        asked = prompter.questions().size();
                        put(way, given->taken);
                        if (::testing::Test::HasFatalFailure())
                            return;
                        const QStringList told = toldSince(prompter, asked).messages;
                        leaveCell(way);
                        const QString now = g->cellText(c, r);
                        if (now != shownByKeys)
                            faults.add(at, "the cell shows 「" + now.toStdString() + "」 where keys left 「" +
                                               shownByKeys.toStdString() + "」");
                        for (const auto& [field, value] : changes(storedByKeys, readStored(tables, record)))
                            faults.add(at, field + " holds \"" + value + "\" where keys left \"" +
                                               (storedByKeys.count(field) ? storedByKeys.at(field) : "") + "\"");
                        if (told != toldByKeys)
                            faults.add(at, "told \"" + told.join(QLatin1Char('|')).toStdString() +
                                               "\" where keys told \"" +
                                               toldByKeys.join(QLatin1Char('|')).toStdString() + "\"");
                        ++met[{*kind, way}];
                    }
                    ++met[{*kind, Way::Keys}];
                    left.push_back({where, g->objectName(), c, r, given->taken, g->cellText(c, r), *kind, shownByKeys});

                    // A text the cell refuses, pasted by every way: nothing
                    // changes, and each way tells what Ctrl+V tells.
                    if (given->refused.isEmpty() || !atFirst)
                        continue;
                    const QString keep = g->cellText(c, r);
                    const Stored kept = readStored(tables, record);
                    std::vector<Way> pastes = {Way::CellCtrlV, Way::EditCtrlV};
                    if (menusMet.insert({g, *kind, true}).second)
                        for (Way w : {Way::EditorMenu, Way::PopupMenu, Way::EditMenu})
                            pastes.push_back(w);
                    std::map<bool, QString> toldFirst; // by in edit or not
                    for (Way way : pastes) {
                        if (!reaches(way, *kind))
                            continue;
                        const std::string at = placeOf(key, *g, c, r) + " " + nameOf(*kind) + " 「" +
                                               given->refused.toStdString() + "」, " + nameOf(way);
                        asked = prompter.questions().size();
                        typingtest::TipWatch tips;
                        put(way, given->refused);
                        if (::testing::Test::HasFatalFailure())
                            return;
                        // What is left in an editor is refused as it is left.
                        leaveCell(way);
                        QTest::qWait(30);
                        tips.poll();
                        const QString said =
                            (toldSince(prompter, asked).messages + tips.seen).join(QLatin1Char('\n'));
                        if (g->EditMode())
                            keyAtFocus(Qt::Key_Escape);
                        if (said.isEmpty())
                            faults.add(at, "refused without a word");
                        const bool edit = inEdit(way);
                        if (!toldFirst.count(edit))
                            toldFirst[edit] = said;
                        else if (said != toldFirst[edit])
                            faults.add(at, "told \"" + said.toStdString() + "\" where Ctrl+V told \"" +
                                               toldFirst[edit].toStdString() + "\"");
                        if (g->cellText(c, r) != keep)
                            faults.add(at, "the cell shows 「" + g->cellText(c, r).toStdString() + "」");
                        for (const auto& [field, value] : changes(kept, readStored(tables, record)))
                            faults.add(at, field + " holds \"" + value + "\"");
                        ++refusedBy[{*kind, way}];
                    }
                }
            }
        }
        if (left.empty())
            continue;

        // Left and opened again: every cell shows what it showed as it was
        // left (a later step may have changed an earlier cell: a unit).
        for (Left& l : left)
            if (auto* g = form->findChild<grid::Spread*>(l.grid))
                l.shown = g->cellText(l.col, l.row);
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const Left& l : left) {
            auto* g = form->findChild<grid::Spread*>(l.grid);
            if (!g)
                continue;
            if (g->cellText(l.col, l.row) != l.shown)
                faults.add(l.where, "opened again, the cell shows 「" +
                                        g->cellText(l.col, l.row).toStdString() + "」 for 「" +
                                        l.shown.toStdString() + "」");
        }

        // The page made from what the other ways put in reads as the page of
        // the same values typed with keys, and not as the page without them.
        ASSERT_NE(open("A000"), nullptr);
        const QString byWays = printedText(home, key, key + "-ways");
        prompter.clear();
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        // A list of entries only keeps its pick: its entry may be a unit the
        // other values are shown in, and these are typed as they were left.
        auto each = [&](const std::function<void(grid::Spread&, const Left&)>& step) {
            for (const Left& l : left)
                if (auto* g = form->findChild<grid::Spread*>(l.grid); g && l.kind != Kind::FixedList) {
                    clickCell(*g, l.col, l.row);
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                    step(*g, l);
                }
        };
        each([](grid::Spread&, const Left&) { keyAtFocus(Qt::Key_Delete); });
        ASSERT_NE(open("A000"), nullptr);
        const QString without = printedText(home, key, key + "-without");
        prompter.clear();
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        // Each is typed as it was, or, where a later step changed what it
        // shows (a value turned into another unit), as it shows.
        each([](grid::Spread&, const Left& l) {
            typeEach(l.shown == l.byKeys ? l.taken : l.shown);
            keyAtFocus(Qt::Key_Return);
        });
        ASSERT_NE(open("A000"), nullptr);
        const QString byKeys = printedText(home, key, key + "-keys");
        prompter.clear();
        if (byKeys.isEmpty()) {
            faults.add(key, "no page printed");
            continue;
        }
        ++pages;
        if (byWays != byKeys) {
            // Where the two pages first part.
            qsizetype at = 0;
            while (at < std::min(byWays.size(), byKeys.size()) && byWays.at(at) == byKeys.at(at))
                ++at;
            faults.add(key, "the page of the other ways reads \"" + byWays.mid(std::max<qsizetype>(0, at - 20), 60).toStdString() +
                                "\" where the page of keys reads \"" +
                                byKeys.mid(std::max<qsizetype>(0, at - 20), 60).toStdString() + "\"");
        }
        if (byKeys == without && !gridsUnprinted(key))
            faults.add(key, "the page prints none of the values put in");
        std::cout << key << ": " << left.size() << " cells, "
                  << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
                  << " s\n";
    }

    for (const std::string& f : faults.lines)
        ADD_FAILURE() << f;
    std::cout << "values put in, by cell kind and way:\n";
    for (const auto& [kw, n] : met)
        std::cout << "  " << nameOf(kw.first) << ", " << nameOf(kw.second) << ": " << n << "\n";
    std::cout << "refused texts pasted, by cell kind and way:\n";
    for (const auto& [kw, n] : refusedBy)
        std::cout << "  " << nameOf(kw.first) << ", " << nameOf(kw.second) << ": " << n << "\n";
    std::cout << computed << " worked-out columns, " << pages << " pages compared, " << untaken
              << " cells whose form refused the value typed\n";
    for (const std::string& u : untakenAt)
        std::cout << "  not taken: " << u << "\n";
    if (qgetenv("VELKAN_MATRIX_SHEETS").isEmpty()) {
        EXPECT_GT(pages, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, InputMatrix, ::testing::Range(0, kShards));
