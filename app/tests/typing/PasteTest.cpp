// Text that comes into the boxes and cells of entry forms without being
// typed key by key (the running program's folder and main window,
// offscreen): pasted from the box's or the cell editor's own menu, with
// Ctrl+V or Shift+Insert, dropped, or pasted onto a cell that is not being
// edited (keys or the main window's pop-up menu). Each way meets the rule
// typing meets: what the box or cell refuses is left out or refused whole,
// with the same word, and what stands after leaving with Tab is what typing
// the same characters leaves. One box or cell stands for each kind of rule.

#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"
#include "TipWatch.h"

#include "core/Mod_Scroll.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace cellways;

// How the text comes in.
enum class Way {
    Typed,      // key by key: what the other ways must agree with
    Menu,       // the box's or the cell editor's own menu, 貼り付け
    CtrlV,
    ShiftInsert,
    Drop,       // dragged from elsewhere and dropped on the box or editor
    CellCtrlV,  // on a cell that is not being edited
    CellShiftInsert,
    CellPopup,  // the main window's pop-up menu over the grid, 貼り付け
    EditMenu,   // the main window's 編集 menu, 貼り付け
};

const char* nameOf(Way w)
{
    switch (w) {
    case Way::Typed: return "typed";
    case Way::Menu: return "pasted from its menu";
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::Drop: return "dropped";
    case Way::CellCtrlV: return "Ctrl+V on the cell";
    case Way::CellShiftInsert: return "Shift+Insert on the cell";
    case Way::CellPopup: return "pasted from the pop-up menu on the cell";
    case Way::EditMenu: return "pasted from the main window's edit menu";
    }
    return "";
}

const Way kBoxWays[] = {Way::Typed, Way::Menu, Way::CtrlV, Way::ShiftInsert, Way::Drop,
                        Way::EditMenu};
const Way kCellWays[] = {Way::Typed,     Way::Menu,           Way::CtrlV,
                         Way::ShiftInsert, Way::Drop,         Way::CellCtrlV,
                         Way::CellShiftInsert, Way::CellPopup, Way::EditMenu};

// One box or cell standing for a kind of rule, on a real form.
struct Place
{
    const char* sheet;
    const char* widget; // a box's or a grid's name
    long col = 0, row = 0;
};

struct Row
{
    const char* name;
    Place place;
    const char* given;  // what comes in
    const char* shown;  // what the box or cell shows after Tab
    const char* told;   // the tip or message text it must contain; "" for none
    // What any way but typing leaves, where a paste is taken whole or not at
    // all; nothing when it leaves what typing does.
    const char* pastedShown = nullptr;
};

// The cells of the road-bed sheet and the boxes of four other sheets.
const Place kNoCell{"A050", "sprBody_1", 4, 1};     // "No." cell: digits only while edited
const Place kNumberCell{"A050", "sprBody_1", 6, 1}; // a number with decimals and a range
const Place kTextCell{"A050", "sprBody_3", 5, 1};   // seven characters
const Place kNumberBox{"A110", "numBM"};            // -9999.999 to 9999.999
const Place kTextBox{"B090", "txtDaihyo"};          // fifty characters
const Place kDateBox{"A170", "dateStart"};
const Place kTimeBox{"B100", "timeStart"};
const Place kUnitList{"A340", "sprBody_0", 8, 1}; // 距離単位: 「ｍ」, and typing taken

const Row kRows[] = {
    // A cell of digits shows what comes as it comes and refuses it whole,
    // typed or pasted alike: its digits never make another number.
    {"letters into a cell of digits", kNoCell, "1a2b", "", "数字しか"},
    {"a point into a cell of digits", kNoCell, "20.4", "", "小数は入力できません"},
    {"a minus into a cell of digits", kNoCell, "12-3", "", "数字しか"},
    {"too many digits into a cell of digits", kNoCell, "123456", "No.1234", "4文字まで"},
    // A number cell refuses a text that is no number whole, typed or pasted.
    {"letters into a number cell", kNumberCell, "1x2", "", "数値しか"},
    {"a number past the range of a number cell", kNumberCell, "99999999", "", "指定桁数を超えた"},
    // Keys past the length are refused one by one; a paste is cut before the
    // station it would split: No.12 kept for No.12+5 would be another station.
    {"a text past the length of a text cell", kTextCell, "測点No.12+5", "測点No.12", "7文字まで", "測点"},
    // A box refusing by a message shows the refused text, its value kept.
    {"letters into a number box", kNumberBox, "12abc", "12abc", "数値を入力してください"},
    {"a number past the range of a number box", kNumberBox, "12345", "12345", "範囲"},
    {"a text past the length of a text box", kTextBox, "", "", "50文字まで"},
    // A date or time box takes digits only into its mask; an impossible
    // one is refused on leaving, by a message, as typed.
    {"letters into a date box", kDateBox, "2024ab0102", "2024/01/02", ""},
    {"an impossible date", kDateBox, "20240230", "2024/02/30", "日付入力に誤りがあります"},
    {"an impossible time", kTimeBox, "2599", "25:99", "00:00～23:59の範囲で入力してください"},
    // A list stores the entry a text is in the other width: a half-width
    // 「m」 pasted into a list of the full-width 「ｍ」 was stored as pasted.
    {"a half-width letter into a list of full-width entries", kUnitList, "m", "ｍ", ""},
};

