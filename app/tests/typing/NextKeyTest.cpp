// Where the next key goes, on every entry form and document of a job that
// holds every sheet (the running program's folder and main window,
// offscreen), with keys to whatever has the keyboard and clicks delivered
// through the main window to whatever the pointer is over:
// - Tab and Shift+Tab out of every grid's last and first open cell: a box
//   they reach is in the work area's view with its whole text selected, so
//   the digits typed next replace it;
// - every list (a head combo, a grid's list cell) opened, its highlight
//   moved, and left by Tab, Enter, a click elsewhere, another sheet or one
//   Escape: the first four take the highlighted entry, Escape keeps what the
//   box or cell held; the screen and the data file say so; the same for the new-job
//   wizard's 部局 and the job information window's 専任区分, opened by
//   Alt+Down or a click on the arrow, moved by an arrow or a typed letter,
//   left by Tab, Enter, a click elsewhere or one Escape;
// - the pop-up menu's 貼り付け, opened by a right-click on a cell other than
//   the current one, pastes into the cell right-clicked; opened by a
//   right-click on a cell's open editor, into the text being typed;
// - a double-click on a sketch box reaches it: the first click moves nothing.

#include "forms/testing/MenuClicks.h"
#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"

#include "entry/Entry.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "shell/Mod_Wizard.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <iostream>
#include <optional>
#include <set>
#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace storedrows;
using namespace cellways;

class NextKey : public programtest::EveryFormJob
{
protected:
    NextKey()
        : EveryFormJob("velkan-nextkey", QStringLiteral("次の鍵事業"), QStringLiteral("次の鍵工事"),
                       Walk::Yes)
    {
    }
    QWidget& workArea() { return *window->workArea()->viewport(); }
    // Whether the work area shows all of `w`.
    bool inView(QWidget& w)
    {
        const QRect r(w.mapTo(&workArea(), QPoint(0, 0)), w.size());
        return w.isVisible() && workArea().rect().contains(r);
    }
    // The node of `key` clicked through the window (twice when the first
    // click went to a list that closed).
    void clickNodeThroughWindow(const std::string& key)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr);
        QTreeWidget* tree = window->reportTree();
        tree->scrollToItem(node);
        settle();
        ASSERT_TRUE(clickAt(*tree->viewport(), tree->visualItemRect(node)));
        if (programtest::shownForm(*window) &&
            window->reportTree()->SelectedItem() != node) {
            ASSERT_TRUE(clickAt(*tree->viewport(), tree->visualItemRect(node)));
        }
    }
    // A key as the window system brings it: to the open list while one is
    // up, else to whatever has the keyboard.
    void keyThroughWindow(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(window->windowHandle(), key, mods);
        settle();
    }
    const std::string away = "A000";
};

// The text box that has the keyboard, if one does: a combo's line stands
// for its combo.
QLineEdit* boxWithKeys()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return nullptr;
}

// The open cell of `g` first (or last) in reading order.
std::optional<formwalk::Cell> endCell(grid::Spread& g, bool last)
{
    const long rows = g.MaxRows(), cols = g.MaxCols();
    for (long i = 0; i < rows * cols; ++i) {
        const long at = last ? rows * cols - 1 - i : i;
        const long r = at / cols + 1, c = at % cols + 1;
        if (formwalk::typable(g, c, r))
            return formwalk::Cell{c, r};
    }
    return std::nullopt;
}

// Cell (c, r) clicked as the user starts on it: true where the cursor is
// there out of edit. A cell the form keeps the cursor off is a place the
// table passes over, noted with `why`.
bool startedAt(grid::Spread& g, long c, long r, PassedOverList& passed, const std::string& where,
               const char* why = "the form keeps the cursor off the cell")
{
    const Start start = startAt(g, c, r);
    if (start == Start::KeptOff)
        passed.note(where, why);
    return start == Start::AtCell;
}

// The places each table passes over, and why it may.
const std::vector<PassedOver> kTabPassedOver = {
    {"A100 sprBody (30,1) 備 考 Tab",
     "a click on the first row's remark leaves the cursor on another cell; not yet looked into"},
};
// The work-kind and grade lists are the job's own histories of the names
// typed there: a new job's are empty.
const std::vector<PassedOver> kEscapePassedOver = {
    {"A010 sprBody (1,1) 工 種 Escape", "the work kinds typed before: none in a new job"},
    {"A010 sprBody (2,1) 規 格 Escape", "the grades typed before: none in a new job"},
    {"B090 sprBody_0 (1,1) 工種 Escape", "the work kinds typed before: none in a new job"},
    {"B090 sprBody_0 (2,1) 種別 Escape", "the kinds typed before: none in a new job"},
    // Seen so, not yet looked into further.
    {"A340 sprBody_0 (8,1) 単位 Escape", "the only unit its keys pick is the one the list opens on"},
    {"A340 sprBody_0 (10,1) 単位 Escape", "the only unit its keys pick is the one the list opens on"},
};
// Grids no pasted value can go into.
constexpr const char* kNoOpenCell =
    "in a new job no cell of its first 40 rows is an open text or number cell (locked, worked out or a list)";
