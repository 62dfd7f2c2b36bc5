// Every entry form typed with long values as a user types them: each text
// box and editable combo filled with keys and left with Tab and with a click
// on another control, each grid column given its widest value with keys
// (a registered number column its extremes, a computed cell its inputs'
// bounds). Once left, a box reads from its start, a cell shows its value
// whole, and every scroll bar's thumb stands where its view is.

#include "forms/testing/MenuClicks.h"
#include "../FormWalk.h"
#include "forms/testing/InkRows.h"
#include "../ProgramDriver.h"
#include "LayoutTables.h"

#include "core/Mod_Spread.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/LayoutCheck.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace formlayout;

using formwalk::keysOf;

// A box the user types a text into (formwalk::typableBox): a text box of
// the program's own or a plain one, the line of a list that takes typing;
// not a masked box nor a spin box's line.
bool takesText(QWidget& form, QLineEdit& box)
{
    return formwalk::typableBox(form, box) && box.inputMask().isEmpty() &&
           !qobject_cast<QAbstractSpinBox*>(box.parentWidget());
}

// A control of `form` the user clicks to leave `keys`: the first other box
// or grid that takes the focus from a click.
QWidget* anotherControl(QWidget& form, QWidget& keys)
{
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w == &keys || keys.isAncestorOf(w) || w->isAncestorOf(&keys) ||
            !w->isVisibleTo(&form) || !w->isEnabled() || w->objectName().isEmpty() ||
            !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        if (qobject_cast<input::EditBox*>(w) || qobject_cast<QComboBox*>(w))
            return w;
        if (auto* g = qobject_cast<grid::Spread*>(w))
            return g->view()->viewport();
    }
    return nullptr;
}

// Tab to `keys`, select what it holds, type `text`, and leave with Tab or,
// given `other`, with a click on it.
void typeAndLeave(QWidget& keys, const QString& text, QWidget* other)
{
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    sheettest::typeKeys(QApplication::focusWidget(), text);
    if (other)
        QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    else if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, Qt::Key_Tab);
    QApplication::processEvents();
}

// Whether `box` draws its text from its start: as a twin of it (same
// parent, font, frame, alignment and size) holding the same text with the
// caret at its start.
bool drawsFromItsStart(QLineEdit& box)
{
    QLineEdit twin(box.parentWidget());
    twin.setFont(box.font());
    twin.setPalette(box.palette());
    twin.setStyleSheet(box.styleSheet());
    twin.setFrame(box.hasFrame());
    twin.setAlignment(box.alignment());
    twin.setTextMargins(box.textMargins());
    twin.setGeometry(box.geometry());
    twin.setText(box.displayText());
    twin.setCursorPosition(0);
    return twin.grab().toImage() == box.grab().toImage();
}

// The text typed into a cell to show its column's widest value: digits of
// the registered form (all integer and decimal places, a minus taking the
// first when `negative`), the column's own length for a text column; nothing for a
// cell without either.
std::optional<QString> widestTyped(grid::Spread& g, long c, long r, bool negative)
{
    if (const auto digits = Mod_Spread::gfCellDigits(g, c, r)) {
        // The minus sign takes one of the integer places, as the digit
        // count reads a typed number.
        const auto [whole, decimals] = *digits;
        const QString integer = negative && whole > 1
                                    ? QStringLiteral("-") + QString(whole - 1, QLatin1Char('9'))
                                    : QString(whole, QLatin1Char('9'));
        return integer +
               (decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('9')) : QString());
    }
    const grid::Cell& cell = g.model()->cell(c, r);
    if (cell.format.type == grid::CellTypeFloat || cell.format.type == grid::CellTypeInteger) {
        // A number cell of its own range: the bound of that range, with
        // every decimal of the cell.
        const double bound = negative && std::isfinite(cell.format.minValue) && cell.format.minValue < 0
                                 ? cell.format.minValue
                                 : cell.format.maxValue;
        if (!std::isfinite(bound))
            return std::nullopt;
        const int decimals = cell.format.type == grid::CellTypeFloat ? cell.format.decimals : 0;
        return QString::number(bound, 'f', decimals);
    }
    if (cell.format.type == grid::CellTypeComboBox) {
        // The entry of its list the user picks that draws widest, typed
        // as the user picks it with keys.
        const QFontMetrics fm(g.view()->font());
        QString widest;
        for (const QString& entry : g.model()->comboList(c, r))
            if (fm.horizontalAdvance(entry) > fm.horizontalAdvance(widest))
                widest = entry;
        return widest.isEmpty() ? std::nullopt : std::optional<QString>(widest);
    }
    // A text cell its form gives no length of its own is typed long by the
    // untyped long-value table.
    if (cell.format.type != grid::CellTypeEdit || cell.format.maxLen <= 0)
        return std::nullopt;
    const int n = cell.format.maxLen;
    if (cell.format.charSet == grid::CharSetNumeric || g.isNumberCell(c, r))
        return QString(n, QLatin1Char('8'));
    // As the untyped long-value table fills such a column.
    return cell.format.charSet == grid::CharSetAscii ? textOf("北山川中流部河川改修工事護岸基礎", n)
                                                     : QString(n, QLatin1Char('H'));
}