class Pastes : public programtest::ProgramFixture
{
protected:
    Pastes() : ProgramFixture("velkan-paste") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("貼付試験事業"), QStringLiteral("貼付試験工事"),
            [](const std::string& key) {
                for (const char* s : {"A050", "A110", "A170", "A340", "B090", "B100"})
                    if (key.rfind(s, 0) == 0)
                        return true;
                return false;
            },
            chosen);
        ASSERT_FALSE(chosen.empty());
    }
    QWidget* open(const char* sheet)
    {
        for (const std::string& key : chosen)
            if (key.rfind(sheet, 0) == 0) {
                programtest::clickNode(*window, key);
                window->activateWindow();
                QApplication::processEvents();
                return programtest::shownForm(*window);
            }
        return nullptr;
    }
};

void dropOn(QLineEdit& box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(1, box.height() / 2.0); // at the start, where a mask fills from
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &drop);
    settle();
}

// A box emptied, then clicked as the user comes to it, its text selected.
void emptyAndClick(QLineEdit& box)
{
    if (auto* edit = qobject_cast<input::EditBox*>(&box))
        edit->setValue(vb::Variant::null());
    else
        box.setText(QString());
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    settle();
    box.selectAll();
}

// `text` put into `box` (which has the keyboard and its whole text
// selected) the way `way` puts it.
void putInto(QLineEdit& box, Way way, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    switch (way) {
    case Way::Typed:
        typeAtFocus(text);
        break;
    case Way::Menu:
        pasteFromOwnMenu(box);
        break;
    case Way::CtrlV:
        keyAtFocus(Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        keyAtFocus(Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::Drop:
        dropOn(box, text);
        break;
    default:
        break;
    }
    settle();
}

bool toldAsExpected(const Told& told, const char* expected)
{
    const QString all = told.all();
    if (!*expected)
        return told.tip.isEmpty() && told.messages.isEmpty();
    for (const QString& part : QString::fromUtf8(expected).split(QLatin1Char('|')))
        if (all.contains(part))
            return true;
    return false;
}

} // namespace

// Every kind of rule the boxes and cells keep, met by every way text comes
// in: after Tab the box or cell shows what the rule lets through, and the
// user was told what was left out or refused.
TEST_F(Pastes, EveryWayTextComesInMeetsTheRuleTypingMeets)
{
    const QString longText = QString(60, QChar(0x6E2C)); // 測 ×60
    for (const Row& row : kRows) {
        QWidget* form = open(row.place.sheet);
        ASSERT_NE(form, nullptr) << row.place.sheet;
        auto* grid = form->findChild<grid::Spread*>(QString::fromLatin1(row.place.widget));
        auto* box = grid ? nullptr
                         : form->findChild<QLineEdit*>(QString::fromLatin1(row.place.widget));
        ASSERT_TRUE(grid || box) << row.place.widget;
        const QString given = *row.given ? QString::fromUtf8(row.given) : longText;
        const QString shown = *row.shown || *row.given ? QString::fromUtf8(row.shown)
                                                       : longText.left(50);
        const auto& ways = grid ? std::vector<Way>(std::begin(kCellWays), std::end(kCellWays))
                                : std::vector<Way>(std::begin(kBoxWays), std::end(kBoxWays));
        for (Way way : ways) {
            SCOPED_TRACE(std::string(row.name) + ", " + nameOf(way));
            QToolTip::hideText();
            const size_t before = prompter.questions().size();
            QString now;
            Told told;
            if (grid) {
                grid->SetText(row.place.col, row.place.row, QString());
                grid->SetActiveCell(row.place.col, row.place.row);
                grid->view()->setFocus(Qt::MouseFocusReason);
                settle();
                // Each way starts on the cell out of edit, as the user leaves
                // the refusal the way before kept open: Esc.
                if (grid->EditMode())
                    keyAtFocus(Qt::Key_Escape);
                QGuiApplication::clipboard()->setText(given);
                if (way == Way::CellCtrlV) {
                    keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                } else if (way == Way::CellShiftInsert) {
                    keyAtFocus(Qt::Key_Insert, Qt::ShiftModifier);
                } else if (way == Way::CellPopup) {
                    ASSERT_NO_FATAL_FAILURE(
                        pasteFromPopup(*window, *grid, row.place.col, row.place.row));
                } else if (way == Way::EditMenu) {
                    ASSERT_NO_FATAL_FAILURE(pasteFromEditMenu(*window));
                } else if (way == Way::Typed) {
                    typeAtFocus(given);
                } else {
                    keyAtFocus(Qt::Key_F2);
                    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                    // A list that takes typing is typed into through its line.
                    if (auto* list = qobject_cast<QComboBox*>(grid->editorWidget()); list && list->lineEdit())
                        editor = list->lineEdit();
                    ASSERT_TRUE(editor && editor->isVisible()) << "no cell editor";
                    putInto(*editor, way, given);
                }
                told = toldSince(prompter, before);
                keyAtFocus(Qt::Key_Tab);
                now = grid->cellText(row.place.col, row.place.row);
            } else {
                emptyAndClick(*box);
                if (way == Way::EditMenu) {
                    QGuiApplication::clipboard()->setText(given);
                    ASSERT_NO_FATAL_FAILURE(pasteFromEditMenu(*window));
                } else {
                    putInto(*box, way, given);
                }
                told = toldSince(prompter, before);
                keyAtFocus(Qt::Key_Tab);
                told.messages = toldSince(prompter, before).messages;
                now = box->text();
            }
            told.messages = toldSince(prompter, before).messages;
            EXPECT_EQ(now.toStdString(), way != Way::Typed && row.pastedShown
                                             ? std::string(row.pastedShown)
                                             : shown.toStdString());
            EXPECT_TRUE(toldAsExpected(told, row.told)) << told.all().toStdString();
        }
    }
}

// A paste into a text being typed lands at the caret, as the same keys
// typed there would, by every way a paste comes into an open editor or box:
// what was typed before and after the caret stays, nothing is emptied or
// replaced first, and what the text makes is taken as the place is left.
TEST_F(Pastes, APasteIntoAPartlyTypedTextLandsAtTheCaret)
{
    const struct
    {
        const char* name;
        Place place;
        const char* typed;
        int left; // caret moves left after typing
        const char* pasted;
        const char* made; // the text the place shows with the paste in it
        bool number;      // shown as a number once left (decorations aside)
    } rows[] = {
        {"a number cell", kNumberCell, "12", 1, "3", "132", true},
        {"a cell of digits", kNoCell, "12", 1, "5", "152", true},
        {"a text cell", kTextCell, "ab", 2, "xy", "xyab", false},
        {"a number box", kNumberBox, "12", 1, "3", "132", true},
        {"a text box", kTextBox, "ab", 2, "xy", "xyab", false},
    };
    for (const auto& row : rows) {
        QWidget* form = open(row.place.sheet);
        ASSERT_NE(form, nullptr) << row.place.sheet;
        auto* grid = row.place.col ? form->findChild<grid::Spread*>(QString::fromLatin1(row.place.widget))
                                   : nullptr;
        auto* box = row.place.col ? nullptr : form->findChild<QLineEdit*>(QString::fromLatin1(row.place.widget));
        ASSERT_TRUE(grid || box) << row.name;
        for (Way way : {Way::CtrlV, Way::ShiftInsert, Way::Menu}) {
            SCOPED_TRACE(std::string(row.name) + ", " + nameOf(way));
            QLineEdit* editor = box;
            if (grid) {
                grid->SetText(row.place.col, row.place.row, QString());
                grid->SetActiveCell(row.place.col, row.place.row);
                grid->view()->setFocus(Qt::MouseFocusReason);
                settle();
                if (grid->EditMode())
                    keyAtFocus(Qt::Key_Escape);
                typeAtFocus(QString::fromUtf8(row.typed));
                editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(editor && grid->EditMode()) << "the cell is not being typed in";
            } else {
                emptyAndClick(*box);
                typeAtFocus(QString::fromUtf8(row.typed));
            }
            for (int i = 0; i < row.left; ++i)
                keyAtFocus(Qt::Key_Left);
            ASSERT_FALSE(editor->hasSelectedText());
            putInto(*editor, way, QString::fromUtf8(row.pasted));
            EXPECT_EQ(editor->text().toStdString(), row.made) << "pasted at the caret";
            keyAtFocus(Qt::Key_Tab);
            const QString now = grid ? grid->cellText(row.place.col, row.place.row) : box->text();
            if (row.number)
                EXPECT_EQ(formwalk::shownNumber(now), QString::fromUtf8(row.made).toDouble()) << now.toStdString();
            else
                EXPECT_EQ(now.toStdString(), row.made);
        }
    }
}

// A340's 鉄蓋 cell, a number holding 3: 「T-14」 pasted into its editor by
// Ctrl+V and from the editor's own menu is inserted at the caret as the
// keys would type it (never over the whole text), shown as it came, and
// refused whole as the cell is left, by the message typing it brings, the
// same for both ways; the cell keeps 3 and the keys (its digits never
// make −14 or 3−14).
TEST_F(Pastes, TheCellEditorsMenuPastesAsCtrlVDoes)
{
    QWidget* form = open("A340");
    ASSERT_NE(form, nullptr);
    auto* grid = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_NE(grid, nullptr);
    long col = 1;
    while (col < grid->MaxCols() && grid->cellText(col, 0).simplified() != QStringLiteral("鉄蓋"))
        ++col;
    ASSERT_EQ(grid->cellText(col, 0).simplified(), QStringLiteral("鉄蓋"));
    const long row = 1;
    ASSERT_TRUE(grid->isNumberCell(col, row));
    QStringList told, shown;
    for (Way way : {Way::Typed, Way::CtrlV, Way::Menu}) {
        SCOPED_TRACE(nameOf(way));
        grid->SetText(col, row, QStringLiteral("3"));
        grid->SetActiveCell(col, row);
        grid->view()->setFocus(Qt::MouseFocusReason);
        settle();
        keyAtFocus(Qt::Key_F2);
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
        ASSERT_TRUE(editor && editor->isVisible()) << "no cell editor";
        keyAtFocus(Qt::Key_End);
        ASSERT_FALSE(editor->hasSelectedText()) << "the caret after the 3";
        QToolTip::hideText();
        putInto(*editor, way, QStringLiteral("T-14"));
        QTest::qWait(50);
        shown << editor->text();
        const size_t before = prompter.questions().size();
        keyAtFocus(Qt::Key_Tab);
        told << toldSince(prompter, before).all();
        EXPECT_TRUE(grid->EditMode()) << "the cell keeps the keys";
        keyAtFocus(Qt::Key_Escape);
        EXPECT_EQ(grid->cellText(col, row), QStringLiteral("3"));
    }
    EXPECT_EQ(shown[0], QStringLiteral("3T-14")) << "typed as it came";
    EXPECT_TRUE(told[0].contains(QStringLiteral("数値しか入力できません"))) << told[0].toStdString();
    for (int i = 1; i < told.size(); ++i) {
        EXPECT_EQ(shown[i], shown[0]) << "pasted as typed, at the caret";
        EXPECT_EQ(told[i], told[0]) << "told as typed";
    }
}

namespace {

// Every form of a job that holds every sheet, for the lists of all of them.
class ListPastes : public programtest::EveryFormJob
{
protected:
    ListPastes()
        : EveryFormJob("velkan-listpaste", QStringLiteral("一覧貼付試験事業"),
                       QStringLiteral("一覧貼付試験工事"), Walk::Yes)
    {
    }
};

const char* const NotInTheList = "一覧にない値は入力できません。";

} // namespace

// Every list of every grid of every form that takes only its entries, given a
// paste by every way a cell is pasted onto: onto the cell (Ctrl+V, the pop-up
// menu's 貼り付け, the 編集 menu's 貼り付け) and into it while it is open
// (Ctrl+V, the 編集 menu's 貼り付け). A text that is one of its entries is
// picked; any other is refused with a word, the cell keeps its entry and the
// data file holds nothing of it, read after each paste and after leaving.
TEST_F(ListPastes, AListThatTakesOnlyItsEntriesTakesAPastedEntryAndRefusesAnyOtherText)
{
    using namespace storedrows;
    typingtest::TipWatch tips;
    // Each way, and whether the list is open for editing as it comes.
    const std::pair<Way, bool> ways[] = {{Way::CellCtrlV, false}, {Way::CellPopup, false},
                                         {Way::EditMenu, false},  {Way::CtrlV, true},
                                         {Way::EditMenu, true}};
    const QStringList others = {QStringLiteral("XYZ"), QStringLiteral("中央"),
                                QStringLiteral("車道 𠮷田側")};
    std::set<std::string> forms;
    int cells = 0;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        std::set<const grid::Spread*> listedGrids;
        struct Picked
        {
            std::string where;
            QString grid;
            long col = 0, row = 0;
            QString entry;
        };
        std::map<std::string, Picked> picked; // the last entry pasted into each cell
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || !g->isEnabled() || !formwalk::keepsTyped(*form, *g))
                continue;
            for (long c = 1; c <= g->MaxCols(); ++c) {
                long r = 1;
                while (r <= std::min<long>(g->MaxRows(), 40) && !fixedList(*g, c, r))
                    ++r;
                if (r > std::min<long>(g->MaxRows(), 40))
                    continue;
                const QStringList entries = listOf(*g, c, r);
                const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                          std::to_string(c) + "," + std::to_string(r) + ") " +
                                          g->cellText(c, 0).simplified().toStdString();
                ++cells;
                forms.insert(key.substr(0, 4));
                // Every way on a grid's first list; Ctrl+V onto the cell on
                // every list of the grid.
                const bool firstOfGrid = !listedGrids.count(g);
                listedGrids.insert(g);
                for (const auto& [way, inEdit] : ways) {
                    if (!firstOfGrid && way != Way::CellCtrlV)
                        continue;
                    QStringList texts;
                    for (const QString& t : others)
                        if (!entries.contains(t) && (way == Way::CellCtrlV || texts.isEmpty()))
                            texts << t;
                    // An entry the cell does not show yet, last: it is picked.
                    const QString now = g->cellText(c, r);
                    const QString entry = entries.last() != now ? entries.last() : entries.first();
                    texts << entry;
                    for (const QString& text : texts) {
                        const bool isEntry = entries.contains(text);
                        SCOPED_TRACE(where + ", " + nameOf(way) + (inEdit ? " in edit" : "") +
                                     ", 「" + text.toStdString() + "」");
                        clickCell(*g, c, r);
                        if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r)
                            break;
                        if (g->EditMode() && !inEdit)
                            keyAtFocus(Qt::Key_Escape);
                        if (!g->EditMode() && inEdit)
                            keyAtFocus(Qt::Key_F2);
                        ASSERT_EQ(g->EditMode(), inEdit);
                        const QString before = g->cellText(c, r);
                        const Stored storedBefore = readStored(tables, record);
                        const size_t asked = prompter.questions().size();
                        QToolTip::hideText();
                        tips.seen.clear();
                        QGuiApplication::clipboard()->setText(text);
                        if (way == Way::CellPopup) {
                            ASSERT_NO_FATAL_FAILURE(pasteFromPopup(*window, *g, c, r));
                        } else if (way == Way::EditMenu) {
                            ASSERT_NO_FATAL_FAILURE(pasteFromEditMenu(*window));
                        } else {
                            keyAtFocus(Qt::Key_V, Qt::ControlModifier);
                        }
                        QTest::qWait(50);
                        tips.poll();
                        const Told told = toldSince(prompter, asked);
                        const QString said = (told.messages + tips.seen).join(QLatin1Char('\n'));
                        const auto changed = changes(storedBefore, readStored(tables, record));
                        if (!isEntry) {
                            EXPECT_TRUE(said.contains(QString::fromUtf8(NotInTheList)))
                                << "refused without its word: \"" << said.toStdString() << "\"";
                            EXPECT_TRUE(changed.empty())
                                << changed.front().first << " holds \"" << changed.front().second
                                << "\"";
                        }
                        keyAtFocus(Qt::Key_Tab);
                        const auto left = changes(storedBefore, readStored(tables, record));
                        if (isEntry) {
                            EXPECT_EQ(g->cellText(c, r).toStdString(), text.toStdString());
                            picked[where] = {where, g->objectName(), c, r, text};
                        } else {
                            EXPECT_EQ(g->cellText(c, r).toStdString(), before.toStdString());
                            for (const auto& [field, value] : left)
                                EXPECT_NE(QString::fromStdString(value), text)
                                    << field << " holds the refused text after leaving";
                        }
                    }
                }
            }
        }
        if (picked.empty())
            continue;
        // Left and opened again: each cell shows the last entry pasted.
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr);
        for (const auto& [where, p] : picked) {
            auto* g = form->findChild<grid::Spread*>(p.grid);
            ASSERT_NE(g, nullptr) << where;
            EXPECT_EQ(g->cellText(p.col, p.row).toStdString(), p.entry.toStdString())
                << where << ": the entry pasted, opened again";
        }
    }
    std::cout << cells << " list cells that take only their entries, on";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "\n";
    for (const char* sheet : {"A180", "A010"})
        EXPECT_TRUE(forms.count(sheet)) << sheet << " has lists that take only their entries";
}