const std::vector<PassedOver> kPastePassedOver = {
    {"A040-001 sprBody_0", kNoOpenCell},
    {"A040-001 sprBody_1", kNoOpenCell},
    {"A040-002 sprBody_0", kNoOpenCell},
    {"A040-002 sprBody_1", kNoOpenCell},
    {"A040-003 sprBody_0", kNoOpenCell},
    {"A040-003 sprBody_1", kNoOpenCell},
    {"A040-004 sprBody_0", kNoOpenCell},
    {"A070-001 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-001 sprHanrei", "the chart's legend: no cell the user types"},
    {"A070-002 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-002 sprHanrei", "the chart's legend: no cell the user types"},
    {"A070-003 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-003 sprHanrei", "the chart's legend: no cell the user types"},
    {"A070-004 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-004 sprHanrei", "the chart's legend: no cell the user types"},
    {"A070-005 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-005 sprHanrei", "the chart's legend: no cell the user types"},
    {"A070-006 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A070-006 sprHanrei", "the chart's legend: no cell the user types"},
    {"A100 sprSum", "totals worked out from the sheet: no cell the user types"},
    {"A180-001 sprBody_2", kNoOpenCell},
    {"A180-001 sprBody_3", kNoOpenCell},
    {"A180-001 sprBody_4", kNoOpenCell},
    {"A180-001 sprBody_5", kNoOpenCell},
    {"A180-002 sprBody_2", kNoOpenCell},
    {"A180-002 sprBody_3", kNoOpenCell},
    {"A180-002 sprBody_4", kNoOpenCell},
    {"A180-002 sprBody_5", kNoOpenCell},
    {"A180-003 sprBody_2", kNoOpenCell},
    {"A180-003 sprBody_3", kNoOpenCell},
    {"A180-003 sprBody_4", kNoOpenCell},
    {"A180-003 sprBody_5", kNoOpenCell},
    {"A390-002 sprBody_1", kNoOpenCell},
    {"A390-003 sprBody_1", kNoOpenCell},
    {"A390-004 sprBody_1", kNoOpenCell},
    {"A390-005 sprBody_1", kNoOpenCell},
    {"A390-006 sprBody_1", kNoOpenCell},
};
const std::vector<PassedOver> kHeadListPassedOver = {};

} // namespace

// Tab out of every grid's last open cell and Shift+Tab out of its first:
// where the keyboard lands in a box, the box is in view and offers its whole
// text, and the digits typed there replace it. A050's Tab out of its last
// grid went to 路線名, out of sight with the caret at its end, and the
// digits were appended to the stored route name.
TEST_F(NextKey, TabOutOfAGridsEndsReachesABoxInViewThatTheKeysReplace)
{
    PassedOverList passed("Tab out of a grid's ends", kTabPassedOver);
    int boxes = 0;
    std::set<std::string> forms;
    eachForm(
        [&](const std::string& key, QWidget& form) {
            for (grid::Spread* g : gridsOf(form)) {
                for (const bool forward : {true, false}) {
                    const auto cell = endCell(*g, forward);
                    if (!cell)
                        continue;
                    const auto [c, r] = *cell;
                    const std::string where =
                        placeOf(key, *g, c, r) + (forward ? " Tab" : " Shift+Tab");
                    SCOPED_TRACE(where);
                    if (!startedAt(*g, c, r, passed, where))
                        continue;
                    keyAtFocus(forward ? Qt::Key_Tab : Qt::Key_Backtab);
                    QTest::qWait(20);
                    QLineEdit* box = boxWithKeys();
                    // A box that holds nothing yet is given a value first, as
                    // a job's route name is, and reached again.
                    if (box && box->text().isEmpty() && !box->isReadOnly() &&
                        !formwalk::focusIn(*g)) {
                        typeAtFocus(QStringLiteral("R1"));
                        if (!clickCell(*g, c, r))
                            continue;
                        if (g->EditMode())
                            keyAtFocus(Qt::Key_Escape);
                        keyAtFocus(forward ? Qt::Key_Tab : Qt::Key_Backtab);
                        QTest::qWait(20);
                        box = boxWithKeys();
                    }
                    if (!box || formwalk::focusIn(*g) || box->text().isEmpty() || box->isReadOnly())
                        continue;
                    for (QWidget* w = box; w; w = w->parentWidget())
                        if (qobject_cast<grid::Spread*>(w))
                            box = nullptr;
                    if (!box)
                        continue;
                    ++boxes;
                    forms.insert(key.substr(0, 4));
                    const QString was = box->text();
                    QWidget* shown =
                        qobject_cast<QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
                    EXPECT_TRUE(inView(*shown))
                        << where << ": " << shown->objectName().toStdString() << " is out of sight";
                    EXPECT_EQ(box->selectedText().toStdString(), was.toStdString())
                        << where << ": " << shown->objectName().toStdString()
                        << " does not offer its whole text (caret at " << box->cursorPosition()
                        << ")";
                    typeAtFocus(QStringLiteral("61"));
                    EXPECT_FALSE(box->text().startsWith(was) && box->text() != was)
                        << where << ": the digits were added to 「" << was.toStdString() << "」: 「"
                        << box->text().toStdString() << "」";
                }
            }
        },
        "VELKAN_NEXTKEY_SHEETS");
    std::cout << boxes << " boxes reached by Tab and Shift+Tab out of grids, on " << forms.size()
              << " forms\n";
    passed.check();
    EXPECT_TRUE(forms.count("A050")) << "A050's route name was reached";
}

namespace {

// How the user leaves a list that is open.
enum class Leave { Tab, Enter, Click, Sheet, Escape };

const char* nameOf(Leave way)
{
    switch (way) {
    case Leave::Tab: return "Tab";
    case Leave::Enter: return "Enter";
    case Leave::Click: return "a click elsewhere";
    case Leave::Sheet: return "a click on another sheet";
    case Leave::Escape: return "one Escape";
    }
    return "";
}

constexpr Leave allWays[] = {Leave::Tab, Leave::Enter, Leave::Click, Leave::Sheet, Leave::Escape};

// The head combos of the shown form a user picks from: shown, enabled, with
// two entries at least, none a grid's own.
std::vector<QString> headCombos(QWidget& form)
{
    std::vector<QString> out;
    for (QComboBox* c : form.findChildren<QComboBox*>()) {
        bool inGrid = false;
        for (QWidget* w = c; w && w != &form; w = w->parentWidget())
            inGrid = inGrid || qobject_cast<grid::Spread*>(w);
        if (!inGrid && c->isVisibleTo(&form) && c->isEnabled() && c->count() >= 2 &&
            !c->objectName().isEmpty())
            out.push_back(c->objectName());
    }
    return out;
}

// A point of the form beside `w` where a click lands on the form itself or
// a caption: no box, no grid, no button.
std::optional<QPoint> plainSpot(QWidget& form, QWidget& area)
{
    for (int y = 4; y < form.height(); y += 6)
        for (int x = 4; x < form.width(); x += 6) {
            const QPoint inArea = form.mapTo(&area, QPoint(x, y));
            if (!area.rect().contains(inArea))
                continue;
            QWidget* hit = form.childAt(x, y);
            if (!hit || (qobject_cast<QLabel*>(hit) && hit->focusPolicy() == Qt::NoFocus &&
                         !qobject_cast<QLabel*>(hit)->hasScaledContents()))
                if (!hit || hit->parentWidget() == &form)
                    return form.mapToGlobal(QPoint(x, y));
        }
    return std::nullopt;
}

} // namespace