// An open drop-down cell: the user picks an entry of its list with keys or
// types one.
bool picksFromList(grid::Spread& g, long c, long r)
{
    if (c < 1 || r < 1 || c > g.MaxCols() || r > g.MaxRows() || g.isColHidden(c) ||
        g.isRowHidden(r))
        return false;
    g.setCol(c);
    g.setRow(r);
    return !g.Lock() && g.CellType() == grid::CellTypeComboBox;
}

// How the signs of a pass run over the number cells: alternating from
// either sign, so that every cell takes its negative extreme in one pass
// and a difference of two neighbours meets its inputs at opposite bounds.
enum class Signs { PlusFirst, MinusFirst };

bool negativeIn(Signs s, long n)
{
    return s == Signs::PlusFirst ? n % 2 == 0 : n % 2 == 1;
}

// Rows down to which a grid's first open cell of each row is typed too: the
// transposed grids register their value rows among the first ones.
constexpr long kRowsTyped = 8;

// Types into every grid of `form`, in the first open cell of each column
// and of each of the first rows that takes a widest value, that value, each
// cell ended with Tab; the last grid left with a click on another control.
// Gives the number of drop-down cells given an entry of their lists.
int typeWidestValues(QWidget& form, Signs signs)
{
    int picked = 0;
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled())
            continue;
        std::set<long> cols, rows; // those that have had their value
        for (long r = 1; r <= g->MaxRows(); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c) {
                if (cols.count(c) && (rows.count(r) || r > kRowsTyped))
                    continue;
                if (!formwalk::typable(*g, c, r) && !picksFromList(*g, c, r))
                    continue;
                const std::optional<QString> text = widestTyped(*g, c, r, negativeIn(signs, c + r));
                if (!text)
                    continue;
                cols.insert(c);
                rows.insert(r);
                const bool fromList = picksFromList(*g, c, r);
                if (!g->hasFocus()) {
                    g->setFocus();
                    QApplication::processEvents();
                }
                g->SetActiveCell(c, r);
                sheettest::typeKeys(*g, *text);
                sheettest::press(*g, Qt::Key_Tab);
                if (fromList) {
                    ++picked;
                    EXPECT_EQ(g->cellText(c, r), *text)
                        << form.objectName().toStdString() << " " << g->objectName().toStdString()
                        << " cell " << c << "," << r << " took another entry than the one typed";
                }
            }
        QApplication::processEvents();
    }
    if (QWidget* f = QApplication::focusWidget())
        if (QWidget* other = anotherControl(form, *f))
            QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    QApplication::processEvents();
    return picked;
}