// Every kind of column of every grid of every form (its first open cell
// standing for every column of the grid that takes 「T-14」 the same way),
// opened with F2 and given 「T-14」 at the caret by Ctrl+V and by the cell
// editor's own menu (a right-click on the editor, its 貼り付け clicked, the
// keyboard back from the menu a moment later as the window system gives
// it), then left by Tab: both leave the same text in the editor and tell
// the same words, at the paste and as the cell is left.
TEST_F(ListPastes, TheCellEditorsMenuSaysWhatCtrlVSaysOnEveryCell)
{
    const QString given = QStringLiteral("T-14");
    int cells = 0, told = 0;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || !g->isEnabled() || !formwalk::keepsTyped(*form, *g))
                continue;
            std::set<std::tuple<int, bool, int, QString>> kinds;
            for (long c = 1; c <= g->MaxCols(); ++c)
                for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r) {
                    if (!formwalk::typable(*g, c, r))
                        continue;
                    g->setCol(c);
                    g->setRow(r);
                    const entry::Verdict verdict = g->admitted(c, r, given);
                    if (!kinds.insert({g->CellType(), g->isNumberCell(c, r), int(verdict.cause),
                                       verdict.text})
                             .second)
                        break;
                    const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                              std::to_string(c) + "," + std::to_string(r) + ") " +
                                              g->cellText(c, 0).simplified().toStdString();
                    SCOPED_TRACE(where);
                    QString text[2], said[2];
                    bool reached = true;
                    const QString start = g->cellText(c, r);
                    for (int i = 0; i < 2 && reached; ++i) {
                        clickCell(*g, c, r);
                        if (!formwalk::focusIn(*g) || g->ActiveCol() != c || g->ActiveRow() != r) {
                            reached = false;
                            break;
                        }
                        if (!g->EditMode())
                            keyAtFocus(Qt::Key_F2);
                        auto* editor = g->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                        if (!g->EditMode() || !editor || !editor->isVisible()) {
                            reached = false;
                            break;
                        }
                        scrollIntoSight(*form, *editor);
                        const size_t asked = prompter.questions().size();
                        QToolTip::hideText();
                        putInto(*editor, i == 0 ? Way::CtrlV : Way::Menu, given);
                        if (::testing::Test::HasFatalFailure())
                            return;
                        // What the user reads once the menu has gone, and
                        // as the cell is left.
                        QTest::qWait(50);
                        text[i] = editor->text();
                        said[i] = toldSince(prompter, asked).all();
                        keyAtFocus(Qt::Key_Tab);
                        said[i] += QLatin1Char('|') +
                                   toldSince(prompter, asked).messages.join(QLatin1Char('\n'));
                        if (g->EditMode() && g->ActiveCol() == c && g->ActiveRow() == r)
                            keyAtFocus(Qt::Key_Escape);
                        // Both ways start from the cell's own text.
                        g->SetText(c, r, start);
                    }
                    if (!reached)
                        break;
                    ++cells;
                    told += said[0] != QStringLiteral("|");
                    EXPECT_EQ(text[1].toStdString(), text[0].toStdString())
                        << "the menu leaves what Ctrl+V leaves";
                    EXPECT_EQ(said[1].toStdString(), said[0].toStdString())
                        << "the menu tells what Ctrl+V tells";
                    break;
                }
        }
    }
    std::cout << cells << " cells pasted into by both ways, " << told << " of them told\n";
    EXPECT_GT(cells, 200);
    EXPECT_GT(told, 50);
}