// Every head combo of every form and document opened as the user opens it
// (the keyboard in it, Alt+Down), its highlight moved by Down, then left by
// Tab, Enter, a click elsewhere on the form, a click on another sheet, or
// one Escape: the list is closed, the first four leave the combo with the
// entry highlighted (shown again when the sheet is opened again, and held
// by the data file where the combo stores its text), Escape with what it
// held. A020's 測定者 kept its list open on Tab and a click closed it on
// the old name; A300's tolerance and A060's 差の単位 the same.
TEST_F(NextKey, AnOpenHeadListIsLeftWithItsHighlightAndEscapeKeepsTheOldValue)
{
    PassedOverList passed("An open head list left", kHeadListPassedOver);
    // The job's staff: two measurers typed on two sheets, so that every
    // sheet's 測定者 offers them.
    int named = 0;
    for (const std::string& key : chosen) {
        if (named == 2)
            break;
        QWidget* form = open(key);
        auto* measurer = form ? form->findChild<QComboBox*>(QStringLiteral("dbcSokutei")) : nullptr;
        if (!measurer || !measurer->isEnabled() || !measurer->isEditable() || !form->isEnabled())
            continue;
        scrollIntoSight(*form, *measurer);
        measurer->setFocus(Qt::TabFocusReason);
        settle();
        typeAtFocus(named == 0 ? QStringLiteral("Yamada") : QStringLiteral("Sato"));
        keyThroughWindow(Qt::Key_Tab);
        ASSERT_NE(open(away), nullptr);
        ++named;
    }
    int lists = 0;
    std::set<std::string> forms;
    eachForm(
        [&](const std::string& key, QWidget& shown) {
            const long record = recordOf(key);
            const std::vector<QString> combos = headCombos(shown);
            for (const QString& name : combos) {
                for (Leave way : allWays) {
                    QWidget* form = open(key);
                    ASSERT_NE(form, nullptr);
                    auto* combo = form->findChild<QComboBox*>(name);
                    ASSERT_NE(combo, nullptr) << name.toStdString();
                    const std::string where =
                        key + " " + name.toStdString() + " left by " + nameOf(way);
                    SCOPED_TRACE(where);
                    scrollIntoSight(*form, *combo);
                    combo->setFocus(Qt::TabFocusReason);
                    settle();
                    const QString before = combo->currentText();
                    const std::vector<std::string> tables = tablesOf(record);
                    const Stored stored = readStored(tables, record);
                    keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
                    QWidget* popup = QApplication::activePopupWidget();
                    if (!popup) {
                        ADD_FAILURE() << where << ": Alt+Down opens no list";
                        break;
                    }
                    // The highlight moved by the arrows to the nearest entry
                    // with a name other than the one shown: below the
                    // highlight where there is one, else above it.
                    QAbstractItemView* view = combo->view();
                    const int row = view->currentIndex().row();
                    int target = -1;
                    for (int i = row + 1; i < combo->count() && target < 0; ++i)
                        if (!combo->itemText(i).trimmed().isEmpty() && combo->itemText(i) != before)
                            target = i;
                    for (int i = row - 1; i >= 0 && target < 0; --i)
                        if (!combo->itemText(i).trimmed().isEmpty() && combo->itemText(i) != before)
                            target = i;
                    // Keys in the open list go to the list itself.
                    QWidget* listKeys = popup->focusWidget() ? popup->focusWidget() : view;
                    // A list opened with its highlight on the only other
                    // entry (a box whose text is no entry of its own list's
                    // choosing): the arrows move off it and back.
                    if (target < 0 && row >= 0 && !combo->itemText(row).trimmed().isEmpty() &&
                        combo->itemText(row) != before && combo->count() >= 2) {
                        const bool down = row + 1 < combo->count();
                        QTest::keyClick(listKeys, down ? Qt::Key_Down : Qt::Key_Up);
                        settle();
                        EXPECT_NE(view->currentIndex().row(), row) << where << ": the arrows do not move the highlight";
                        QTest::keyClick(listKeys, down ? Qt::Key_Up : Qt::Key_Down);
                        settle();
                        target = row;
                    }
                    if (target < 0) {
                        passed.note(where, "its list holds no named entry but the one shown");
                        keyThroughWindow(Qt::Key_Escape);
                        continue;
                    }
                    for (int n = 0; n < combo->count() && view->currentIndex().row() != target; ++n) {
                        QTest::keyClick(listKeys, target > row ? Qt::Key_Down : Qt::Key_Up);
                        settle();
                    }
                    const QString pick = combo->itemText(view->currentIndex().row());
                    if (pick != combo->itemText(target)) {
                        ADD_FAILURE() << where << ": the arrows do not move the open list's highlight to 「"
                                      << combo->itemText(target).toStdString() << "」; it stays on 「"
                                      << pick.toStdString() << "」";
                        keyThroughWindow(Qt::Key_Escape);
                        continue;
                    }
                    ++lists;
                    forms.insert(key.substr(0, 4));
                    std::optional<QPoint> spot;
                    switch (way) {
                    case Leave::Tab:
                        keyThroughWindow(Qt::Key_Tab);
                        break;
                    case Leave::Enter:
                        keyThroughWindow(Qt::Key_Return);
                        break;
                    case Leave::Escape:
                        keyThroughWindow(Qt::Key_Escape);
                        break;
                    case Leave::Click:
                        spot = plainSpot(*form, workArea());
                        if (!spot) {
                            ADD_FAILURE() << where << ": no plain spot in sight";
                            keyThroughWindow(Qt::Key_Escape);
                            continue;
                        }
                        clickThroughMainWindow(*window, *spot);
                        break;
                    case Leave::Sheet:
                        clickNodeThroughWindow(away);
                        break;
                    }
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                        << where << ": the list stays open";
                    const QString want = way == Leave::Escape ? before : pick;
                    if (way != Leave::Sheet)
                        EXPECT_EQ(combo->currentText().toStdString(), want.toStdString())
                            << where << ": the combo shows another entry";
                    if (way == Leave::Escape)
                        keyThroughWindow(Qt::Key_Tab);
                    // The sheet left and opened again shows what was kept.
                    ASSERT_NE(open(away), nullptr);
                    const Stored after = readStored(tables, record);
                    bool holds = false, held = false;
                    for (const auto& [field, value] : after)
                        held = held || QString::fromStdString(value) == pick;
                    for (const auto& [field, value] : changes(stored, after))
                        holds = holds || QString::fromStdString(value) == pick;
                    if (way == Leave::Escape)
                        EXPECT_FALSE(holds)
                            << where << ": the data file took 「" << pick.toStdString() << "」";
                    form = open(key);
                    ASSERT_NE(form, nullptr);
                    combo = form->findChild<QComboBox*>(name);
                    ASSERT_NE(combo, nullptr);
                    EXPECT_EQ(combo->currentText().toStdString(), want.toStdString())
                        << where << ": the sheet opened again shows another entry"
                        << (held ? "" : " (the data file holds no 「" + pick.toStdString() + "」)");
                }
            }
        },
        "VELKAN_NEXTKEY_SHEETS");
    std::cout << lists << " head lists left, on " << forms.size() << " forms\n";
    passed.check();
    for (const char* sheet : {"A020", "A060", "A300"})
        EXPECT_TRUE(forms.count(sheet)) << sheet << "'s head lists were opened";
}