class TypedLongValues : public programtest::ProgramFixture
{
protected:
    TypedLongValues() : ProgramFixture("velkan-typedlong") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
    }
    // A new job holding the sheets `wanted` accepts.
    void makeJob(const std::function<bool(const std::string&)>& wanted)
    {
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("長値入力事業"),
                                     QStringLiteral("長値入力工事"), wanted, chosen);
        ASSERT_FALSE(chosen.empty());
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }

    // The work area's bars stand where the form is, and each grid's bars
    // where its view is; a bar moved as the user drags it moves its view.
    void expectThumbsWhereTheViewsAre(QWidget& form, const std::string& where)
    {
        QMdiSubWindow* child = window->currentFormWindow();
        ASSERT_NE(child, nullptr) << where;
        for (const char* name : {"hsbForm", "vsbForm"}) {
            auto* bar = window->findChild<QScrollBar*>(QString::fromLatin1(name));
            ASSERT_NE(bar, nullptr) << name;
            const bool across = bar->orientation() == Qt::Horizontal;
            const auto at = [&] { return across ? child->x() : child->y(); };
            const int value = bar->isEnabled() ? bar->value() : 0;
            EXPECT_EQ(at(), -(value / 15))
                << where << " " << name << ": the thumb stands at " << value << " of "
                << bar->maximum() << " twips, the form at " << at() << " px";
            if (!bar->isEnabled() || bar->maximum() <= 0)
                continue;
            // Dragged from where it stands towards the start, the form
            // follows the thumb.
            const int before = bar->value();
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            QApplication::processEvents();
            EXPECT_EQ(at(), -(bar->value() / 15)) << where << " " << name << " dragged";
            bar->setValue(before);
            QApplication::processEvents();
        }
        for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(&form))
                continue;
            const QTableView& v = *g->view();
            for (const QScrollBar* bar : {v.horizontalScrollBar(), v.verticalScrollBar()}) {
                const bool across = bar->orientation() == Qt::Horizontal;
                const int first = across ? v.columnViewportPosition(v.horizontalHeader()->logicalIndexAt(0))
                                         : v.rowViewportPosition(v.verticalHeader()->logicalIndexAt(0));
                const bool viewAtStart =
                    across ? v.horizontalHeader()->offset() == 0 : v.verticalHeader()->offset() == 0;
                EXPECT_EQ(viewAtStart, bar->value() == bar->minimum())
                    << where << " " << g->objectName().toStdString()
                    << (across ? " across" : " down") << ": the thumb at " << bar->value() << " of "
                    << bar->minimum() << "-" << bar->maximum() << ", the view's first line at "
                    << first;
            }
        }
    }
};

} // namespace