// The first list cell of each column of every grid of every form, its list
// opened by Alt+Down and an entry chosen there by the keys of its name,
// then one Escape and Tab: the cell keeps what it held, and the data file
// holds no chosen entry. A010's 単位 took Kl over m3 so.
TEST_F(NextKey, OneEscapeInAGridsOpenListKeepsTheCellsValue)
{
    PassedOverList passed("One Escape in a grid's open list", kEscapePassedOver);
    int lists = 0;
    std::set<std::string> forms;
    eachForm(
        [&](const std::string& key, QWidget& shown) {
            const long record = recordOf(key);
            for (const GridCell& cell : firstCellOfEachColumn(shown, listCell)) {
                QWidget* form = open(key);
                ASSERT_NE(form, nullptr) << key;
                auto* g = form->findChild<grid::Spread*>(cell.name);
                ASSERT_NE(g, nullptr) << key << " " << cell.name.toStdString();
                const long c = cell.col, r = cell.row;
                const std::string where = placeOf(key, *g, c, r) + " Escape";
                SCOPED_TRACE(where);
                QString pick;
                const QString before = g->cellText(c, r);
                const QStringList entries = listOf(*g, c, r);
                for (const QString& e : entries)
                    if (pick.isEmpty() && !e.trimmed().isEmpty() && e != before &&
                        chosenBy(entries, e) == e)
                        pick = e;
                if (pick.isEmpty()) {
                    passed.note(where, "no entry but the cell's own is chosen by its keys");
                    continue;
                }
                if (!startedAt(*g, c, r, passed, where))
                    continue;
                const std::vector<std::string> tables = tablesOf(record);
                const Stored stored = readStored(tables, record);
                keyAtFocus(Qt::Key_Down, Qt::AltModifier);
                if (!QApplication::activePopupWidget()) {
                    ADD_FAILURE() << where << ": Alt+Down opens no list";
                    continue;
                }
                // An entry other than the one the open list highlights, so
                // that the keys have a highlight to move.
                auto* list = g->findChild<QComboBox*>(QStringLiteral("spreadCombo"));
                const QModelIndex opened = list ? list->view()->currentIndex() : QModelIndex();
                if (opened.isValid() && list->itemText(opened.row()) == pick)
                    for (const QString& e : entries)
                        if (e != pick && !e.trimmed().isEmpty() && e != before && chosenBy(entries, e) == e) {
                            pick = e;
                            break;
                        }
                if (opened.isValid() && list->itemText(opened.row()) == pick) {
                    passed.note(where, "the list opens on the one entry its keys choose");
                    keyAtFocus(Qt::Key_Escape);
                    continue;
                }
                typeIntoOpenList(pick);
                // The keys moved the open list's highlight to the entry they
                // name: Escape has a choice to drop.
                const QModelIndex lit = list ? list->view()->currentIndex() : QModelIndex();
                EXPECT_EQ((lit.isValid() ? list->itemText(lit.row()) : QString()).toStdString(),
                          pick.toStdString())
                    << where << ": the keys of 「" << pick.toStdString()
                    << "」 did not move the open list's highlight to it";
                keyAtFocus(Qt::Key_Escape);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                    << where << ": the list stays open";
                keyAtFocus(Qt::Key_Tab);
                ++lists;
                forms.insert(key.substr(0, 4));
                EXPECT_EQ(g->cellText(c, r).toStdString(), before.toStdString())
                    << where << ": the cell took 「" << pick.toStdString() << "」";
                ASSERT_NE(open(away), nullptr);
                for (const auto& [field, value] : changes(stored, readStored(tables, record)))
                    EXPECT_NE(QString::fromStdString(value), pick)
                        << where << ": the data file took it in " << field;
            }
        },
        "VELKAN_NEXTKEY_SHEETS");
    std::cout << lists << " grid lists dropped by Escape, on " << forms.size() << " forms\n";
    passed.check();
    for (const char* sheet : {"A010", "A310"})
        EXPECT_TRUE(forms.count(sheet)) << sheet << "'s list cells were opened";
}