// Every text box and editable combo of every form typed long and left with
// Tab and with a click: it shows the start of what it holds.
TEST_F(TypedLongValues, EveryBoxShowsItsStartOnceLeft)
{
    makeJob([](const std::string&) { return true; });
    chosen.insert("A000");
    int boxes = 0;
    std::set<std::string> sheets;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            // A box wrapped over its lines paints its text from its start
            // itself.
            if (!takesText(*form, *box) || box->property("wrapsFromStart").toBool())
                continue;
            QWidget& keys = keysOf(*box);
            const int limit = forms::typingLimit(*box);
            const QString text = textOf("北山川中流部河川改修工事護岸基礎", limit > 0 ? limit : 40);
            QWidget* other = anotherControl(*form, keys);
            const std::string where = key + " " + keys.objectName().toStdString();
            std::vector<QWidget*> leaving{nullptr}; // Tab
            if (other)
                leaving.push_back(other);
            for (QWidget* leaveBy : leaving) {
                typeAndLeave(keys, text, leaveBy);
                EXPECT_FALSE(keys.hasFocus()) << where << " kept the focus";
                EXPECT_TRUE(drawsFromItsStart(*box))
                    << where << " left with " << (leaveBy ? "a click" : "Tab") << " shows \""
                    << box->displayText().toStdString() << "\" from character "
                    << box->cursorPosition() + 1;
            }
            ++boxes;
            sheets.insert(key.substr(0, 4));
        }
    }
    std::cout << boxes << " boxes on " << sheets.size() << " forms\n";
    for (const char* sheet : {"A050", "A090", "A150", "A170", "A200", "A340"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " has boxes typed long";
}

// Every text box of every dialog the menus open (the new job's wizard,
// the exchange, backup and restore dialogs, the options), typed long with
// keys and left with Tab: it shows the start of what it holds, as the
// forms' boxes do. A dialog's boxes are typed once, the first time it
// shows; the dialog is then cancelled.
TEST_F(TypedLongValues, EveryBoxOfEveryDialogShowsItsStartOnceLeft)
{
    makeJob([](const std::string& k) { return k == "A010" || k == "B010"; });
    const char* const menus[] = {"mnuFileNew",        "mnuFileOpen",          "mnuFileExport",
                                 "mnuFileImport",     "mnuFileOutput",        "mnuFilePrint",
                                 "mnuToolsOptions",   "mnuToolBackup",        "mnuToolRicovery",
                                 "mnuToolSelectBackup", "mnuToolSelectRicovery", "mnuToolMaster"};
    std::set<std::string> dialogs, typed;
    for (const char* menu : menus) {
        SCOPED_TRACE(menu);
        auto* action = window->findChild<QAction*>(QString::fromLatin1(menu));
        ASSERT_NE(action, nullptr);
        // An item the user cannot choose here (印刷 with no printer) opens
        // nothing to type into.
        if (!action->isEnabled())
            continue;
        forms::ModalDriverScope driver([&](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            if (dialogs.insert(name).second) {
                d.show();
                d.activateWindow();
                QApplication::processEvents();
                for (QLineEdit* box : d.findChildren<QLineEdit*>()) {
                    QWidget& keys = keysOf(*box);
                    if (!takesText(d, *box) || box->property("wrapsFromStart").toBool())
                        continue;
                    const int limit = forms::typingLimit(*box);
                    typeAndLeave(keys, textOf("北山川中流部河川改修工事護岸基礎", limit > 0 ? limit : 60), nullptr);
                    const std::string where = name + " " + keys.objectName().toStdString();
                    EXPECT_FALSE(keys.hasFocus()) << where << " kept the focus";
                    EXPECT_TRUE(drawsFromItsStart(*box)) << where << " left with Tab shows \""
                                                         << box->displayText().toStdString() << "\" from character "
                                                         << box->cursorPosition() + 1;
                    typed.insert(where);
                }
            }
            d.reject();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action)) << menu;
        QApplication::processEvents();
        prompter.clear();
    }
    std::cout << typed.size() << " boxes on " << dialogs.size() << " dialogs:";
    for (const std::string& t : typed)
        std::cout << " " << t;
    std::cout << "\n";
    for (const char* box : {"frmFileNewOneself txtJigyou", "frmFileNewOneself txtKouji"})
        EXPECT_TRUE(typed.count(box)) << box << " typed long";
}

using formstest::inkRows;

// Every box of every form that is two lines high or more, clicked and
// typed with a text longer than one of its lines: it shows its text on its
// lines while it is typed in, as it does once left.
TEST_F(TypedLongValues, EveryBoxOfSeveralLinesShowsThemWhileTypedIn)
{
    makeJob([](const std::string&) { return true; });
    int boxes = 0;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            const QFontMetrics fm(box->font());
            // Text boxes of forms and documents alike (a combo's or a spin
            // box's editor is theirs).
            if (!formwalk::typableBox(*form, *box) || !box->inputMask().isEmpty() ||
                qobject_cast<QComboBox*>(box->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
                !box->property("wrapsFromStart").toBool() ||
                box->contentsRect().height() - 2 < 2 * fm.lineSpacing())
                continue;
            const int limit = forms::typingLimit(*box);
            const QString text = textOf("北山川中流部河川改修工事護岸基礎", limit > 0 ? limit : 60);
            if (fm.horizontalAdvance(text) <= box->width())
                continue; // never more than one line
            const std::string where = key + " " + box->objectName().toStdString();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
            ASSERT_TRUE(box->hasFocus()) << where;
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            sheettest::typeKeys(box, text);
            // Ink over more than one line's height: two lines of text, not
            // one scrolled along.
            for (const char* when : {"typed in", "left"}) {
                const std::vector<int> rows = inkRows(*box);
                ASSERT_FALSE(rows.empty()) << where << " " << when;
                EXPECT_GT(rows.back() - rows.front(), fm.lineSpacing())
                    << where << " " << when << " shows one line";
                QTest::keyClick(box, Qt::Key_Tab);
            }
            ++boxes;
        }
    }
    EXPECT_GT(boxes, 0);
    std::cout << boxes << " boxes of several lines\n";
}

// The sheets whose grids hold measured values of full digits, and their
// differences, and every sheet whose grid grows its rows as they are
// filled: every sheet of their groups is typed (a grid of each kind the
// program has: stations across, values down, transposed rows).
const char* const kNumberSheets[] = {"A010", "A020", "A030", "A040", "A050", "A060", "A070",
                                     "A080", "A090", "A100", "A150", "A160", "A170", "A180",
                                     "A200", "A210", "A230", "A240", "A250", "A270", "A280",
                                     "A330", "A360", "A390"};