namespace {

// The captions a menu shows, separators left out.
QStringList captionsOf(QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

// A number cell (c, r) takes, put on the clipboard as the user copies it:
// 1, or the least of its range where that leaves 1 out.
double putOnClipboard(grid::Spread& g, long c, long r)
{
    const entry::Rule rule = g.entryRule(c, r);
    const double value = rule.kind != entry::Kind::Number || (rule.min <= 1 && 1 <= rule.max)
                             ? 1
                             : std::isfinite(rule.min) ? rule.min
                                                       : rule.max;
    QGuiApplication::clipboard()->setText(entry::numberText(value, std::max(0, rule.shownDecimals)));
    return value;
}

} // namespace

// On every grid whose right-click brings the main window's pop-up menu: one
// open cell current, a right-click on another open cell of its row (through
// the window), and the menu's 貼り付け: the digits land in the cell
// right-clicked, and the current cell keeps its value. A060's 幅員設計 was
// overwritten by a paste meant for 幅員管理. Then a cell of that row with its
// editor open: a right-click on the editor brings the same menu, whose
// 貼り付け goes into the text being typed, at the caret: a second paste
// lands beside the first.
TEST_F(NextKey, ThePopupMenusPasteGoesIntoTheCellItWasOpenedOn)
{
    PassedOverList passed("The pop-up menu's paste", kPastePassedOver);
    int pastes = 0, editorPastes = 0;
    std::set<std::string> forms;
    eachForm(
        [&](const std::string& key, QWidget& shown) {
            QWidget* form = &shown;
            for (grid::Spread* g : gridsOf(*form)) {
                // The first open cell of a row whose next open cell takes a
                // number too (a growing grid's entry row among them).
                // Side by side first; in a grid of one open column, the open
                // cell below.
                std::optional<formwalk::Cell> first, other;
                bool anyNumber = false;
                for (const auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}})
                    for (long rr = 1; rr <= std::min<long>(g->MaxRows(), 40) && !first; ++rr)
                        for (long cc = 1; cc <= g->MaxCols() && !first; ++cc) {
                            if (!formwalk::typable(*g, cc, rr) ||
                                g->entryRule(cc, rr).kind == entry::Kind::Date)
                                continue;
                            anyNumber = true;
                            const auto next = formwalk::nextOpen(*g, cc, rr, dc, dr);
                            if (next && formwalk::typable(*g, next->first, next->second) &&
                                g->entryRule(next->first, next->second).kind != entry::Kind::Date) {
                                first = formwalk::Cell{cc, rr};
                                other = next;
                            }
                        }
                if (!first) {
                    passed.note(key + " " + g->objectName().toStdString(),
                                anyNumber ? "one open cell only" : "no open cell takes a typed value");
                    continue;
                }
                const auto [c, r] = *first;
                const auto [oc, orow] = *other;
                // The captions of the menu a right-click on a cell out of
                // edit brings, as the screen shows them.
                QStringList cellMenu;
                const auto outOfEdit = [&] {
                    const std::string where = placeOf(key, *g, oc, orow) + " pasted from the menu";
                    SCOPED_TRACE(where);
                    if (!startedAt(*g, c, r, passed, where, "the form keeps the cursor off the cell before it"))
                        return;
                    const QString current = g->cellText(c, r);
                    // A number the cell right-clicked takes: 1, or the least of
                    // its range where that leaves 1 out.
                    const double value = putOnClipboard(*g, oc, orow);
                    const std::size_t asked = prompter.questions().size();
                    // The cell right-clicked where the work area shows it, as
                    // the user scrolls to it.
                    if (!clickCell(*g, oc, orow, false, Qt::RightButton))
                        return;
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu) {
                        passed.note(where, "the right-click brings no menu");
                        return;
                    }
                    cellMenu = captionsOf(*menu);
                    QAction* paste = window->findChild<QAction*>(QStringLiteral("mnuPopupPaste"));
                    if (!paste || !menu->actions().contains(paste) || !paste->isEnabled()) {
                        passed.note(where, "the menu that came up offers no 貼り付け");
                        menu->close();
                        settle();
                        return;
                    }
                    ++pastes;
                    forms.insert(key.substr(0, 4));
                    clickShownItem(*window, "mnuPopupPaste");
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where << ": the menu stays up";
                    EXPECT_EQ(g->cellText(c, r).toStdString(), current.toStdString())
                        << where << ": the cell current before the right-click took the paste";
                    const QString got = g->cellText(oc, orow);
                    EXPECT_EQ(formwalk::shownNumber(got), std::optional<double>(value))
                        << where << ": the cell right-clicked shows 「" << got.toStdString()
                        << "」, not the pasted " << value
                        << (QToolTip::isVisible() ? "; the tip says " + QToolTip::text().toStdString() : "");
                    EXPECT_EQ(prompter.questions().size(), asked)
                        << where << ": the paste asked 「" << prompter.questions().back().text << "」";
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                };
                outOfEdit();
                // A cell of the row with its editor open (typed into, then
                // emptied): a right-click on the editor brings the same
                // menu, not the editor's stock one, and its 貼り付け goes
                // into the text being typed. The editor's menu was Qt's
                // English Undo/Redo/Cut/Copy/Paste.
                const auto inEdit = [&] {
                    const auto [ec, er] = !fixedList(*g, oc, orow) ? *other : *first;
                    const std::string where = placeOf(key, *g, ec, er) + " pasted from the menu over its open editor";
                    SCOPED_TRACE(where);
                    if (fixedList(*g, ec, er)) {
                        passed.note(where, "a list that takes only its entries has no text to paste into");
                        return;
                    }
                    if (!startedAt(*g, ec, er, passed, where))
                        return;
                    typeAtFocus(QStringLiteral("9"));
                    keyAtFocus(Qt::Key_Backspace);
                    QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    if (!g->EditMode() || !box || !box->text().isEmpty()) {
                        ADD_FAILURE() << where << ": 9 and Backspace leave no empty editor open";
                        if (g->EditMode())
                            keyAtFocus(Qt::Key_Escape);
                        return;
                    }
                    const double value = putOnClipboard(*g, ec, er);
                    const std::size_t asked = prompter.questions().size();
                    if (!clickAt(*box, {}, Qt::RightButton)) {
                        keyAtFocus(Qt::Key_Escape);
                        return;
                    }
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu) {
                        ADD_FAILURE() << where << ": the right-click on the open editor brings no menu";
                        keyAtFocus(Qt::Key_Escape);
                        return;
                    }
                    const QStringList shown = captionsOf(*menu);
                    if (!cellMenu.isEmpty())
                        EXPECT_EQ(shown.join(QStringLiteral(" / ")).toStdString(),
                                  cellMenu.join(QStringLiteral(" / ")).toStdString())
                            << where << ": the menu over the open editor is not the one its cell brings";
                    if (!shown.contains(QStringLiteral("貼り付け(&P)"))) {
                        ADD_FAILURE() << where << ": the menu over the open editor offers no 貼り付け(&P): "
                                      << shown.join(QStringLiteral(" / ")).toStdString();
                        menu->close();
                        settle();
                        keyAtFocus(Qt::Key_Escape);
                        return;
                    }
                    ++editorPastes;
                    clickShownItem(*window, "mnuPopupPaste");
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where << ": the menu stays up";
                    EXPECT_TRUE(g->EditMode()) << where << ": the paste ended the edit";
                    EXPECT_EQ(box ? formwalk::shownNumber(box->text()) : std::nullopt, std::optional<double>(value))
                        << where << ": the editor holds 「" << (box ? box->text().toStdString() : "") << "」";
                    // The menu's 貼り付け again, the caret after the first
                    // paste: the piece goes in beside it, never over the
                    // text typed so far; Backspace takes it off again.
                    const QString piece = QGuiApplication::clipboard()->text();
                    const int room = g->lengthLimit(ec, er);
                    if (box && box->text() == piece && (room <= 0 || 2 * piece.size() <= room) &&
                        clickAt(*box, {}, Qt::RightButton) && QApplication::activePopupWidget()) {
                        clickShownItem(*window, "mnuPopupPaste");
                        EXPECT_EQ(box ? box->text().toStdString() : std::string(), (piece + piece).toStdString())
                            << where << ": a second paste over the open editor";
                        for (qsizetype i = 0; box && box->text().size() > piece.size() && i < piece.size(); ++i)
                            keyAtFocus(Qt::Key_Backspace);
                    }
                    keyAtFocus(Qt::Key_Return);
                    const QString got = g->cellText(ec, er);
                    EXPECT_EQ(formwalk::shownNumber(got), std::optional<double>(value))
                        << where << ": the cell shows 「" << got.toStdString() << "」, not the pasted " << value;
                    EXPECT_EQ(prompter.questions().size(), asked)
                        << where << ": the paste asked 「" << prompter.questions().back().text << "」";
                    if (g->EditMode())
                        keyAtFocus(Qt::Key_Escape);
                };
                inEdit();
            }
        },
        "VELKAN_NEXTKEY_SHEETS");
    std::cout << pastes << " pastes from the pop-up menu, " << editorPastes
              << " over an open editor, on " << forms.size() << " forms\n";
    passed.check();
    EXPECT_TRUE(forms.count("A060")) << "A060's grid was pasted into from its menu";
    EXPECT_GT(editorPastes, 0) << "no open editor was pasted into from the menu";
}

// ほ区現況地盤高's sketch box double-clicked through the window as the form
// opens in a window narrower than the form: the first click moves nothing, so the
// second lands on the box too, and the box takes the double-click that opens
// the editor. The first click scrolled the form right, and the second fell
// on the grid.
TEST_F(NextKey, ADoubleClickOnTheSketchBoxReachesIt)
{
    window->resize(1000, 800);
    settle();
    std::string y003;
    for (const std::string& key : chosen)
        if (key.rfind("A380", 0) == 0)
            y003 = key;
    ASSERT_FALSE(y003.empty());
    clickNodeThroughWindow(y003);
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<QLabel*>(QStringLiteral("picMame"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(inView(*box) || workArea().rect().contains(box->mapTo(&workArea(), box->rect().center())));
    // The editor is not opened here: the double-click is counted as it
    // reaches the box.
    struct Count : QObject
    {
        int doubles = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonDblClick) {
                ++doubles;
                return true;
            }
            return false;
        }
    } count;
    box->installEventFilter(&count);
    // The keyboard back in the tree, as after the user clicked there or
    // came to the node by the arrow keys: the click on the box hands the
    // form the keyboard again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    window->reportTree()->setFocus(Qt::MouseFocusReason);
    settle();
    QScrollBar* h = window->findChild<QScrollBar*>(QStringLiteral("hsbForm"));
    QScrollBar* v = window->findChild<QScrollBar*>(QStringLiteral("vsbForm"));
    const int h0 = h->value(), v0 = v->value();
    QWindow* top = window->windowHandle();
    const QPoint at = top->mapFromGlobal(box->mapToGlobal(box->rect().center()));
    QTest::mouseDClick(top, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(h->value(), h0) << "the click scrolled the form sideways";
    EXPECT_EQ(v->value(), v0) << "the click scrolled the form down";
    EXPECT_EQ(count.doubles, 1) << "the double-click did not reach the sketch box";
    box->removeEventFilter(&count);
}

namespace {

// How the user opens a list, and moves its highlight.
enum class Open { AltDown, Arrow };
enum class Move { Arrows, Letter };

const char* nameOf(Open way)
{
    return way == Open::AltDown ? "Alt+Down" : "a click on its arrow";
}

const char* nameOf(Move way)
{
    return way == Move::Arrows ? "an arrow key" : "a typed letter";
}

// A list of the new-job wizard's 管理レポート選択 (its 部局 combo) or of the
// job information window (工事情報入力, its 専任区分 list cell), opened,
// its highlight moved and left as the row says.
struct WindowList
{
    const char* window; // the dialog's object name
    Open open;
    Move move;
    Leave leave;
};

constexpr const char* Bureau = "frmSelectReport";
constexpr const char* JobInfo = "frmKojiMNT";

const WindowList kWindowLists[] = {
    {Bureau, Open::AltDown, Move::Arrows, Leave::Tab},
    {Bureau, Open::Arrow, Move::Letter, Leave::Enter},
    {Bureau, Open::AltDown, Move::Letter, Leave::Click},
    {Bureau, Open::Arrow, Move::Arrows, Leave::Escape},
    {Bureau, Open::AltDown, Move::Letter, Leave::Escape},
    {JobInfo, Open::AltDown, Move::Arrows, Leave::Tab},
    {JobInfo, Open::Arrow, Move::Letter, Leave::Enter},
    {JobInfo, Open::AltDown, Move::Letter, Leave::Click},
    {JobInfo, Open::Arrow, Move::Arrows, Leave::Escape},
    {JobInfo, Open::AltDown, Move::Letter, Leave::Escape},
};

// The job information window's row of 専任区分, a list of 専任 and 非専任.
constexpr long SeninRow = 19;

// The running program without a job: each row makes a new job through the
// wizard, driving its windows with keys and clicks through them.
class NextKeyInWindows : public programtest::ProgramFixture
{
protected:
    NextKeyInWindows() : ProgramFixture("velkan-nextkey-windows") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
    }
    // The first field of a query of the data file, as text.
    static std::string field(const std::string& sql)
    {
        Mod_DBIO::AdoRecordset rs;
        if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0 || !rs || rs->eof())
            return "<none>";
        return Mod_ValCheck::gfNullToStr(rs->Fields(0).Value());
    }
};