// Every grid column of those forms given its widest value with keys, in
// two passes of signs: each cell shows its value whole, and the scroll
// bars stand where their views are, as the form opens and once typed.
TEST_F(TypedLongValues, EveryColumnShowsItsWidestTypedValueWhole)
{
    makeJob([](const std::string& k) {
        for (const char* code : kNumberSheets)
            if (k.rfind(code, 0) == 0)
                return true;
        return false;
    });
    int unlisted = 0;
    std::set<std::string> picking; // sheets whose drop-down cells took an entry
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        expectThumbsWhereTheViewsAre(*form, key + " opened");
        if (!form->isEnabled())
            continue;
        std::set<std::string> seen;
        for (Signs signs : {Signs::PlusFirst, Signs::MinusFirst}) {
            if (typeWidestValues(*form, signs) > 0)
                picking.insert(key.substr(0, 4));
            for (const layoutcheck::Finding& f : layoutcheck::check(*form)) {
                const std::string line = f.line();
                if (listedIn(kPlaced, std::size(kPlaced), key, line) || !seen.insert(line).second)
                    continue;
                const bool kept = listedIn(kKeptCuts, std::size(kKeptCuts), key, line) ||
                                  showsFromItsStart(*form, f.control);
                unlisted += kept ? 0 : 1;
                std::cout << (kept ? "kept " : "FINDING ") << key << " " << line << std::endl;
            }
        }
        expectThumbsWhereTheViewsAre(*form, key + " typed");
    }
    EXPECT_EQ(unlisted, 0) << "typed values cut outside the table: the FINDING lines above";
    for (const char* sheet : {"A010", "A070"})
        EXPECT_TRUE(picking.count(sheet)) << sheet << " has drop-down cells given their widest entry";
}

// A number typed into a cell shows in its column's form at once, the same
// as when the form is opened again: a plain number column as the data give
// the number back, a digit column with its decimals.
struct TypedForm
{
    const char* name;
    const char* sheet;
    const char* grid;
    long col, row;
    const char* typed;
    const char* shown;
    bool leaveByClick; // else by Tab
};

const TypedForm kTypedForms[] = {
    // Copied to its field through a grid bridge, transposed.
    {"bridged added distance", "A020", "sprBody_0", 1, 2, "100.0", "100", false},
    {"bridged added distance left by a click", "A020", "sprBody_0", 2, 2, "250.50", "250.5", true},
    {"bridged digit row", "A020", "sprBody_1", 1, 1, "12.3", "12.300", false},
    // A column bound to its field.
    {"bound bore", "A100", "sprBody", 6, 1, "100.00", "100", false},
    // A grid the form fills and stores itself, in its own digit form.
    {"own design value", "A390", "sprBody_0", 5, 4, "100.0", "100.000", false},
    {"own design value left by a click", "A390", "sprBody_0", 6, 4, "7.5", "7.500", true},
};

TEST_F(TypedLongValues, EveryTypedNumberShowsInItsColumnsFormAtEveryMoment)
{
    makeJob([](const std::string& k) {
        for (const TypedForm& t : kTypedForms)
            if (k.rfind(t.sheet, 0) == 0)
                return true;
        return false;
    });
    const auto keyOf = [&](const char* sheet) {
        for (const std::string& k : chosen)
            if (k.rfind(sheet, 0) == 0)
                return k;
        return std::string();
    };
    const auto gridOf = [](QWidget& form, const char* name) {
        return form.findChild<grid::Spread*>(QString::fromLatin1(name));
    };
    std::set<std::string> sheets;
    for (const TypedForm& t : kTypedForms)
        sheets.insert(t.sheet);
    for (const std::string& sheet : sheets) {
        const std::string key = keyOf(sheet.c_str());
        ASSERT_FALSE(key.empty()) << sheet;
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const TypedForm& t : kTypedForms) {
            if (sheet != t.sheet)
                continue;
            grid::Spread* g = gridOf(*form, t.grid);
            ASSERT_NE(g, nullptr) << t.name;
            g->setFocus();
            QApplication::processEvents();
            g->SetActiveCell(t.col, t.row);
            sheettest::typeKeys(*g, QString::fromLatin1(t.typed));
            if (QWidget* other = t.leaveByClick ? anotherControl(*form, *g) : nullptr)
                QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
            else
                sheettest::press(*g, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(g->cellText(t.col, t.row).toStdString(), t.shown) << t.name << " once typed";
        }
        // Another sheet shown in between, then this one opened again.
        form = open(keyOf(sheet == "A020" ? "A100" : "A020"));
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const TypedForm& t : kTypedForms) {
            if (sheet != t.sheet)
                continue;
            EXPECT_EQ(gridOf(*form, t.grid)->cellText(t.col, t.row).toStdString(), t.shown)
                << t.name << " opened again";
        }
    }
}