// A key as the window system brings it: to the open list's window while
// one is up (it holds the keyboard), else to the dialog `d`'s, where
// whatever has the keyboard takes it.
void keyThrough(QDialog& d, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* to = popup && popup->windowHandle() ? popup->windowHandle() : d.windowHandle();
    QTest::keyClick(to, key, mods);
    settle();
}

// A press and a release (or a double-click) of the left button on `w` at
// `at`, as the window system brings them to the dialog `d`: while a list is
// open the press goes to the list, which closes.
void clickThrough(QDialog& /*d*/, QWidget& w, QPoint at, bool twice = false)
{
    clickAt(w, QRect(at, QSize(1, 1)), Qt::LeftButton, {}, twice);
}

// Where a click lands on a combo's arrow: its right end.
QPoint arrowOf(QComboBox& combo)
{
    return QPoint(combo.width() - 6, combo.height() / 2);
}

// A letter as the input method gives it to what has the keys: the open
// list's own view while it is up.
void letterThrough(const QString& letter)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* to = popup && popup->focusWidget() ? popup->focusWidget() : QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(letter);
    QApplication::sendEvent(to, &commit);
    settle();
}

// The highlight of the open list of `combo` moved as the row says: answers
// the entry highlighted.
QString moveHighlight(QComboBox& combo, Move move, const QString& letter)
{
    if (move == Move::Letter) {
        letterThrough(letter);
    } else {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* keys = popup && popup->focusWidget() ? popup->focusWidget() : combo.view();
        const QString shown = combo.currentText();
        QTest::keyClick(keys, Qt::Key_Down);
        settle();
        if (combo.itemText(combo.view()->currentIndex().row()) == shown) {
            QTest::keyClick(keys, Qt::Key_Down);
            settle();
        }
    }
    const QModelIndex at = combo.view()->currentIndex();
    return at.isValid() ? combo.itemText(at.row()) : QString();
}

// The row's way of leaving the open list of `d`; `plain` is a spot of the
// dialog where a click lands on no control.
void leaveList(QDialog& d, Leave leave, QWidget& plain)
{
    switch (leave) {
    case Leave::Tab: keyThrough(d, Qt::Key_Tab); break;
    case Leave::Enter: keyThrough(d, Qt::Key_Return); break;
    case Leave::Escape: keyThrough(d, Qt::Key_Escape); break;
    case Leave::Click:
    case Leave::Sheet: clickThrough(d, plain, QPoint(8, plain.height() / 2)); break;
    }
}

} // namespace

// The lists of the new-job wizard and of the job information window follow
// the rule of every open list: opened by Alt+Down or a click on the arrow,
// the highlight moved by an arrow key or a typed letter, then left by Tab,
// Enter or a click elsewhere they take the entry highlighted; one Escape
// closes the list, the box keeping what it held and the window staying up.
// The box shows it, the wizard's next page and the job's data file hold it
// once the windows are OK'd.
TEST_F(NextKeyInWindows, TheWizardsAndTheJobInformationsListsFollowTheOpenListRule)
{
    int n = 0;
    for (const WindowList& row : kWindowLists) {
        const bool bureau = std::string(row.window) == Bureau;
        const std::string where = std::string(bureau ? "部局" : "専任区分") + " opened by " +
                                  nameOf(row.open) + ", moved by " + nameOf(row.move) +
                                  ", left by " + nameOf(row.leave);
        SCOPED_TRACE(where);
        const QString job = QStringLiteral("一覧工事%1").arg(++n);
        QString before, pick, shown, confirmed;
        bool stayed = true, closed = true, opened = true;
        // The row played on the list of `d`: `plain` is a spot where a click
        // lands on no control, `comboOf` the combo whose list opens.
        auto runRow = [&](QDialog& d, QWidget& plain, const QString& letter,
                          const std::function<void()>& open,
                          const std::function<QComboBox*()>& comboOf,
                          const std::function<QString()>& showing) {
            before = showing();
            open();
            QComboBox* combo = comboOf();
            if (!combo || !QApplication::activePopupWidget()) {
                opened = false;
                return;
            }
            pick = moveHighlight(*combo, row.move, letter);
            leaveList(d, row.leave, plain);
            closed = QApplication::activePopupWidget() == nullptr;
            if (!closed)
                keyThrough(d, Qt::Key_Escape);
            stayed = d.isVisible();
            // Tab after one Escape goes on from the box as from a closed
            // list, storing nothing new.
            if (row.leave == Leave::Escape && stayed)
                keyThrough(d, Qt::Key_Tab);
            shown = showing();
        };
        std::map<std::string, std::function<void(QDialog&)>> steps = {
            {"frmFileNewOneself",
             [&](QDialog& d) {
                 programtest::child<QLineEdit>(d, "txtJigyou")->setText(QStringLiteral("一覧事業"));
                 programtest::child<QLineEdit>(d, "txtKouji")->setText(job);
                 programtest::child<QPushButton>(d, "cmdOK")->click();
             }},
            {Bureau,
             [&](QDialog& d) {
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
                 auto* combo = programtest::child<QComboBox>(d, "cmbBukyoku");
                 ASSERT_NE(combo, nullptr);
                 // The first bureau chosen as the wizard's page asks.
                 combo->setCurrentIndex(0);
                 emit combo->activated(0);
                 settle();
                 if (bureau) {
                     auto* plain = programtest::child<QLabel>(d, "Label1_2");
                     ASSERT_NE(plain, nullptr);
                     runRow(d, *plain, QStringLiteral("林"),
                            [&] {
                                if (row.open == Open::AltDown) {
                                    combo->setFocus(Qt::TabFocusReason);
                                    settle();
                                    keyThrough(d, Qt::Key_Down, Qt::AltModifier);
                                } else {
                                    clickThrough(d, *combo, arrowOf(*combo));
                                }
                            },
                            [&] { return combo; }, [&] { return combo->currentText(); });
                     if (!stayed)
                         return;
                 }
                 auto& tree = *programtest::child<shell::TreeView>(d, "treReportTree");
                 for (shell::TreeNode* node : tree.nodes())
                     if (node->Children() == 0 && programtest::isProgramSheet(node->Key())) {
                         node->setCheckState(0, Qt::Checked);
                         emit tree.MouseUp(Qt::LeftButton, {});
                         break;
                     }
                 programtest::child<QPushButton>(d, "cmdOK")->click();
             }},
            {"frmConfirmationReport",
             [&](QDialog& d) {
                 confirmed = programtest::child<QLineEdit>(d, "txtBureau")->text();
                 programtest::child<QPushButton>(d, "cmdOK")->click();
             }},
            {JobInfo,
             [&](QDialog& d) {
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
                 auto* g = programtest::child<grid::Spread>(d, "sprBody");
                 ASSERT_NE(g, nullptr);
                 if (!bureau) {
                     // The frame of the buttons, left of them.
                     QWidget* plain = programtest::child<QPushButton>(d, "cmd_Ok")->parentWidget();
                     ASSERT_NE(plain, nullptr);
                     const QModelIndex cell = g->model()->index(int(SeninRow - 1), 0);
                     g->view()->scrollTo(cell);
                     settle();
                     const QPoint mid = g->view()->visualRect(cell).center();
                     // 専任 chosen first in the closed list (a double-click,
                     // Down, Enter), a value for one Escape to keep.
                     clickThrough(d, *g->view()->viewport(), mid, true);
                     keyThrough(d, Qt::Key_Down);
                     keyThrough(d, Qt::Key_Return);
                     ASSERT_EQ(g->cellText(1, SeninRow).toStdString(), "専任");
                     QComboBox* combo = nullptr;
                     auto open = [&] {
                         if (row.open == Open::AltDown) {
                             clickThrough(d, *g->view()->viewport(), mid);
                             keyThrough(d, Qt::Key_Down, Qt::AltModifier);
                         } else {
                             // The list cell shows its arrow once in edit.
                             clickThrough(d, *g->view()->viewport(), mid, true);
                             combo = g->findChild<QComboBox*>(QStringLiteral("spreadCombo"));
                             if (combo && combo->isVisible())
                                 clickThrough(d, *combo, arrowOf(*combo));
                         }
                         combo = g->findChild<QComboBox*>(QStringLiteral("spreadCombo"));
                     };
                     // What the window shows at the cell: the list while in
                     // edit, else the cell.
                     auto showing = [&] {
                         return combo && combo->isVisible() ? combo->currentText()
                                                            : g->cellText(1, SeninRow);
                     };
                     runRow(d, *plain, QStringLiteral("非"), open, [&] { return combo; }, showing);
                 }
                 auto* ok = programtest::child<QPushButton>(d, "cmd_Ok");
                 if (d.isVisible())
                     clickThrough(d, *ok, ok->rect().center());
             }},
        };
        prompter.answer(forms::vbYes); // "…を作成します。"
        const long jobBefore = Mod_Main::gConRecNo;
        {
            shell::ModalDriverScope scope([&](QDialog& d) {
                if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                    step->second(d);
                if (d.isVisible())
                    d.close();
            });
            EXPECT_TRUE(formstest::chooseFromMenuBar(
                *window->menuBar(), window->findChild<QAction*>(QStringLiteral("mnuFileNew"))));
            settle();
        }
        if (!opened) {
            ADD_FAILURE() << where << ": the list did not open";
            continue;
        }
        EXPECT_TRUE(closed) << where << ": the list stays open";
        EXPECT_TRUE(stayed) << where << ": the window closed";
        ASSERT_FALSE(pick.isEmpty()) << where << ": nothing highlighted";
        ASSERT_NE(pick, before) << where << ": the highlight did not move";
        const QString want = row.leave == Leave::Escape ? before : pick;
        EXPECT_EQ(shown.toStdString(), want.toStdString()) << where << ": the box shows another entry";
        ASSERT_NE(Mod_Main::gConRecNo, jobBefore) << where << ": no job made";
        const std::string ofJob = " FROM T工事 WHERE CON_RECNO = " + std::to_string(Mod_Main::gConRecNo);
        if (bureau) {
            EXPECT_EQ(confirmed.toStdString(), want.toStdString()) << where << ": the next page's 部局";
            std::string code = "<no bureau>";
            for (int c = 1; c <= 4; ++c)
                if (QString::fromStdString(Mod_Wizard::bukyokuName(c)) == want)
                    code = std::to_string(c);
            EXPECT_EQ(field("SELECT 発注先区分" + ofJob), code) << where << ": the job's 部局";
        } else {
            const std::string code = want == QStringLiteral("専任")     ? "0"
                                     : want == QStringLiteral("非専任") ? "1"
                                                                        : "";
            EXPECT_EQ(field("SELECT 専任区分" + ofJob), code) << where << ": the job's 専任区分";
        }
    }
}
