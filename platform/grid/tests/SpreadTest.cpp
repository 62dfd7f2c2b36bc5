#include "GuiTestEnv.h"

#include "forms/EditEnd.h"
#include "forms/ScriptedPrompter.h"
#include "grid/Keys.h"
#include "grid/Spread.h"
#include "vb/Error.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDialog>
#include <QCursor>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace grid;

namespace {

// A shown grid with recorders for its events.
struct GridFixture : ::testing::Test
{
    std::unique_ptr<Spread> g;
    QStringList events;

    void SetUp() override
    {
        guiApp();
        g = std::make_unique<Spread>();
        g->setMaxCols(5);
        g->setMaxRows(4);
        g->resize(500, 300);
        g->show();
        g->activateWindow();
        g->setFocus();
        QApplication::processEvents();
        QObject::connect(g.get(), &Spread::evChange, [this](long c, long r) {
            events << QString("Change %1,%2 %3").arg(c).arg(r).arg(g->cellText(c, r));
        });
        QObject::connect(g.get(), &Spread::evEditMode, [this](long c, long r, int m, bool ch) {
            events << QString("EditMode %1,%2 %3 %4").arg(c).arg(r).arg(m).arg(ch);
        });
    }
    // A form's own check, as forms write it: 「bad」 is refused by its
    // message, the cell given back its earlier text.
    void refuseBad()
    {
        QObject::connect(g.get(), &Spread::evChange, [this](long c, long r) {
            QString before;
            if (g->cellText(c, r) == "bad" && g->TextBeforeChange(c, r, before)) {
                g->SetText(c, r, before);
                g->refuseEdit();
            }
        });
    }
    // Keys go where a user's keys go: the editor while editing, else the grid.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), k, m);
    }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), *p);
    }
};

TEST_F(GridFixture, TypingStartsEditingWithTheTypedCharacterAndEnterCommits)
{
    g->SetText(2, 1, "old");
    g->SetActiveCell(2, 1);
    type("7");
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 1), "7"); // the typed key replaces the old text
    type("5");
    key(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 1), "75");
    EXPECT_EQ(events, QStringList({"EditMode 2,1 1 0", "EditMode 2,1 0 1", "Change 2,1 75"}));
    EXPECT_TRUE(g->ChangeMade());
}

TEST_F(GridFixture, EscapeCancelsAndUnchangedTextFiresNoChange)
{
    g->SetText(1, 1, "12");
    g->SetActiveCell(1, 1);
    type("9");
    key(Qt::Key_Escape);
    EXPECT_EQ(g->cellText(1, 1), "12");
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_FALSE(events.join(';').contains("Change"));
}

// A form may check a typed value as the edit ends, before the change
// event: the text the cell had is known there too, so a refused value can be
// given back instead of the cell being emptied.
TEST_F(GridFixture, TheTextBeforeAChangeIsKnownWhileTheEditEnds)
{
    QStringList seen;
    QObject::connect(g.get(), &Spread::evEditMode, [&](long c, long r, int mode, bool) {
        QString before;
        if (mode == 0)
            seen << (g->TextBeforeChange(c, r, before) ? "edit end: " + before : "edit end: none");
    });
    QObject::connect(g.get(), &Spread::evChange, [&](long c, long r) {
        QString before;
        seen << (g->TextBeforeChange(c, r, before) ? "change: " + before : "change: none");
    });
    g->SetText(1, 1, "12");
    g->SetActiveCell(1, 1);
    type("345");
    key(Qt::Key_Return);
    EXPECT_EQ(seen, QStringList({"edit end: 12", "change: 12"}));
    seen.clear();
    // Unchanged: no change runs, and the edit's end has no text before it.
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(seen, QStringList({"edit end: none"}));
}

// A form's own check that refuses a typed text (told by its message, the
// cell given its earlier text) was known only by counting the messages
// shown. It says so: the edit ends refused by whatever way it ends (Enter,
// Tab, Shift+Tab, Up, Down, a press on another cell of the grid through the
// window, the program's step), and the cell keeps the keys, its earlier text
// selected, so the mended value typed next lands there and the cell pressed
// keeps its value; a text the check takes lets the move go on.
TEST_F(GridFixture, AFormsOwnRefusalKeepsTheKeysInItsCell)
{
    forms::endEditsBeforeClicks();
    refuseBad();
    enum class By { Key, Press, Step };
    struct Way
    {
        const char* name;
        By by;
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        long toCol = 0, toRow = 0; // where the way goes once the value is taken
    } ways[] = {
        {"Enter", By::Key, Qt::Key_Return, Qt::NoModifier, 2, 3},
        {"Tab", By::Key, Qt::Key_Tab, Qt::NoModifier, 3, 2},
        {"Shift+Tab", By::Key, Qt::Key_Backtab, Qt::ShiftModifier, 1, 2},
        {"Up", By::Key, Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Down", By::Key, Qt::Key_Down, Qt::NoModifier, 2, 3},
        {"a press on another cell", By::Press, Qt::Key_unknown, Qt::NoModifier, 4, 3},
        {"a press on another cell of its line", By::Press, Qt::Key_unknown, Qt::NoModifier, 4, 2},
        {"a press on another cell of its column", By::Press, Qt::Key_unknown, Qt::NoModifier, 2, 4},
        {"a press on the cell before it in its line", By::Press, Qt::Key_unknown, Qt::NoModifier, 1, 2},
        {"a press on the cell over it", By::Press, Qt::Key_unknown, Qt::NoModifier, 2, 1},
        {"the program's step", By::Step, Qt::Key_unknown, Qt::NoModifier, 2, 2},
    };
    g->setEditEnterAction(EnterActionDown);
    // A press the refusal drops reaches no cell: the form hears no click.
    QStringList clicks;
    QObject::connect(g.get(), &Spread::evClick, [&clicks](long c, long r) { clicks << QString("%1,%2").arg(c).arg(r); });
    const auto press = [&](long c, long r) {
        QWidget* viewport = g->view()->viewport();
        const QRect cell = g->view()->visualRect(g->model()->index(int(r - 1), int(c - 1)));
        const QPoint at = viewport->mapTo(g.get(), cell.center());
        QTest::mousePress(g->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    const auto leave = [&](const Way& way) {
        if (way.by == By::Step)
            return forms::endEdit(g.get());
        if (way.by == By::Press)
            press(way.toCol, way.toRow);
        else
            key(way.key, way.mods);
        return forms::EditEnd::Taken;
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (g->EditMode())
            key(Qt::Key_Escape);
        for (long r = 1; r <= 4; ++r)
            for (long c = 1; c <= 5; ++c)
                g->SetText(c, r, QString::number(c * 10 + r));
        g->SetActiveCell(2, 2);
        type("bad");
        clicks.clear();
        const forms::EditEnd ended = leave(way);
        EXPECT_TRUE(clicks.isEmpty()) << "the form heard a click on " << clicks.join(' ').toStdString();
        if (way.by == By::Step) {
            EXPECT_EQ(ended, forms::EditEnd::Refused);
        }
        EXPECT_TRUE(g->EditMode()) << "the cell keeps the keys";
        EXPECT_EQ(g->ActiveCol(), 2);
        EXPECT_EQ(g->ActiveRow(), 2);
        if (!g->EditMode() || g->ActiveCol() != 2 || g->ActiveRow() != 2)
            continue;
        auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), "22") << "its earlier text offered whole";
        type("34");
        EXPECT_EQ(leave(way), forms::EditEnd::Taken);
        EXPECT_EQ(g->cellText(2, 2), "34");
        // Every other cell holds what it held; the move goes on once taken.
        for (long r = 1; r <= 4; ++r)
            for (long c = 1; c <= 5; ++c)
                if (c != 2 || r != 2) {
                    EXPECT_EQ(g->cellText(c, r), QString::number(c * 10 + r)) << c << "," << r;
                }
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(way.toCol, way.toRow));
    }
    // A press on the cell being typed in, on the grid's scroll bar, or where
    // no cell is leaves nothing: the edit goes on with what was typed.
    if (g->EditMode())
        key(Qt::Key_Escape);
    g->setMaxRows(60);
    QApplication::processEvents();
    g->SetActiveCell(2, 2);
    type("bad");
    events.clear();
    // Where no cell is: right of the last column.
    const QRect lastCell = g->view()->visualRect(g->model()->index(0, 4));
    const QPoint past(lastCell.right() + 8, lastCell.center().y());
    ASSERT_FALSE(g->view()->indexAt(past).isValid());
    ASSERT_TRUE(g->view()->viewport()->rect().contains(past));
    for (QWidget* w : {g->editorWidget(), static_cast<QWidget*>(g->view()->verticalScrollBar()),
                       g->view()->viewport()}) {
        const QPoint at = w == g->view()->viewport() ? w->mapTo(g.get(), past)
                                                      : w->mapTo(g.get(), QPoint(w->width() / 2, w->height() / 2));
        QTest::mousePress(g->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(g->EditMode()) << w->metaObject()->className() << ": the edit goes on";
        if (g->EditMode()) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(g->editorWidget())->text(), "bad");
        }
    }
    EXPECT_FALSE(events.join(';').contains("EditMode 2,2 0")) << events.join(';').toStdString();
    key(Qt::Key_Escape);
    // A form step that fails as the program's step ends the edit refuses
    // nothing: the edit is over, the typed text in its cell.
    const auto fails = QObject::connect(g.get(), &Spread::evChange, [](long, long) {
        throw std::runtime_error("the form's step failed");
    });
    g->SetActiveCell(3, 3);
    type("5");
    EXPECT_EQ(forms::endEdit(g.get()), forms::EditEnd::Taken);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(3, 3), "5");
    QObject::disconnect(fails);
}

// After a refusal told by a message the cell offers its kept text whole:
// a press on the cell being typed in, however it comes (on its editor
// through the window, once, twice or doubled, on the cell's edge the editor
// leaves to the grid, or delivered to the grid's view itself), keeps the
// keys in the cell and the text whole, so the correction typed next replaces
// it. Once the user types on, a press puts the caret where it fell. A press
// on the cell being typed in took the keys into the view, the text lost its
// selection, and 「1.25」 typed after a refused 「10000」 made 「1.259999.9」.
TEST_F(GridFixture, APressOnTheRefusedCellKeepsItsTextOfferedWhole)
{
    forms::endEditsBeforeClicks();
    refuseBad();
    QStringList clicks;
    QObject::connect(g.get(), &Spread::evClick, [&clicks](long c, long r) { clicks << QString("%1,%2").arg(c).arg(r); });
    const auto cellRect = [&] { return g->view()->visualRect(g->model()->index(1, 1)); };
    const auto throughWindow = [&](QPoint atViewport, bool twice) {
        const QPoint at = g->view()->viewport()->mapTo(g.get(), atViewport);
        if (twice) {
            QTest::mouseDClick(g->windowHandle(), Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(g->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, {}, at);
        }
    };
    struct Way
    {
        const char* name;
        std::function<void()> press;
    } ways[] = {
        {"a press on its editor", [&] { throughWindow(cellRect().center(), false); }},
        {"two presses on its editor", [&] {
             throughWindow(cellRect().center(), false);
             QApplication::processEvents();
             throughWindow(cellRect().center() + QPoint(3, 0), false);
         }},
        {"a double press on its editor", [&] { throughWindow(cellRect().center(), true); }},
        {"a press on its edge", [&] {
             // The cell's last pixels, right of and under the rectangle its
             // editor covers: the grid's own.
             const QRect r = cellRect();
             const QPoint edge(g->view()->columnViewportPosition(1) + g->view()->columnWidth(1) - 1,
                               g->view()->rowViewportPosition(1) + g->view()->rowHeight(1) - 1);
             ASSERT_TRUE(!r.contains(edge) || g->view()->viewport()->childAt(edge) == g->editorWidget());
             throughWindow(edge, false);
         }},
        {"a press given to the view", [&] {
             QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellRect().center());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (g->EditMode())
            key(Qt::Key_Escape);
        g->SetText(1, 2, "12");
        g->SetText(2, 2, "22");
        g->SetActiveCell(1, 2);
        // Reached by a press, as the user reaches it: the view knows the
        // cell pressed, and a release it hears alone there is a click.
        throughWindow(cellRect().center(), false);
        QApplication::processEvents();
        ASSERT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 2L));
        type("bad");
        key(Qt::Key_Return);
        ASSERT_TRUE(g->EditMode()) << "refused, the cell keeps the keys";
        clicks.clear();
        way.press();
        QApplication::processEvents();
        EXPECT_TRUE(clicks.isEmpty()) << "the form heard a click on " << clicks.join(' ').toStdString();
        ASSERT_TRUE(g->EditMode()) << "the edit goes on";
        auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->hasFocus()) << "the keys stay in the cell";
        EXPECT_EQ(editor->selectedText(), "22") << "its kept text offered whole";
        type("34");
        key(Qt::Key_Return);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(2, 2), "34") << "the correction lands whole";
        EXPECT_EQ(g->cellText(1, 2), "12");
    }
    // An edit begun by a key or by F2, never refused, takes a press on its
    // editor as a line does: the caret where it fell.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "begun by a key" : "begun by F2");
        g->SetText(2, 2, "56");
        g->SetActiveCell(2, 2);
        if (byKey)
            type("56");
        else
            key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        const QRect r = cellRect();
        throughWindow(QPoint(r.left() + 1, r.center().y()), false);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->selectedText().isEmpty()) << "a press on an edit never refused selects nothing";
        EXPECT_EQ(editor->cursorPosition(), 0) << "the caret where the press fell, before 「56」";
        key(Qt::Key_Escape);
    }
    // A press given to the view on another cell of the line being typed in
    // ends the edit there, as the view's own move does.
    g->SetActiveCell(2, 2);
    type("7");
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                      g->view()->visualRect(g->model()->index(1, 3)).center());
    QApplication::processEvents();
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 2), "7");
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(4L, 2L));
    // A list cell in edit keeps the keys in its list when its cell is pressed.
    g->setCol(3);
    g->setRow(3);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxList("上\t中\t下");
    g->SetActiveCell(3, 3);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                      g->view()->visualRect(g->model()->index(2, 2)).center());
    QApplication::processEvents();
    EXPECT_TRUE(g->EditMode());
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys && (keys == g->editorWidget() || g->editorWidget()->isAncestorOf(keys)))
        << "the keys are at " << (keys ? keys->metaObject()->className() : "nothing");
    key(Qt::Key_Escape);
    // Typed on after the refusal, a press on the editor places the caret.
    g->SetActiveCell(2, 2);
    type("bad");
    key(Qt::Key_Return);
    ASSERT_TRUE(g->EditMode());
    type("5");
    const QRect r = cellRect();
    throughWindow(QPoint(r.right() - 2, r.center().y()), false);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->selectedText().isEmpty()) << "the press put the caret where it fell";
    type("6");
    EXPECT_EQ(editor->text(), "56");
    key(Qt::Key_Escape);
}

// The view follows the cell the keys are at: every move of the active cell
// of a grid that has the keys (Tab, the arrows, Enter, the program's step
// while the keys are there) asks the program's shower to bring it into the
// window's view, once the grid's own view shows it; a move while another
// place has the keys, or of a hidden grid, asks nothing.
TEST_F(GridFixture, EveryMoveOfTheCellTheKeysAreAtAsksTheViewToFollow)
{
    QStringList asked;
    Spread::setActiveCellShower([&](Spread& s) {
        const QRect cell = s.view()->visualRect(s.model()->index(int(s.ActiveRow() - 1), int(s.ActiveCol() - 1)));
        asked << QString("%1,%2%3").arg(s.ActiveCol()).arg(s.ActiveRow())
                     .arg(s.view()->viewport()->rect().contains(cell) ? "" : " unseen");
    });
    g->setMaxRows(60);
    g->SetActiveCell(1, 1);
    g->view()->setFocus();
    QApplication::processEvents();
    asked.clear();
    key(Qt::Key_Tab);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    EXPECT_EQ(asked, QStringList({"2,1", "3,1", "3,2", "2,2", "2,1"}));
    asked.clear();
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                      g->view()->visualRect(g->model()->index(2, 3)).center());
    EXPECT_EQ(asked, QStringList({"4,3"})) << "a click, asked once";
    asked.clear();
    g->SetActiveCell(2, 50);
    EXPECT_EQ(asked, QStringList({"2,50"})) << "the program's step, the keys in the grid, far down";
    asked.clear();
    g->view()->clearFocus();
    QApplication::processEvents();
    g->SetActiveCell(3, 3);
    EXPECT_TRUE(asked.isEmpty()) << "no grid has the keys: " << asked.join(' ').toStdString();
    g->view()->setFocus();
    QApplication::processEvents();
    g->hide();
    asked.clear();
    g->SetActiveCell(4, 4);
    EXPECT_TRUE(asked.isEmpty()) << "a hidden grid: " << asked.join(' ').toStdString();
    Spread::setActiveCellShower({});
}

// A key the form refuses in a cell of digits (a manhole number takes no
// point) is shown as typed and said nothing of at the key; the text is
// refused whole as the edit ends, by one message, the cell keeping the keys
// with its earlier text selected: 2.5 never reads 25. The first key of an
// edit starts it as well. Taken out again before the end, the point refuses
// nothing, nor does it in the next edit of a cell whose form takes it. A
// text cell or a list tells the refused key at once and leaves it out.
TEST_F(GridFixture, AKeyTheFormRefusesInACellOfDigitsIsShownAndRefusedWhole)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    g->setRow(-1);
    for (long c : {1L, 2L, 5L}) {
        g->setCol(c);
        g->setCellType(CellTypeFloat);
        g->setTypeFloatDecimalPlaces(2);
    }
    g->setCol(1);
    g->setTypeFloatMin(-999.99);
    g->setTypeFloatMax(999.99);
    g->setCol(5);
    g->setTypeFloatMax(50); // no lower bound
    g->setCol(4);
    g->setTypeEditCharSet(CharSetAlphanumeric);
    g->setRow(2);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxList(QStringLiteral("1\t2"));
    g->setTypeEditCharSet(CharSetNumeric);
    QObject::connect(g.get(), &Spread::evKeyPress, [&](int& a) {
        if ((a == '.' || a == '-') && g->ActiveCol() != 2 && g->ActiveCol() != 4)
            a = 0;
        if (a == '.' && g->ActiveCol() == 4 && g->ActiveRow() == 2)
            a = 0;
    });
    const std::string range = "-999.99～999.99の範囲で入力してください。\r\n";
    const struct
    {
        const char* name;
        long col, row;
        const char* typed;
        bool backspace; // Backspace after the keys, then "5"
        const char* shown; // in the editor before the edit ends
        const char* kept;
        std::string message; // "" for none
        bool tip;            // told at the key
    } rows[] = {
        {"a point after digits", 1, 1, "2.5", false, "2.5", "7.00", range + "小数は入力できません。", false},
        {"a point first", 1, 1, ".5", false, ".5", "7.00", range + "小数は入力できません。", false},
        {"a minus", 1, 1, "-5", false, "-5", "7.00", range + "マイナスの値は入力できません。", false},
        {"a minus and a point", 1, 1, "-2.5", false, "-2.5", "7.00",
         range + "マイナスの値は入力できません。", false},
        {"a minus, no lower bound", 5, 1, "-5", false, "-5", "7.00", "マイナスの値は入力できません。", false},
        {"a point taken out again", 1, 1, "2.", true, "25", "25.00", "", false},
        {"digits", 1, 1, "25", false, "25", "25.00", "", false},
        {"a point the form takes, after one refused", 2, 1, "2.5", false, "2.5", "2.50", "", false},
        {"a text cell", 3, 1, "a.b", false, "ab", "ab", "", true},
        {"a cell of letters and digits", 4, 1, "a-b", false, "ab", "ab", "", true},
        {"a list of digits", 4, 2, "1.", false, "1", "1", "", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        g->SetText(r.col, r.row, r.col == 3 || r.col == 4 ? "" : "7.00");
        g->SetActiveCell(r.col, r.row);
        prompter.clear();
        QToolTip::hideText();
        type(r.typed);
        if (r.backspace) {
            key(Qt::Key_Backspace);
            type("5");
        }
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(g->cellText(r.col, r.row), r.shown);
        EXPECT_EQ(QToolTip::isVisible(), r.tip) << "a cell of digits says nothing at the key";
        key(Qt::Key_Return);
        if (!r.message.empty()) {
            ASSERT_EQ(prompter.questions().size(), 1u) << "told once";
            EXPECT_EQ(prompter.last()->text, r.message);
            ASSERT_TRUE(g->EditMode()) << "the cell keeps the keys";
            EXPECT_EQ(qobject_cast<QLineEdit*>(g->editorWidget())->selectedText(), r.kept);
            key(Qt::Key_Escape);
        } else {
            EXPECT_TRUE(prompter.questions().empty());
            EXPECT_FALSE(g->EditMode());
        }
        EXPECT_EQ(g->cellText(r.col, r.row), r.kept);
    }
    // A text cell's first key refused by the form starts no edit; it is told.
    g->SetActiveCell(3, 1);
    QToolTip::hideText();
    type(".");
    EXPECT_FALSE(g->EditMode());
    EXPECT_TRUE(QToolTip::isVisible());
}

// A number with more decimals than the digit form the forms give its cell:
// rounded to them with a word in a grid that rounds, refused whole by a
// message in one that refuses them (a foresight is never another reading).
TEST_F(GridFixture, ExtraDecimalsAreRoundedOrRefusedAsTheGridSays)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    Spread::setCellDigits([](const Spread&, long c, long) -> std::optional<std::pair<long, long>> {
        if (c == 2)
            return std::make_pair(3L, 3L);
        return std::nullopt;
    });
    g->setCol(2);
    g->setRow(-1);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatDecimalPlaces(3);
    g->setTypeFloatMin(-999);
    g->setTypeFloatMax(999);
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "refusing" : "rounding");
        g->setRefusingExtraDecimals(refusing);
        g->SetText(2, 1, QStringLiteral("1.000"));
        g->SetActiveCell(2, 1);
        prompter.clear();
        type("1.23456");
        key(Qt::Key_Return);
        if (refusing) {
            EXPECT_EQ(prompter.questions().size(), 1u) << "refused by a message";
            EXPECT_TRUE(g->EditMode()) << "the cell keeps the keys";
            key(Qt::Key_Escape);
            EXPECT_EQ(g->cellText(2, 1), QStringLiteral("1.000"));
        } else {
            EXPECT_TRUE(prompter.questions().empty());
            EXPECT_EQ(g->cellText(2, 1), QStringLiteral("1.235"));
        }
    }
    Spread::setCellDigits({});
}

// A form that keeps a number to its digits rounds it in its own change
// step (35.5 in a cell of whole numbers is 36): the user is told once, at
// the cell, as the grid's own rounding is told; a number it leaves as typed
// is said nothing of. A result worked out from it past its range is told
// there too.
TEST_F(GridFixture, ANumberAFormRoundsIsTold)
{
    QObject::connect(g.get(), &Spread::evChange, [&](long c, long r) {
        bool ok = false;
        const double d = g->cellText(c, r).toDouble(&ok);
        if (ok && c == 2 && d == 2000.5)
            g->SetText(c, r, QStringLiteral("1000.5"));
        else if (ok && c == 2)
            g->SetText(c, r, QString::number(std::round(d)));
    });
    const struct
    {
        const char* typed;
        const char* kept;
        const char* told;
    } rows[] = {
        {"35.5", "36", "小数は入力できないため、四捨五入して「36」にしました。"},
        {"-2.5", "-3", "小数は入力できないため、四捨五入して「-3」にしました。"},
        {"36", "36", ""},
        {"35.0", "35", ""},
        // A number the form changes, not by rounding it, is no rounding.
        {"2000.5", "1000.5", ""},
    };
    // What the tip says once `typed` is typed over the cell and entered.
    const auto told = [&](const char* typed) {
        g->SetText(2, 1, "1");
        g->SetActiveCell(2, 1);
        QToolTip::hideText();
        type(typed);
        key(Qt::Key_Return);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(told(r.typed), r.told);
        EXPECT_EQ(g->cellText(2, 1), r.kept);
    }
    // A result the form works out from the number, past its own cell's
    // range, is told at the cell typed in: alone, or after what was said of
    // the number typed.
    g->setCol(3);
    g->setRow(1);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatDecimalPlaces(0);
    g->setTypeFloatMin(-99);
    g->setTypeFloatMax(99);
    g->setFormula("B#*2");
    // A result the number leaves as it was is not told again, past its own
    // range as it may be.
    g->setCol(1);
    g->setRow(4);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatMin(-1);
    g->setTypeFloatMax(1);
    g->setFormula("B#*2");
    g->SetText(2, 4, QStringLiteral("5"));
    ASSERT_EQ(g->cellText(1, 4), QStringLiteral("10.00"));
    const std::string past = "計算結果「112」が-99～99の範囲を超えています。";
    EXPECT_EQ(told("56"), past);
    EXPECT_EQ(told("55.5"), "小数は入力できないため、四捨五入して「56」にしました。\n" + past);
    EXPECT_EQ(told("40"), "");
}

// Presses and keys as the window brings them to a grid: a press on the
// active check box cell toggles it, a key the form's handler drops moves
// nothing, a Shift+press dragged on spans the block to the cell under the
// pointer, and a drag marks the cells it passed over, a press where no cell
// is none.
TEST_F(GridFixture, PressesAndDroppedKeysThroughTheWindow)
{
    const auto pointAt = [&](long c, long r) {
        const QRect cell = g->view()->visualRect(g->model()->index(int(r - 1), int(c - 1)));
        return g->view()->viewport()->mapTo(g.get(), cell.center());
    };
    g->setCol(1);
    g->setRow(1);
    g->setCellType(CellTypeCheckBox);
    g->SetActiveCell(1, 1);
    const QString before = g->cellText(1, 1);
    QTest::mouseClick(g->windowHandle(), Qt::LeftButton, {}, pointAt(1, 1));
    QApplication::processEvents();
    EXPECT_NE(g->cellText(1, 1), before) << "a press on the active check box toggles it";

    g->SetText(2, 3, "abc");
    g->SetActiveCell(2, 2);
    QObject::connect(g.get(), &Spread::evKeyPress, [](int& ascii) {
        if (ascii == 'a')
            ascii = 0;
    });
    QTest::keyClick(g->view(), 'a');
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 2L))
        << "a key the form drops moves nothing";
    EXPECT_FALSE(g->EditMode());

    g->SetActiveCell(2, 1);
    QTest::mousePress(g->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, pointAt(3, 2));
    QTest::mouseMove(g->windowHandle(), pointAt(4, 3));
    QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, pointAt(4, 3));
    QApplication::processEvents();
    EXPECT_EQ(g->SelBlockCol2(), 4);
    EXPECT_EQ(g->SelBlockRow2(), 3);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 1L)) << "the anchor stays";

    // A drag with the button held marks the cells it passed over as the
    // block; a press and release on one cell marks none.
    using Cell = std::pair<long, long>;
    const struct
    {
        const char* name;
        Cell from, to;
        bool block;
    } drags[] = {
        {"over a rectangle", {2, 1}, {4, 3}, true},
        {"along a line", {1, 2}, {3, 2}, true},
        {"down a column", {3, 1}, {3, 4}, true},
        {"back up and left", {4, 4}, {2, 3}, true},
        {"on one cell", {2, 2}, {2, 2}, false},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        g->SetActiveCell(5, 4);
        QTest::mousePress(g->windowHandle(), Qt::LeftButton, {}, pointAt(d.from.first, d.from.second));
        QTest::mouseMove(g->windowHandle(), pointAt(d.to.first, d.to.second));
        QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, {}, pointAt(d.to.first, d.to.second));
        QApplication::processEvents();
        ASSERT_EQ(g->IsBlockSelected(), d.block);
        if (d.block) {
            EXPECT_EQ(Cell(g->SelBlockCol(), g->SelBlockRow()),
                      Cell(std::min(d.from.first, d.to.first), std::min(d.from.second, d.to.second)));
            EXPECT_EQ(Cell(g->SelBlockCol2(), g->SelBlockRow2()),
                      Cell(std::max(d.from.first, d.to.first), std::max(d.from.second, d.to.second)));
        }
    }
    // A press where no cell is unmarks the block, as the view then shows it.
    QTest::mousePress(g->windowHandle(), Qt::LeftButton, {}, pointAt(1, 1));
    QTest::mouseMove(g->windowHandle(), pointAt(3, 2));
    QTest::mouseRelease(g->windowHandle(), Qt::LeftButton, {}, pointAt(3, 2));
    ASSERT_TRUE(g->IsBlockSelected());
    const QPoint nowhere = g->view()->viewport()->mapTo(g.get(), QPoint(10, g->view()->viewport()->height() - 3));
    ASSERT_FALSE(g->view()->indexAt(QPoint(10, g->view()->viewport()->height() - 3)).isValid());
    QTest::mouseClick(g->windowHandle(), Qt::LeftButton, {}, nowhere);
    QApplication::processEvents();
    EXPECT_FALSE(g->IsBlockSelected());
    EXPECT_TRUE(g->view()->selectionModel()->selection().isEmpty());
}

TEST_F(GridFixture, InputMethodTextStartsEditing)
{
    int announced = 0;
    QObject::connect(g.get(), &Spread::evKeyDown, [&](int& k, int) {
        if (k == KeyProcess)
            ++announced;
    });
    // A character outside the basic plane comes as one key of two units and
    // starts the edit as any typed character.
    g->SetActiveCell(1, 3);
    QKeyEvent astral(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("𠮷"));
    QApplication::sendEvent(g->view(), &astral);
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(1, 3), QStringLiteral("𠮷"));
    g->SetText(1, 2, "old");
    g->SetActiveCell(1, 2);
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("測点"));
    QApplication::sendEvent(g->view(), &compose);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(announced, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(1, 2), "測点");
    // A cell of digits closed to typing (a rate with no works start) tells
    // why at the cell and takes nothing composed: the cursor stays, the
    // view searching no other cell of the column for what was composed.
    g->setClosedCells([](long c, long) { return c == 3 ? QStringLiteral("入力できない欄です。") : QString(); });
    g->setCol(3);
    g->setRow(-1);
    g->setTypeEditCharSet(CharSetNumeric);
    g->SetText(3, 4, "50");
    g->SetActiveCell(3, 1);
    QToolTip::hideText();
    QInputMethodEvent five;
    five.setCommitString(QStringLiteral("5"));
    QApplication::sendEvent(g->view(), &five);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(3L, 1L));
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QStringLiteral("入力できない欄です。"));
    g->setClosedCells({});
    // A form whose key handler takes the input-method key itself: nothing
    // composed reaches the cell or the view.
    const auto drop = QObject::connect(g.get(), &Spread::evKeyDown, [](int& k, int) {
        if (k == KeyProcess)
            k = 0;
    });
    g->SetActiveCell(3, 2);
    QApplication::sendEvent(g->view(), &five);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(3L, 2L));
    QObject::disconnect(drop);
}

TEST_F(GridFixture, ProgrammaticWritesFireNoChange)
{
    g->SetText(1, 1, "a");
    g->setCol(2);
    g->setRow(2);
    g->setText("b");
    g->setCol(-1);
    g->setRow(-1);
    g->setAction(ActionClearText);
    g->SetActiveCell(3, 3);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(g->cellText(1, 1), "");
    // A form's write to the cell being typed in shows in its editor; one to
    // another line of the same column leaves the editor alone.
    g->SetActiveCell(2, 2);
    type("5");
    g->setCol(2);
    g->setRow(2);
    g->setText("9");
    g->setRow(3);
    g->setText("x");
    auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "9");
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 2), "9");
    EXPECT_EQ(g->cellText(2, 3), "x");
}

// A grid grown or shrunk by its form keeps the widths, heights and hidden
// lines the form gave it, and the cell the keys are at stays marked.
TEST_F(GridFixture, LinesAndColumnsKeepTheirShapeAsTheGridGrowsAndShrinks)
{
    QTableView* v = g->view();
    // A new grid's columns are each as wide as a column never set.
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(v->columnWidth(c), v->columnWidth(0)) << "column " << c + 1;
    g->setColWidth(1, 20);
    g->setColWidth(4, 25);
    g->setRow(2);
    g->setRowHidden(true);
    g->setRowHeight(3, 30);
    const int wide = v->columnWidth(0), tall = v->rowHeight(2), plain = v->rowHeight(3);
    ASSERT_GT(wide, v->columnWidth(1));
    ASSERT_GT(tall, plain);
    ASSERT_TRUE(v->isRowHidden(1));
    g->setMaxCols(6);
    g->setMaxRows(8);
    EXPECT_EQ(v->columnWidth(0), wide);
    EXPECT_TRUE(v->isRowHidden(1));
    EXPECT_FALSE(v->isRowHidden(2));
    EXPECT_EQ(v->rowHeight(2), tall);
    EXPECT_EQ(v->rowHeight(3), plain);
    EXPECT_EQ(g->RowHeight(3), 30);
    EXPECT_EQ(g->RowHeight(4), g->RowHeight(5));
    // Shrunk past the active cell: the cursor comes to the last column left,
    // marked there; a column taken away reads the width of one never set.
    g->SetActiveCell(5, 1);
    g->setMaxCols(3);
    EXPECT_EQ(g->ActiveCol(), 3);
    EXPECT_EQ(v->currentIndex(), g->model()->index(0, 2));
    EXPECT_TRUE(v->selectionModel()->isSelected(g->model()->index(0, 2)));
    EXPECT_EQ(g->ColWidth(4), g->ColWidth(2));
    g->setColWidth(3, 12);
    EXPECT_DOUBLE_EQ(g->ColWidth(3), 12);
    EXPECT_DOUBLE_EQ(g->ColWidth(1), 20);
    // The first line hidden too: Up from the third finds no line to go to;
    // the last hidden, Down from the one before it finds none either.
    g->setRow(1);
    g->setRowHidden(true);
    g->SetActiveCell(2, 3);
    key(Qt::Key_Up);
    EXPECT_EQ(g->ActiveRow(), 3);
    g->setRow(8);
    g->setRowHidden(true);
    g->SetActiveCell(2, 7);
    key(Qt::Key_Down);
    EXPECT_EQ(g->ActiveRow(), 7);
}

// A column read whole (line -1) reads the format of its first line.
TEST_F(GridFixture, AWholeColumnReadsTheFormatOfItsFirstLine)
{
    g->setCol(2);
    g->setRow(-1);
    g->setCellType(CellTypeFloat);
    g->setRow(2);
    g->setCellType(CellTypeEdit);
    g->setLock(true);
    g->setRow(-1);
    EXPECT_EQ(g->CellType(), CellTypeFloat);
    EXPECT_FALSE(g->Lock());
    // A line read whole (column -1) reads its first cell's.
    g->setCol(1);
    g->setRow(3);
    g->setCellType(CellTypeInteger);
    g->setCol(-1);
    EXPECT_EQ(g->CellType(), CellTypeInteger);
}

TEST_F(GridFixture, CharacterSetAndLengthFilterTypedKeys)
{
    struct Row
    {
        const char* name;
        int type, charSet, maxLen;
        const char* typed;
        const char* stored;
    } rows[] = {
        // A cell of digits (a station) shows what is typed and refuses it
        // whole: 1a23 made 123, and a point made 2.3 read 23.
        {"digits only", CellTypeEdit, CharSetNumeric, 4, "1a23", ""},
        {"digits only, a point", CellTypeEdit, CharSetNumeric, 4, "2.3", ""},
        {"digits only, taken", CellTypeEdit, CharSetNumeric, 4, "0123", "0123"},
        {"letters and digits", CellTypeEdit, CharSetAlphanumeric, 7, "a-1.b", "a1b"},
        {"length limit", CellTypeEdit, CharSetAscii, 3, "abcdef", "abc"},
        {"length limit of one", CellTypeEdit, CharSetAscii, 1, "ab", "a"},
        {"float cell", CellTypeFloat, CharSetAscii, 10, "-1x2.5", ""},
        {"float cell, taken", CellTypeFloat, CharSetAscii, 10, "-12.5", "-12.50"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g->setCol(1);
        g->setRow(1);
        g->setCellType(r.type);
        g->setTypeEditCharSet(r.charSet);
        g->setTypeMaxEditLen(r.maxLen);
        g->SetText(1, 1, "");
        g->SetActiveCell(1, 1);
        key(Qt::Key_F2);
        type(r.typed);
        key(Qt::Key_Return);
        if (g->EditMode())
            key(Qt::Key_Escape);
        EXPECT_EQ(g->cellText(1, 1), r.stored);
    }
    // A first key the cell takes nothing of begins the edit with the text
    // it had selected: the next key replaces it, as it would have.
    g->setCellType(CellTypeEdit);
    g->setTypeEditCharSet(CharSetAlphanumeric);
    g->setTypeMaxEditLen(7);
    g->SetText(1, 1, "abc");
    g->SetActiveCell(1, 1);
    type("-x");
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(1, 1), "x");
}

TEST_F(GridFixture, ArrowsMoveSkipHiddenColumnsAndStayInside)
{
    g->setCol(3);
    g->setColHidden(true);
    g->SetActiveCell(2, 1);
    key(Qt::Key_Right);
    EXPECT_EQ(g->ActiveCol(), 4);
    key(Qt::Key_Up);
    EXPECT_EQ(g->ActiveRow(), 1);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(g->ActiveCol(), 5);
    // Tab and Down ending an edit pass over locked cells as well.
    g->setCol(2);
    g->setRow(2);
    g->setLock(true);
    g->setCol(1);
    g->setRow(3);
    g->setLock(true);
    g->SetActiveCell(1, 2);
    type("7");
    key(Qt::Key_Tab);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(4L, 2L));
    g->SetActiveCell(1, 2);
    type("7");
    key(Qt::Key_Down);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1L, 4L));
    // PageDown goes ten lines down, no further than the last line, PageUp
    // back; Enter on a cell not typed in moves on as after a typed value.
    key(Qt::Key_Escape);
    g->SetActiveCell(5, 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(5L, 4L));
    key(Qt::Key_PageUp);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(5L, 1L));
    g->setEditEnterAction(EnterActionDown);
    key(Qt::Key_Return);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(5L, 2L));
    EXPECT_FALSE(g->EditMode());
    // Home goes to the line's first cell, End to its last.
    key(Qt::Key_Home);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1L, 2L));
    key(Qt::Key_End);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(5L, 2L));
    // A form keeping the cursor in its cell keeps it from each of them, and
    // is asked once: the key is the grid's, the view makes no move of its own
    // that would ask the form (and tell the user) again.
    int asked = 0;
    const auto keep = QObject::connect(g.get(), &Spread::evLeaveCell,
                                       [&asked](long, long, long, long, bool& cancel) {
                                           cancel = true;
                                           ++asked;
                                       });
    for (const Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return}) {
        g->SetActiveCell(4, 2);
        asked = 0;
        key(k);
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(4L, 2L)) << "key " << k;
        EXPECT_EQ(asked, 1) << "key " << k;
    }
    QObject::disconnect(keep);
    // On a grid taller than its view a page is ten lines, no more: the view
    // pages no further on its own.
    g->setMaxRows(30);
    g->SetActiveCell(2, 1);
    const struct
    {
        Qt::Key key;
        long row;
    } pages[] = {{Qt::Key_PageDown, 11}, {Qt::Key_PageDown, 21}, {Qt::Key_PageDown, 30},
                 {Qt::Key_PageUp, 20},   {Qt::Key_PageUp, 10},   {Qt::Key_PageUp, 1}};
    for (const auto& p : pages) {
        key(p.key);
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, p.row)) << "key " << p.key;
    }
}

// Tab reads the grid: along the row over locked and hidden cells, on from
// the left of the next row, Shift+Tab back, typing or not; only past the
// last open cell (or before the first) does the keyboard leave the grid.
TEST(GridTab, TabMovesAlongTheRowsAndLeavesOnlyPastTheEnds)
{
    guiApp();
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* g = new Spread(&form);
    auto* after = new QLineEdit(&form);
    QWidget::setTabOrder(before, g);
    QWidget::setTabOrder(g, after);
    g->setMaxCols(4);
    g->setMaxRows(2);
    g->setCol(2);
    g->setColHidden(true);
    g->setCol(3);
    g->setRow(1);
    g->setLock(true);
    g->setCol(1);
    g->setRow(1);
    g->setLock(true);
    g->setGeometry(0, 30, 400, 200);
    form.resize(400, 300);
    form.show();
    form.activateWindow();
    g->setFocus();
    QApplication::processEvents();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), k, m);
    };
    using Cell = std::pair<long, long>;
    auto at = [&] { return Cell(g->ActiveCol(), g->ActiveRow()); };
    g->SetActiveCell(4, 1);
    const struct
    {
        const char* name;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Cell lands;
    } steps[] = {
        {"Tab to the next row over a locked cell", "", Qt::Key_Tab, Qt::NoModifier, {1, 2}},
        {"Tab over a hidden column", "", Qt::Key_Tab, Qt::NoModifier, {3, 2}},
        {"Shift+Tab back", "", Qt::Key_Backtab, Qt::ShiftModifier, {1, 2}},
        {"Shift+Tab to the row above", "", Qt::Key_Backtab, Qt::ShiftModifier, {4, 1}},
        {"Tab typing", "5", Qt::Key_Tab, Qt::NoModifier, {1, 2}},
        {"Shift+Tab typing", "6", Qt::Key_Backtab, Qt::ShiftModifier, {4, 1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (const char* p = s.typed; *p; ++p)
            QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), *p);
        key(s.key, s.mods);
        EXPECT_EQ(at(), s.lands);
        EXPECT_FALSE(g->EditMode());
        EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << "the keyboard stays";
    }
    EXPECT_EQ(g->cellText(4, 1), "5");
    EXPECT_EQ(g->cellText(1, 2), "6");
    // Before the first open cell and past the last, the next control.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    g->setFocus();
    g->SetActiveCell(4, 2);
    QTest::keyClick(g->view(), '7');
    key(Qt::Key_Tab);
    EXPECT_EQ(g->cellText(4, 2), "7");
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST_F(GridFixture, KeyDownHandlerCanConsumeTheKey)
{
    QObject::connect(g.get(), &Spread::evKeyDown, [](int& k, int) {
        if (k == KeyDown)
            k = 0;
    });
    g->SetActiveCell(1, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(g->ActiveRow(), 1);
}

// A form's key handler that ends the edit itself at a key (its own step
// taking the typed value) leaves the key done: neither the editor nor the
// view acts on it after, so the cursor stays where the handler left it and
// the form hears the key once.
TEST_F(GridFixture, AKeyWhoseHandlerEndsTheEditIsDone)
{
    int heard = 0;
    QObject::connect(g.get(), &Spread::evKeyDown, [&](int& k, int) {
        if (k == KeyDown || k == KeyReturn) {
            ++heard;
            g->setEditMode(false);
        }
    });
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Return}) {
        SCOPED_TRACE(k);
        g->SetActiveCell(2, 2);
        type("5");
        ASSERT_TRUE(g->EditMode());
        heard = 0;
        key(k);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(2, 2), "5");
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 2L));
        EXPECT_EQ(heard, 1);
        g->SetText(2, 2, "");
    }
}

// A form that refuses to let a cell's edit begin (its handler ends the edit
// as it starts, saying why itself) leaves the cell as it was; the grid says
// nothing of the key, which the cell would have taken.
TEST_F(GridFixture, AnEditTheFormRefusesToBeginSaysNothingOfTheKey)
{
    QObject::connect(g.get(), &Spread::evEditMode, [this](long c, long, int mode, bool) {
        if (c == 2 && mode == 1)
            g->setEditMode(false);
    });
    const struct
    {
        const char* name;
        QString typed;
    } rows[] = {
        {"a letter", QStringLiteral("a")},
        {"a character outside the basic plane", QStringLiteral("𠮷")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        g->SetActiveCell(2, 1);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, r.typed);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(2, 1), QString());
        EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 1L));
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        // The cell beside it, whose edit the form lets begin, takes the key.
        g->SetActiveCell(3, 1);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        ASSERT_TRUE(g->EditMode());
        key(Qt::Key_Return);
        EXPECT_EQ(g->cellText(3, 1), r.typed);
    }
}

// A form that keeps a line closed while its earlier cells are empty (its
// edit-start step ends the edit) and drops at the key what a cell takes not:
// the key dropped is told at the cell by what it is, as one dropped in an
// edit is.
TEST_F(GridFixture, AKeyDroppedWhereTheFormRefusesTheEditIsToldByWhatItIs)
{
    g->setCol(4);
    g->setRow(-1);
    g->setTypeEditCharSet(CharSetNumeric);
    g->setCol(5);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatMin(0);
    g->setTypeFloatMax(100);
    QObject::connect(g.get(), &Spread::evKeyPress, [](int& k) { k = 0; });
    QObject::connect(g.get(), &Spread::evEditMode, [this](long, long, int mode, bool) {
        if (mode == 1)
            g->setEditMode(false);
    });
    const struct
    {
        const char* name;
        long col;
        const char* typed;
        QString told;
    } rows[] = {
        {"a point in a cell of digits", 4, ".", QStringLiteral("小数は入力できません。")},
        {"a letter in a cell of digits", 4, "a", QStringLiteral("数字しか入力できません。")},
        {"a minus in a cell of digits", 4, "-", QStringLiteral("数字しか入力できません。")},
        {"a minus in a number cell of nothing below zero", 5, "-",
         QStringLiteral("マイナスの値は入力できません。")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        g->SetActiveCell(r.col, 1);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(r.typed));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(r.col, 1), QString());
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), r.told);
    }
}

// A number cell the form keeps closed says why it is closed, whatever key
// is typed: a minus it would refuse anyway is no other case.
TEST_F(GridFixture, AClosedNumberCellSaysWhyWhateverTheKey)
{
    g->setCol(5);
    g->setRow(-1);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatMin(0);
    g->setTypeFloatMax(100);
    const QString why = QStringLiteral("入力できない欄です。");
    g->setClosedCells([why](long c, long) { return c == 5 ? why : QString(); });
    for (const char* typed : {"-", "5"}) {
        SCOPED_TRACE(typed);
        g->SetActiveCell(5, 1);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        type(typed);
        QApplication::processEvents();
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), why);
        if (g->EditMode())
            key(Qt::Key_Escape);
        EXPECT_EQ(g->cellText(5, 1), QString());
    }
}

// A list that takes typing, of letters and digits: a text with another
// character is refused as the edit ends, told at the cell, and the key that
// ended the edit moves on; the cell keeps its text.
TEST_F(GridFixture, ATextAListRefusesIsToldAndTheMoveGoesOn)
{
    g->setCol(2);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(true);
    g->setTypeComboBoxList(QStringLiteral("VP100\tVP150\t"));
    g->setTypeEditCharSet(CharSetAlphanumeric);
    g->SetText(2, 1, "VP100");
    g->SetActiveCell(2, 1);
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    for (QChar ch : QStringLiteral("A-1"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    ASSERT_TRUE(g->EditMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->ActiveRow(), 2);
    EXPECT_EQ(g->cellText(2, 1), "VP100");
    EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().isEmpty()) << "refused without a word";
}

TEST_F(GridFixture, LockedCellsDoNotEdit)
{
    g->setCol(1);
    g->setRow(1);
    g->setLock(true);
    g->SetActiveCell(1, 1);
    type("5");
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(1, 1), "");
    // A paste onto a locked number cell takes nothing and says why, as a
    // key does.
    g->setRow(2);
    g->setCellType(CellTypeInteger);
    g->setLock(true);
    g->SetActiveCell(1, 2);
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g->cellText(1, 2), "");
    EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().isEmpty()) << "refused without a word";
    // Told beside the cell itself: under it, from its left.
    const QRect cell = g->view()->visualRect(g->model()->index(1, 0));
    const QPoint under = g->view()->viewport()->mapToGlobal(cell.bottomLeft());
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QTipLabel")
            tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(std::abs(tip->geometry().left() - under.x()), cell.width() / 2) << "beside another cell";
    // The tip stands a little under the point it is given (the cursor's
    // room), less than a line: a line higher or lower would be another's.
    const int below = tip->geometry().top() - under.y();
    EXPECT_GT(below, cell.height() / 2) << "under the line above";
    EXPECT_LT(below, 2 * cell.height()) << "under the line below";
}

// A copied line ends with its line break: pasted, it is one line, and the
// cell under it keeps its value.
TEST_F(GridFixture, APastedLineWithItsBreakTakesOneLine)
{
    g->SetText(1, 1, QStringLiteral("a"));
    g->SetText(1, 2, QStringLiteral("b"));
    g->SetActiveCell(1, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("c\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("c"));
    EXPECT_EQ(g->cellText(1, 2), QStringLiteral("b"));
}

TEST_F(GridFixture, ShiftArrowsSelectABlockAndCutPasteChangeCells)
{
    g->SetText(1, 1, "a");
    g->SetText(2, 1, "b");
    g->SetActiveCell(1, 1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(g->IsBlockSelected());
    EXPECT_EQ(g->SelBlockCol2(), 2);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 1), "");
    g->SetActiveCell(1, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 3), "a");
    EXPECT_EQ(g->cellText(2, 3), "b");
    EXPECT_TRUE(events.contains("Change 2,3 b"));
    // Ctrl+C leaves the block as it was; its copy pastes as the cut did.
    g->SetText(1, 1, "c");
    g->SetText(2, 1, "d");
    g->SetActiveCell(1, 1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 1), "c");
    EXPECT_EQ(g->cellText(2, 1), "d");
    g->SetActiveCell(1, 4);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->cellText(1, 4), "c");
    EXPECT_EQ(g->cellText(2, 4), "d");
    // One piece pasted onto a block of a line or of a column goes to the
    // block's first cell, wherever the active cell stands in it.
    const struct
    {
        long col, row;
        Qt::Key toward;
        long otherCol, otherRow; // the block's other cell, left as it was
    } blocks[] = {{2, 3, Qt::Key_Left, 2, 3}, {1, 4, Qt::Key_Up, 1, 4}};
    for (const auto& b : blocks) {
        g->SetText(1, 3, "a");
        g->SetActiveCell(b.col, b.row);
        key(b.toward, Qt::ShiftModifier);
        ASSERT_TRUE(g->IsBlockSelected());
        const QString other = g->cellText(b.otherCol, b.otherRow);
        QApplication::clipboard()->setText(QStringLiteral("e"));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g->cellText(1, 3), "e") << "key " << b.toward;
        EXPECT_EQ(g->cellText(b.otherCol, b.otherRow), other) << "key " << b.toward;
    }
}

TEST_F(GridFixture, FormulasUseHostFunctions)
{
    g->AddCustomFunction("CDBL", 1);
    QObject::connect(g.get(), &Spread::evCustomFunction,
                     [this](const QString& name, int, long, long, int& status) {
                         int type = 0, st = 0;
                         g->CFGetParamInfo(1, type, st);
                         if (st == ParamStatusEmpty) {
                             g->CFSetResult(QString());
                             status = 0;
                             return;
                         }
                         g->CFSetResult(g->CFGetStringParam(1).toDouble());
                         status = 0;
                     });
    g->setCol(3);
    g->setRow(-1);
    g->setFormula(R"(if(isempty(A#)=1|isempty(B#)=1,"",CDbl(B#)-CDbl(A#)))");
    g->SetText(1, 2, "10.5");
    EXPECT_EQ(g->cellText(3, 2), "");
    g->SetText(2, 2, "12");
    EXPECT_EQ(g->cellText(3, 2), "1.5");
}

TEST_F(GridFixture, MouseAndFocusEvents)
{
    QStringList seen;
    QObject::connect(g.get(), &Spread::evClick,
                     [&](long c, long r) { seen << QString("Click %1,%2").arg(c).arg(r); });
    QObject::connect(g.get(), &Spread::evRightClick, [&](int, long c, long r, long, long) {
        seen << QString("RightClick %1,%2").arg(c).arg(r);
    });
    QObject::connect(g.get(), &Spread::evLeaveCell,
                     [&](long c, long r, long nc, long nr, bool& cancel) {
                         seen << QString("Leave %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
                         cancel = nc == 5; // column 5 may not be entered
                     });
    QObject::connect(g.get(), &Spread::evLostFocus, [&] { seen << "LostFocus"; });
    QObject::connect(g.get(), &Spread::evGotFocus, [&] { seen << "GotFocus"; });
    g->SetActiveCell(1, 1);
    seen.clear();
    auto* vp = g->view()->viewport();
    const QRect cell = g->view()->visualRect(g->model()->index(2, 1));
    QTest::mouseClick(vp, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(g->ActiveCol(), 2);
    EXPECT_EQ(g->ActiveRow(), 3);
    QTest::mouseClick(vp, Qt::RightButton, {}, cell.center());
    g->SetActiveCell(4, 1);
    key(Qt::Key_Right); // refused by the handler
    EXPECT_EQ(g->ActiveCol(), 4);
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::processEvents();
    g->activateWindow();
    g->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList({"Leave 1,1>2,3", "Click 2,3", "RightClick 2,3", "Leave 2,3>4,1",
                                 "Leave 4,1>5,1", "LostFocus", "GotFocus"}));
    // A double-click on a cell not typed in starts its edit with its text.
    g->SetText(3, 2, "12");
    QTest::mouseDClick(g->windowHandle(), Qt::LeftButton, {},
                       vp->mapTo(g.get(), g->view()->visualRect(g->model()->index(1, 2)).center()));
    QApplication::processEvents();
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(3L, 2L));
    auto* editor = qobject_cast<QLineEdit*>(g->editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "12");
    EXPECT_TRUE(editor->hasFocus());
    key(Qt::Key_Escape);
}

// Between the grids of one form the grid the keyboard leaves tells so before
// the one it reaches, in both directions, while an edit of the grid left
// ends before either: a handler of the new grid sees what the old one did.
TEST(GridFocus, TheGridLeftTellsItsLossBeforeTheGridReached)
{
    guiApp();
    QStringList seen; // outlives the grids, which tell their loss as they go
    QWidget form;
    Spread* grids[2] = {new Spread(&form), new Spread(&form)};
    for (int i = 0; i < 2; ++i) {
        Spread* g = grids[i];
        g->setMaxCols(3);
        g->setMaxRows(2);
        g->setGeometry(0, i * 150, 400, 140);
        QObject::connect(g, &Spread::evLostFocus, [&seen, i] { seen << QString("Lost %1").arg(i); });
        QObject::connect(g, &Spread::evGotFocus, [&seen, i] { seen << QString("Got %1").arg(i); });
        QObject::connect(g, &Spread::evChange, [&seen, i](long c, long r) {
            seen << QString("Change %1 %2,%3").arg(i).arg(c).arg(r);
        });
    }
    form.show();
    form.activateWindow();
    grids[0]->setFocus();
    QApplication::processEvents();
    for (const int to : {1, 0}) {
        SCOPED_TRACE(to);
        Spread& from = *grids[1 - to];
        from.SetActiveCell(2, 1);
        QTest::keyClick(from.view(), Qt::Key_7);
        ASSERT_TRUE(from.EditMode());
        seen.clear();
        grids[to]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(seen, QStringList({QString("Change %1 2,1").arg(1 - to),
                                     QString("Lost %1").arg(1 - to), QString("Got %1").arg(to)}));
    }
}

TEST_F(GridFixture, CheckBoxAndComboCells)
{
    g->setCol(1);
    g->setRow(1);
    g->setCellType(CellTypeCheckBox);
    g->setCol(2);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxList("上\t中\t下");
    QStringList buttons;
    QObject::connect(g.get(), &Spread::evButtonClicked, [&](long c, long r, int down) {
        buttons << QString("Button %1,%2 %3").arg(c).arg(r).arg(down);
    });
    g->SetActiveCell(1, 1);
    key(Qt::Key_Space);
    EXPECT_EQ(g->cellText(1, 1), "1");
    EXPECT_EQ(buttons, QStringList({"Button 1,1 1"}));
    EXPECT_EQ(g->model()->data(g->model()->index(0, 0), Qt::CheckStateRole), Qt::Checked);
    g->SetActiveCell(2, 1);
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    auto* combo = qobject_cast<QComboBox*>(g->editorWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 1), "下");
    EXPECT_EQ(events, QStringList({"EditMode 2,1 1 0", "EditMode 2,1 0 1", "Change 2,1 下"}));

    // A combo cell that takes typing starts editing with the typed key.
    g->setCol(2);
    g->setRow(2);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(true);
    g->SetActiveCell(2, 2);
    type("x");
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 2), "x");

    // The picked item's index and the list's size, per cell; a typed text
    // that is no item and an empty cell have none.
    g->setTypeComboBoxList("上\t中\t下");
    const struct
    {
        long row;
        int index;
    } picks[] = {{1, 2}, {2, -1}};
    for (const auto& p : picks) {
        g->setRow(p.row);
        EXPECT_EQ(g->TypeComboBoxCurSel(), p.index) << p.row;
        EXPECT_EQ(g->TypeComboBoxCount(), 3) << p.row;
    }
    g->setCol(1);
    EXPECT_EQ(g->TypeComboBoxCount(), 0) << "a cell without a list";
}

// A grid on a form beside a text box, as entry forms place them: committing
// an edit must never hand the focus to the text box on its way back.
TEST(GridOnForm, CommittingKeepsTheFocusInTheGrid)
{
    guiApp();
    QWidget form;
    auto* box = new QLineEdit(&form); // before the grid in the focus order
    box->setGeometry(0, 210, 100, 24);
    auto* g = new Spread(&form);
    g->setMaxCols(4);
    g->setMaxRows(3);
    g->setGeometry(0, 0, 400, 200);
    form.resize(420, 250);
    form.show();
    form.activateWindow();
    g->setFocus();
    QApplication::processEvents();
    QStringList visits;
    QObject::connect(qApp, &QApplication::focusChanged, &form, [&](QWidget*, QWidget* now) {
        if (now == box)
            visits << QStringLiteral("box");
    });
    const struct
    {
        const char* name;
        Qt::Key end;
    } cases[] = {{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Down", Qt::Key_Down}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->SetActiveCell(1, 1);
        QTest::keyClick(g->view(), Qt::Key_5);
        ASSERT_TRUE(g->EditMode());
        QTest::keyClick(g->editorWidget(), c.end);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(1, 1), "5");
        EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(visits.isEmpty()) << visits.join(' ').toStdString();
    }
}

// The move that ends an edit goes to the cell addressed for it, whatever
// cells the change handlers address while the edit ends.
// A grid on a dialog beside its OK button, as the job dialogs place theirs:
// the keys the grid acts on, and those it leaves alone, are the grid's. Return
// moves the cursor on and presses no OK; the dialog hears none of the keys,
// and the form's key handler each once.
TEST(GridOnDialog, TheDialogHearsNoKeyTheGridTakes)
{
    guiApp();
    struct Dialog : QDialog
    {
        QList<int> heard;
        void keyPressEvent(QKeyEvent* e) override
        {
            heard << e->key();
            QDialog::keyPressEvent(e);
        }
    } dialog;
    auto* g = new Spread(&dialog);
    g->setMaxCols(3);
    g->setMaxRows(30);
    g->setGeometry(0, 0, 300, 160);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(0, 170, 80, 25);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    int told = 0; // keys the form's own key handler hears
    QObject::connect(g, &Spread::evKeyDown, [&told](int&, int) { ++told; });
    g->setEditEnterAction(EnterActionDown);
    dialog.resize(300, 200);
    dialog.show();
    dialog.activateWindow();
    g->setFocus();
    QApplication::processEvents();
    using Cell = std::pair<long, long>;
    const struct
    {
        const char* name;
        const char* typed;
        Qt::Key key;
        Cell lands;
        bool editing;
    } steps[] = {
        {"Return on a cell not typed in", "", Qt::Key_Return, {1, 2}, false},
        {"F2", "", Qt::Key_F2, {1, 2}, true},
        {"Escape out of the edit", "", Qt::Key_Escape, {1, 2}, false},
        {"Return after a typed value", "5", Qt::Key_Return, {1, 3}, false},
        {"End", "", Qt::Key_End, {3, 3}, false},
        {"Home", "", Qt::Key_Home, {1, 3}, false},
        {"PageDown", "", Qt::Key_PageDown, {1, 13}, false},
        {"PageUp", "", Qt::Key_PageUp, {1, 3}, false},
        {"Delete, left alone", "", Qt::Key_Delete, {1, 3}, false},
        {"F5, left alone", "", Qt::Key_F5, {1, 3}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (const char* p = s.typed; *p; ++p)
            QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), *p);
        told = 0;
        QTest::keyClick(g->EditMode() ? g->editorWidget() : g->view(), s.key);
        QApplication::processEvents();
        EXPECT_EQ(told, 1) << "the form's key handler heard the key once";
        EXPECT_EQ(Cell(g->ActiveCol(), g->ActiveRow()), s.lands);
        EXPECT_EQ(g->EditMode(), s.editing);
        EXPECT_TRUE(dialog.heard.isEmpty()) << "the dialog heard key " << dialog.heard.value(0);
        EXPECT_EQ(pressed, 0) << "OK pressed";
        ASSERT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(g->cellText(1, 2), "5");
}

// A right-click opens the form's menu on the cell pressed, the grid taking
// the keys from the box that had them. Inside the marked block the block and the active cell stay: the
// menu acts on the block. Elsewhere the pressed cell becomes the active one
// first, through the form's leave-cell step, and the block goes; a cell the
// form keeps the cursor from gets no menu. Where no cell is, the menu is
// opened on none.
TEST(GridRightClick, TheMenuActsOnTheCellOrTheBlockPressed)
{
    guiApp();
    QWidget form;
    auto* box = new QLineEdit(&form);
    auto* g = new Spread(&form);
    g->setMaxCols(5);
    g->setMaxRows(5);
    g->setGeometry(0, 30, 500, 250);
    form.resize(500, 300);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    QStringList menus;
    QObject::connect(g, &Spread::evRightClick,
                     [&menus](int type, long c, long r, long, long) {
                         menus << QString("%1: %2,%3").arg(type).arg(c).arg(r);
                     });
    bool keep = false;
    int asked = 0;
    QObject::connect(g, &Spread::evLeaveCell, [&](long, long, long, long, bool& cancel) {
        cancel = keep;
        ++asked;
    });
    using Cell = std::pair<long, long>;
    const struct
    {
        const char* name;
        bool block; // (2,2) to (3,3), marked from the active cell (2,2) by Shift+arrows
        bool keep;
        Cell pressed; // (0,0): under the last line
        Cell lands;
        bool blockStays;
        const char* menu; // click type, cell; nullptr: none
    } rows[] = {
        {"inside the block, in its far column", true, false, {3, 2}, {2, 2}, true, "1: 3,2"},
        {"inside the block, in its far line", true, false, {2, 3}, {2, 2}, true, "1: 2,3"},
        {"outside the block, in its lines", true, false, {4, 3}, {4, 3}, false, "1: 4,3"},
        {"outside the block, in its columns", true, false, {3, 4}, {3, 4}, false, "1: 3,4"},
        {"no block, where the last block was", false, false, {3, 3}, {3, 3}, false, "1: 3,3"},
        {"on the active cell's line", false, false, {4, 2}, {4, 2}, false, "1: 4,2"},
        {"on the active cell's column", false, false, {2, 4}, {2, 4}, false, "1: 2,4"},
        {"on the active cell", false, false, {2, 2}, {2, 2}, false, "1: 2,2"},
        {"kept from a cell of its line", false, true, {4, 2}, {2, 2}, false, nullptr},
        {"kept from a cell of its column", false, true, {2, 4}, {2, 2}, false, nullptr},
        {"kept from another cell", false, true, {4, 4}, {2, 2}, false, nullptr},
        {"where no cell is", false, false, {0, 0}, {2, 2}, false, "1: 0,0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        keep = false;
        g->setFocus();
        g->SetActiveCell(2, 2);
        if (r.block) {
            QTest::keyClick(g->view(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(g->view(), Qt::Key_Down, Qt::ShiftModifier);
            ASSERT_TRUE(g->IsBlockSelected());
        } else {
            box->setFocus(); // the grid's block goes with the keys
        }
        QApplication::processEvents();
        keep = r.keep;
        asked = 0;
        menus.clear();
        QWidget* vp = g->view()->viewport();
        const QPoint at = r.pressed.first
                              ? g->view()->visualRect(g->model()->index(int(r.pressed.second - 1),
                                                                        int(r.pressed.first - 1))).center()
                              : QPoint(10, vp->height() - 3);
        ASSERT_FALSE(r.pressed.first == 0 && g->view()->indexAt(at).isValid());
        QTest::mouseClick(vp, Qt::RightButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(Cell(g->ActiveCol(), g->ActiveRow()), r.lands);
        EXPECT_EQ(g->IsBlockSelected(), r.blockStays);
        if (r.blockStays) {
            EXPECT_EQ((std::vector<long>{g->SelBlockCol(), g->SelBlockRow(), g->SelBlockCol2(), g->SelBlockRow2()}),
                      (std::vector<long>{2, 2, 3, 3}));
        }
        EXPECT_EQ(menus, r.menu ? QStringList{r.menu} : QStringList());
        EXPECT_EQ(asked, r.lands != Cell(2, 2) || r.keep ? 1 : 0) << "the form asked about the move";
        if (r.pressed.first) {
            EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << "the grid takes the keys";
        }
    }
    // On the cell being typed in, a right-click on its editor brings the
    // form's menu for that cell; the edit stays open for the menu's paste.
    QMenu formMenu;
    formMenu.addAction(QStringLiteral("貼り付け"));
    const auto pops = QObject::connect(g, &Spread::evRightClick,
                                       [&formMenu](int, long, long, long, long) { formMenu.popup(QCursor::pos()); });
    g->setFocus();
    g->SetActiveCell(2, 2);
    QTest::keyClick(g->view(), Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    menus.clear();
    QWidget* editor = g->editorWidget();
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor, &right);
    EXPECT_EQ(menus, QStringList{"1: 2,2"});
    EXPECT_EQ(QApplication::activePopupWidget(), &formMenu);
    EXPECT_TRUE(g->EditMode());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QObject::disconnect(pops);
}

TEST_F(GridFixture, MoveAfterAnEditGoesToTheAddressedCell)
{
    QObject::connect(g.get(), &Spread::evChange, [this](long, long) {
        g->setCol(5); // a handler colouring another cell
        g->setRow(4);
        g->setForeColor(255);
    });
    QObject::connect(g.get(), &Spread::evKeyDown, [this](int& k, int) {
        if (k != KeyReturn)
            return;
        g->setCol(g->ActiveCol() + 1);
        g->setRow(g->ActiveRow());
        g->setAction(ActionActiveCell);
        k = 0;
    });
    g->SetActiveCell(2, 1);
    type("1");
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 1), "1");
    EXPECT_EQ(g->ActiveCol(), 3);
    EXPECT_EQ(g->ActiveRow(), 1);
}

// The editor follows the input method the form chose for the grid's cell.
TEST_F(GridFixture, EditorTakesTheInputMethodChosenForTheCell)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        g->setInputMethodEnabled(on);
        g->SetActiveCell(1, 1);
        type("3");
        ASSERT_TRUE(g->EditMode());
        EXPECT_EQ(g->editorWidget()->testAttribute(Qt::WA_InputMethodEnabled), on);
        key(Qt::Key_Return);
    }
    // A form switches it off on its window, which reaches the grid's focused
    // view only (as for a number column).
    ASSERT_EQ(QApplication::focusWidget(), g->view());
    QApplication::focusWidget()->setAttribute(Qt::WA_InputMethodEnabled, false);
    g->SetActiveCell(2, 2);
    type("4");
    EXPECT_FALSE(g->editorWidget()->testAttribute(Qt::WA_InputMethodEnabled));
    key(Qt::Key_Escape);
}

// A list-only cell away from the first cell: its editor covers that cell, the
// list has no blank entry, and it takes a value from the mouse and the keys.
TEST_F(GridFixture, ListCellTakesAPickByMouseAndByKeys)
{
    g->setCol(3);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(false);
    g->setTypeComboBoxList(QStringLiteral("ｍ\tｍ2\tｍ3\t")); // each entry ends in a tab
    const struct
    {
        const char* name;
        long row;
        bool mouse;
        const char* expected;
    } cases[] = {{"mouse", 3, true, "ｍ2"}, {"keys", 4, false, "ｍ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->SetActiveCell(3, c.row);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        auto* combo = qobject_cast<QComboBox*>(g->editorWidget());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->geometry(),
                  g->view()->visualRect(g->model()->index(int(c.row - 1), 2)));
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->currentIndex(), -1) << "an empty cell has nothing chosen";
        if (c.mouse) {
            combo->showPopup();
            QApplication::processEvents();
            QAbstractItemView* list = combo->view();
            ASSERT_TRUE(list->isVisible());
            EXPECT_TRUE(g->EditMode()) << "opening the list does not end the edit";
            const QRect item = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QApplication::processEvents();
        } else {
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        }
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(3, c.row), QString::fromUtf8(c.expected));
        EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    }
    // A stored text the list does not hold survives an edit that picks nothing.
    g->SetText(3, 2, QStringLiteral("本"));
    g->SetActiveCell(3, 2);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(3, 2), QStringLiteral("本"));
}

// Alt+Down, Alt+Up and F4 open a list cell's list from the cell, as a list
// box's own keys do; a pick from it is the cell's value.
TEST_F(GridFixture, TheListKeysOpenAListCellsList)
{
    g->setCol(3);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(false);
    g->setTypeComboBoxList(QStringLiteral("ｍ\tｍ2\tｍ3\t"));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
    long row = 1;
    for (const auto& [k, m] : keys) {
        SCOPED_TRACE(int(k));
        g->SetActiveCell(3, row);
        key(k, m);
        auto* combo = qobject_cast<QComboBox*>(g->editorWidget());
        ASSERT_TRUE(g->EditMode() && combo);
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list is not open";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(g->cellText(3, row), QStringLiteral("ｍ3"));
        ++row;
    }
    // A cell without a list opens none.
    g->SetActiveCell(2, 1);
    key(Qt::Key_F4);
    EXPECT_FALSE(g->EditMode());
}

// A list of entries only, edited right after a list that takes typing (both
// edited in the one list box of the grid): the keys typed into it stay with
// it once the events waiting have run, and Enter stores the entry they picked.
TEST_F(GridFixture, AFixedListEditedAfterATypingListKeepsTheKeyboard)
{
    g->setCol(2);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(true);
    g->setTypeComboBoxList(QStringLiteral("VP100\tVP150\t"));
    g->setCol(3);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(false);
    g->setTypeComboBoxList(QStringLiteral("有\t無\t"));
    auto at = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    g->SetActiveCell(2, 1);
    for (QChar ch : QStringLiteral("HP"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    at(Qt::Key_Return);
    ASSERT_EQ(g->cellText(2, 1), QStringLiteral("HP"));
    // A list that takes typing stores what was typed, never completed to
    // the entry it begins.
    g->SetActiveCell(2, 2);
    for (QChar ch : QStringLiteral("VP1"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    at(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 2), QStringLiteral("VP1"));
    g->SetActiveCell(3, 1);
    // A key that gives 無, as a keyboard layout that has one sends it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("無"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::processEvents();
    ASSERT_TRUE(g->EditMode());
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the keyboard is nowhere";
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    at(Qt::Key_Return);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(3, 1), QStringLiteral("無"));
}

// A list that also takes typing is left by Up and Down with what was typed,
// as a plain cell is; its entries are walked only in the open list.
TEST_F(GridFixture, ArrowsLeaveAListThatTakesTyping)
{
    g->setCol(2);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(true);
    g->setTypeComboBoxList(QStringLiteral("VP100\tVP150\tVP250\t"));
    // Each key goes where the keyboard is when it comes.
    auto at = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    auto typed = [](const QString& text) {
        for (QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    };
    g->SetActiveCell(2, 1);
    typed(QStringLiteral("HP200"));
    ASSERT_TRUE(g->EditMode());
    at(Qt::Key_Down);
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("HP200"));
    EXPECT_EQ(g->ActiveRow(), 2);
    typed(QStringLiteral("HP300"));
    at(Qt::Key_Up);
    EXPECT_EQ(g->cellText(2, 2), QStringLiteral("HP300"));
    EXPECT_EQ(g->ActiveRow(), 1);
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    // Alt+Down opens the list; the arrows walk it there and Enter picks.
    at(Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    auto* combo = qobject_cast<QComboBox*>(g->editorWidget());
    ASSERT_NE(combo, nullptr);
    at(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible()) << "Alt+Down opens the list";
    EXPECT_TRUE(g->EditMode());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->ActiveRow(), 1) << "a pick stays on its cell";
    EXPECT_TRUE(QStringList({"VP100", "VP150", "VP250"}).contains(g->cellText(2, 1)));
}

// A list cell's list opened by Alt+Down and an entry chosen there by the
// keys of its name: Tab, or a click on another cell (a press the list takes
// as it closes, as the window system gives it), leaves the cell with that
// entry, on a list of entries only and on one that takes typing. Escape closes the list with nothing chosen, and an entry the
// pointer only passes over is no choice.
TEST_F(GridFixture, AnEntryTheKeysChoseInTheOpenListIsKeptWhenTheListIsLeft)
{
    for (long c : {2L, 3L}) {
        g->setCol(c);
        g->setRow(-1);
        g->setCellType(CellTypeComboBox);
        g->setTypeComboBoxEditable(c == 2);
        g->setTypeComboBoxList(QStringLiteral("m\tm2\tm3\tM-3\t"));
    }
    enum class Leave { Tab, Click, Escape, Hover };
    const struct
    {
        const char* name;
        Leave leave;
        const char* keys;
        const char* kept;
    } rows[] = {
        {"Tab", Leave::Tab, "m3", "m3"},
        {"a click", Leave::Click, "M-", "M-3"},
        {"Escape", Leave::Escape, "m3", ""},
        {"the pointer over an entry, then Tab", Leave::Hover, "", ""},
    };
    for (long c : {2L, 3L})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (c == 2 ? " (takes typing)" : " (entries only)"));
            g->SetText(c, 2, QString());
            g->SetActiveCell(c, 2);
            g->setFocus();
            QApplication::processEvents();
            key(Qt::Key_Down, Qt::AltModifier);
            auto* combo = qobject_cast<QComboBox*>(g->editorWidget());
            ASSERT_TRUE(g->EditMode() && combo);
            QApplication::processEvents();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr) << "the list is not open";
            QAbstractItemView* list = combo->view();
            QTest::keyClicks(list, QString::fromUtf8(row.keys));
            if (row.leave == Leave::Hover) {
                const QRect item = list->visualRect(list->model()->index(1, 0));
                QMouseEvent move(QEvent::MouseMove, item.center(), list->viewport()->mapToGlobal(item.center()),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(list->viewport(), &move);
                QApplication::processEvents();
            }
            switch (row.leave) {
            case Leave::Tab:
            case Leave::Hover:
                QTest::keyClick(list, Qt::Key_Tab);
                break;
            case Leave::Escape:
                QTest::keyClick(list, Qt::Key_Escape);
                break;
            case Leave::Click: {
                const QRect cell = g->view()->visualRect(g->model()->index(0, 0));
                const QPoint global = g->view()->viewport()->mapToGlobal(cell.center());
                QWindow* top = g->window()->windowHandle();
                QTest::mousePress(top, Qt::LeftButton, {}, top->mapFromGlobal(global));
                QApplication::processEvents();
                QApplication::processEvents();
                QTest::mouseRelease(top, Qt::LeftButton, {}, top->mapFromGlobal(global));
                QApplication::processEvents();
                break;
            }
            }
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stays open";
            if (row.leave == Leave::Escape)
                key(Qt::Key_Escape);
            EXPECT_FALSE(g->EditMode());
            EXPECT_EQ(g->cellText(c, 2).toStdString(), row.kept);
            if (row.leave == Leave::Tab) {
                EXPECT_EQ(g->ActiveCol(), c + 1) << "Tab moves on";
            }
        }
}

// Shift+click spans the block from the active cell, wherever the active
// cell got to (here by Enter and by Tab after a click elsewhere).
TEST_F(GridFixture, ShiftClickSpansFromTheActiveCell)
{
    auto clickAt = [&](long c, long r, Qt::KeyboardModifiers m) {
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, m,
                          g->view()->visualRect(g->model()->index(int(r - 1), int(c - 1))).center());
        QApplication::processEvents();
    };
    g->setEditEnterAction(EnterActionRight);
    for (const Qt::Key move : {Qt::Key_Return, Qt::Key_Tab}) {
        clickAt(1, 2, Qt::NoModifier);
        type("7");
        key(move);
        ASSERT_EQ(g->ActiveCol(), 2);
        clickAt(4, 3, Qt::ShiftModifier);
        EXPECT_EQ(g->ActiveCol(), 2);
        EXPECT_EQ(g->ActiveRow(), 2);
        EXPECT_EQ(g->SelBlockCol(), 2);
        EXPECT_EQ(g->SelBlockCol2(), 4);
        EXPECT_EQ(g->SelBlockRow(), 2);
        EXPECT_EQ(g->SelBlockRow2(), 3);
        key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(g->SelBlockCol(), 2) << "Shift+Right goes on from the same anchor";
        EXPECT_EQ(g->SelBlockCol2(), 5);
    }
    // The form's ClearSelection leaves the active cell alone marked.
    g->ClearSelection();
    EXPECT_FALSE(g->IsBlockSelected());
    EXPECT_EQ(g->view()->selectionModel()->selectedIndexes(), QModelIndexList{g->model()->index(1, 1)});
    // The active cell scrolled out of sight by the wheel: a Shift+click on a
    // cell in sight spans from it, and the view follows it back, as it does
    // the cell the keys are at after any step.
    g->setMaxRows(40);
    clickAt(2, 2, Qt::NoModifier);
    for (int i = 0; i < 31; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(g->ActiveRow(), 33);
    QWidget* port = g->view()->viewport();
    for (int notch = 0; notch < 10 && g->TopRow() > 1; ++notch) {
        const QPointF at(port->width() / 2, port->height() / 2);
        QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        QApplication::processEvents();
    }
    const auto activeInSight = [&] {
        const QRect cell = g->view()->visualRect(g->model()->index(32, 1));
        return port->rect().contains(cell.center());
    };
    ASSERT_FALSE(activeInSight()) << "the wheel left the active cell in sight";
    clickAt(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(2L, 33L));
    EXPECT_EQ(std::make_pair(g->SelBlockRow(), g->SelBlockRow2()), std::make_pair(3L, 33L));
    EXPECT_TRUE(activeInSight()) << "the view did not follow the active cell";
}

// A key typed into a locked cell the form works out is told at the cell,
// and so is a key a form's own key handling drops.
TEST_F(GridFixture, KeysNotTakenAreTold)
{
    g->setCol(1);
    g->setRow(1);
    g->setCellType(CellTypeFloat);
    g->setLock(true);
    g->SetActiveCell(1, 1);
    QToolTip::hideText();
    type("5");
    EXPECT_FALSE(g->EditMode());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("計算で求める値のため、入力できません。"));
    // A locked cell that is no number and no result (a label) says nothing.
    g->setCol(2);
    g->setLock(true);
    g->SetActiveCell(2, 1);
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    type("5");
    EXPECT_FALSE(g->EditMode());
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    QObject::connect(g.get(), &Spread::evKeyPress, [](int& a) {
        if (a == '.' || a == '-')
            a = 0;
    });
    const struct
    {
        const char* keys;
        const char* told;
    } cases[] = {{"1.", "小数は入力できません。"}, {"1-", "マイナスの値は入力できません。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        g->SetActiveCell(3, 2);
        QToolTip::hideText();
        type(c.keys);
        EXPECT_TRUE(g->EditMode());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.told));
        EXPECT_TRUE(QToolTip::isVisible());
        key(Qt::Key_Escape);
    }
}

// Typing into a list that takes only its entries picks the entry that begins
// with the typed characters, half-width or full-width alike.
TEST_F(GridFixture, TypingIntoAFixedListPicksTheEntry)
{
    g->setCol(3);
    g->setRow(-1);
    g->setCellType(CellTypeComboBox);
    g->setTypeComboBoxEditable(false);
    g->setTypeComboBoxList(QStringLiteral("ｍ\tｍ2\tｍ3\t式\t"));
    const struct
    {
        long row;
        QString typed;
        QString stored;
    } cases[] = {
        {1, QStringLiteral("式"), QStringLiteral("式")},
        {2, QStringLiteral("m3"), QStringLiteral("ｍ3")},
        {3, QStringLiteral("ｍ2"), QStringLiteral("ｍ2")},
        {4, QStringLiteral("x"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        g->SetActiveCell(3, c.row);
        // Keys carry their text: the character typed.
        for (QChar ch : c.typed) {
            QWidget* w = g->EditMode() ? g->editorWidget() : g->view();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
        key(Qt::Key_Return);
        EXPECT_EQ(g->cellText(3, c.row), c.stored);
    }
    // Composed text on the open list searches on from the keys typed, as a
    // key does.
    const auto typeKey = [&](QChar ch) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(g->EditMode() ? g->editorWidget() : g->view(), &press);
    };
    g->SetActiveCell(3, 1);
    typeKey(QLatin1Char('m'));
    ASSERT_TRUE(g->EditMode());
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("3"));
    QApplication::sendEvent(g->editorWidget(), &composed);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(3, 1), QStringLiteral("ｍ3"));
    // A key the form drops is no part of the search.
    const auto drop = QObject::connect(g.get(), &Spread::evKeyPress, [](int& a) {
        if (a == 'x')
            a = 0;
    });
    g->SetActiveCell(3, 4);
    for (QChar ch : QStringLiteral("mx3"))
        typeKey(ch);
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(3, 4), QStringLiteral("ｍ3"));
    QObject::disconnect(drop);
    // Pasted into the list being edited: an entry alike is picked; any other
    // text is told as no entry, one longer than the cell takes too. Keys
    // typed after a paste begin their own search.
    g->setRow(-1);
    g->setTypeMaxEditLen(2);
    const auto typeInto = [&](const QString& typed) {
        for (QChar ch : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(g->editorWidget(), &press);
        }
    };
    const struct
    {
        QString before, pasted, after;
        QString stored;
        QString told; // as the paste is put in
    } pastes[] = {
        {{}, QStringLiteral("m2"), {}, QStringLiteral("ｍ2"), QString()},
        {{}, QStringLiteral("x"), {}, QString(), QStringLiteral("一覧にない値は入力できません。")},
        {{}, QStringLiteral("ｍ22"), {}, QString(), QStringLiteral("一覧にない値は入力できません。")},
        {QStringLiteral("m"), QStringLiteral("式"), QStringLiteral("2"), QStringLiteral("式"), QString()},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.pasted.toStdString());
        g->SetText(3, 1, QString());
        g->SetActiveCell(3, 1);
        key(Qt::Key_F2);
        ASSERT_TRUE(g->EditMode());
        typeInto(p.before);
        QApplication::clipboard()->setText(p.pasted);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), p.told);
        typeInto(p.after);
        key(Qt::Key_Return);
        EXPECT_EQ(g->cellText(3, 1), p.stored);
    }
}

// Number cells: full-width digits, minus, point and comma are the half-width
// ones; what cannot form a number is not taken, so the value stays.
TEST_F(GridFixture, NumberCellsTakeFullWidthDigitsAndRefuseLetters)
{
    Spread::setNumberCellTest([](const Spread&, long col, long) { return col == 2; });
    g->setCol(1);
    g->setRow(-1);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatDecimalPlaces(2);
    const struct
    {
        long col;
        QString typed;
        QString shown;
    } cases[] = {
        {1, QStringLiteral("１２．５"), QStringLiteral("12.50")},
        {1, QStringLiteral("－３"), QStringLiteral("-3.00")},
        {1, QStringLiteral("１，２３４"), QStringLiteral("1234.00")},
        {1, QStringLiteral("abc"), QStringLiteral("1234.00")},
        {2, QStringLiteral("１２．５"), QStringLiteral("12.5")},
        // What is no number is refused whole, its digits never another number.
        {2, QStringLiteral("x－３y"), QStringLiteral("12.5")},
        {2, QStringLiteral("－３"), QStringLiteral("-3")},
        {2, QStringLiteral("abc"), QStringLiteral("-3")},
        {2, QStringLiteral("1-2"), QStringLiteral("-3")}, // no number: the value stays
        {3, QStringLiteral("ａｂ１"), QStringLiteral("ａｂ１")}, // a text cell takes anything
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        g->SetActiveCell(c.col, 1);
        for (QChar ch : c.typed) {
            QWidget* w = g->EditMode() ? g->editorWidget() : g->view();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
        }
        key(Qt::Key_Return);
        if (g->EditMode())
            key(Qt::Key_Escape);
        EXPECT_EQ(g->cellText(c.col, 1), c.shown);
    }
    // Text composed by the input method is taken the same way.
    g->SetActiveCell(2, 2);
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("４２"));
    QApplication::sendEvent(g->view(), &compose);
    ASSERT_TRUE(g->EditMode());
    key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(2, 2), QStringLiteral("42"));
    g->SetActiveCell(2, 3);
    // Letters composed are shown as typed and refused whole, as keys are.
    QInputMethodEvent letters;
    letters.setCommitString(QStringLiteral("あ"));
    QApplication::sendEvent(g->view(), &letters);
    ASSERT_TRUE(g->EditMode());
    EXPECT_EQ(g->cellText(2, 3), QStringLiteral("あ"));
    key(Qt::Key_Return);
    EXPECT_TRUE(g->EditMode()) << "refused, the cell keeps the keys";
    key(Qt::Key_Escape);
    EXPECT_EQ(g->cellText(2, 3), QString());
    Spread::setNumberCellTest({});
}

// A typed number outside its cell's range is refused whole with the range
// message and the cell keeps its value; a cell that takes no negative number
// takes no minus key. The program's own writes are not checked.
TEST_F(GridFixture, NumberCellsKeepToTheirRange)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    g->setRow(-1);
    g->setCol(1);
    g->setCellType(CellTypeFloat);
    g->setTypeFloatDecimalPlaces(3);
    g->setTypeFloatMin(-999.999);
    g->setTypeFloatMax(999.999);
    g->setCol(2);
    g->setCellType(CellTypeInteger);
    g->setTypeIntegerMin(0);
    g->setTypeIntegerMax(999);
    EXPECT_EQ(g->TypeFloatMin(), 0);
    EXPECT_EQ(g->TypeFloatMax(), 999);
    const struct
    {
        const char* name;
        long col;
        const char* typed;
        const char* shown;
        const char* told; // "" for no message
    } cases[] = {
        {"the upper bound", 1, "999.999", "999.999", ""},
        {"one past the upper bound", 1, "1000", "999.999", "-999.999～999.999の範囲で入力してください。"},
        {"the lower bound", 1, "-999.999", "-999.999", ""},
        {"one past the lower bound", 1, "-1000", "-999.999", "-999.999～999.999の範囲で入力してください。"},
        {"a whole number", 2, "999", "999", ""},
        {"six digits", 2, "123456", "999", "0～999の範囲で入力してください。"},
        // A minus is shown as typed and the number refused whole, never 5.
        {"a minus", 2, "-5", "999", "0～999の範囲で入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        g->SetActiveCell(c.col, 1);
        type(c.typed);
        key(Qt::Key_Tab);
        if (g->EditMode())
            key(Qt::Key_Escape);
        EXPECT_EQ(g->cellText(c.col, 1), c.shown);
        if (*c.told) {
            ASSERT_EQ(int(prompter.questions().size()), 1);
            EXPECT_EQ(prompter.last()->text, c.told);
            EXPECT_EQ(prompter.last()->title, "数値チェック");
        } else {
            EXPECT_TRUE(prompter.questions().empty());
        }
    }
    EXPECT_TRUE(g->SetText(2, 1, "5000"));
    EXPECT_EQ(g->cellText(2, 1), "5000");
}

// Only the grid with the keyboard marks its current cell; the cell's own
// text colour (a judgement's red) stays visible under the mark.
TEST(GridOnForm, OnlyTheFocusedGridMarksItsCurrentCell)
{
    guiApp();
    QWidget form;
    Spread* grids[2];
    for (int i = 0; i < 2; ++i) {
        grids[i] = new Spread(&form);
        grids[i]->setMaxCols(3);
        grids[i]->setMaxRows(3);
        grids[i]->setGeometry(0, i * 160, 400, 150);
        grids[i]->SetText(1, 1, QStringLiteral("8888"));
        grids[i]->setCol(1);
        grids[i]->setRow(1);
        grids[i]->setForeColor(255); // red
        grids[i]->SetActiveCell(1, 1);
    }
    form.resize(420, 330);
    form.show();
    form.activateWindow();
    for (int focused = 0; focused < 2; ++focused) {
        SCOPED_TRACE(focused);
        grids[focused]->setFocus();
        QApplication::processEvents();
        const QImage shot = form.grab().toImage();
        for (int i = 0; i < 2; ++i) {
            Spread& g = *grids[i];
            const QRect cell = g.view()->visualRect(g.model()->index(0, 0));
            const QPoint at = g.view()->viewport()->mapTo(&form, cell.topLeft());
            const QColor mark = g.palette().color(QPalette::Active, QPalette::Highlight);
            int marks = 0, red = 0;
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x) {
                    const QColor p = shot.pixelColor(at + QPoint(x, y));
                    marks += p.rgb() == mark.rgb();
                    red += p.red() > 150 && p.green() < 90 && p.blue() < 90;
                }
            EXPECT_EQ(marks > 10, i == focused) << "grid " << i;
            EXPECT_GT(red, 5) << "grid " << i << " shows its red text";
        }
    }
}

TEST(FormulaGrid, ManyWritesCostOnePass)
{
    guiApp();
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(3000);
    g.setCol(3);
    g.setRow(-1);
    g.setFormula("A#*2");
    QElapsedTimer t;
    t.start();
    for (long r = 1; r <= 3000; ++r)
        g.SetText(1, r, QString::number(r));
    EXPECT_EQ(g.cellText(3, 3000), "6000");
    // One evaluation of every formula per write would take minutes here.
    EXPECT_LT(t.elapsed(), 3000);
}

TEST(Formula, EvaluatesWhatTheSheetsWrite)
{
    FormulaContext ctx;
    ctx.col = 3;
    ctx.row = 1;
    ctx.cell = [](long c, long r) {
        if (c == 1 && r == 1)
            return FormulaValue::ofNumber(4);
        if (c == 2 && r == 1)
            return FormulaValue::ofText("x");
        return FormulaValue{};
    };
    struct Row
    {
        const char* f;
        bool ok;
        const char* text;
    } rows[] = {
        {"A1*2+1", true, "9"},          {"(A1-1)/2", true, "1.5"},
        {"if(A1>3,\"big\",1/0)", true, "big"}, // the branch not taken is not evaluated
        {"isempty(C1)=1&A1=4", true, "1"}, {"B1+1", false, ""},
        {"1/0", false, ""},             {"UNKNOWN(1)", false, ""},
        {"round(2.345,2)", true, "2.35"}, {"-A1", true, "-4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.f);
        FormulaValue v;
        ASSERT_EQ(evaluateFormula(r.f, ctx, v), r.ok);
        if (r.ok) {
            EXPECT_EQ(v.kind == FormulaValue::Number ? numberText(v.number) : v.text, r.text);
        }
    }
}

TEST(BoundGrid, FillsFromTheDataAndWritesChangedCellsBack)
{
    guiApp();
    TableSource data({"No", "Name", "Value"}, {{"1", "a", "1.5"}, {"2", "b", "2.5"}});
    Spread g;
    QStringList configured;
    QObject::connect(&g, &Spread::evDataColConfig, [&](long c, const QString& f, int) {
        configured << QString("%1=%2").arg(c).arg(f);
    });
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setDataSource(&data);
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.cellText(2, 2), "b");
    EXPECT_EQ(g.cellText(3, 0), "Value"); // field names head the columns
    EXPECT_EQ(configured, QStringList({"1=No", "2=Name", "3=Value"}));

    g.SetText(3, 2, "9");
    g.SetCellDirtyFlag(3, 2, true);
    g.setAction(ActionSaveData);
    EXPECT_EQ(data.records()[1][2], "9");
    EXPECT_FALSE(g.GetCellDirtyFlag(3, 2));

    data.failWritesTo(0, 1);
    g.SetText(2, 1, "z");
    g.SetCellDirtyFlag(2, 1, true);
    EXPECT_THROW(g.setAction(ActionSaveData), vb::Error);

    data.setRecords({{"7", "q", "0"}});
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.cellText(2, 1), "q");
}

// A refused value was kept on screen, marked only inside the grid, and lost
// without a word when the form closed: it now goes back to what the data
// hold at once, and the user is told.
TEST(BoundGrid, UserEditsAreStoredWithoutWaitingAndARefusalBlocksNoOtherCell)
{
    guiApp();
    TableSource data({"A", "B"}, {{"1", "2"}, {"3", "4"}});
    data.failWritesTo(0, 1);
    int told = 0;
    Spread::setRefusalReporter([&told](const std::exception&) { ++told; });
    Spread g;
    g.setDataSource(&data);
    g.resize(300, 200);
    g.show();
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(2, 1);
    QTest::keyClick(g.view(), Qt::Key_9);
    QTest::keyClick(g.editorWidget(), Qt::Key_Return); // refused by the data
    EXPECT_EQ(data.records()[0][1], "2");
    EXPECT_EQ(g.cellText(2, 1), "2") << "the grid shows what the data hold";
    EXPECT_FALSE(g.GetCellDirtyFlag(2, 1));
    EXPECT_EQ(told, 1);
    g.SetActiveCell(1, 2);
    QTest::keyClick(g.view(), Qt::Key_7);
    QTest::keyClick(g.editorWidget(), Qt::Key_Return);
    EXPECT_EQ(data.records()[1][0], "7"); // stored at once
    EXPECT_EQ(told, 1);
    // A form's own write of a refused cell reaches the form, which tells.
    g.SetText(2, 1, "8");
    g.SetCellDirtyFlag(2, 1, true);
    EXPECT_THROW(g.setAction(ActionSaveData), vb::Error);
    EXPECT_EQ(g.cellText(2, 1), "2");
    EXPECT_EQ(told, 1);
    // The same save while the refused cell is being typed in: its editor
    // shows again what the data hold, so Enter stores nothing more.
    g.SetActiveCell(2, 1);
    QTest::keyClick(g.view(), Qt::Key_8);
    ASSERT_TRUE(g.EditMode());
    g.SetText(2, 1, "8");
    g.SetCellDirtyFlag(2, 1, true);
    EXPECT_THROW(g.setAction(ActionSaveData), vb::Error);
    auto* editor = qobject_cast<QLineEdit*>(g.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "2");
    QTest::keyClick(g.editorWidget(), Qt::Key_Return);
    EXPECT_EQ(g.cellText(2, 1), "2");
    EXPECT_EQ(told, 1);
    Spread::setRefusalReporter({});
}

// A text field that stores so many characters takes no more from the keys
// in its column; the column of a field without a length takes them all.
TEST(BoundGrid, AFieldsLengthLimitsWhatItsColumnTakes)
{
    guiApp();
    struct Sized : TableSource
    {
        using TableSource::TableSource;
        int fieldSize(int field) const override { return field == 1 ? 3 : 0; }
    } data({"A", "B"}, {{"", ""}});
    Spread g;
    g.setDataSource(&data);
    g.resize(300, 200);
    g.show();
    g.setFocus();
    QApplication::processEvents();
    for (long c : {1L, 2L}) {
        g.SetActiveCell(c, 1);
        QTest::keyClicks(g.view(), "12345");
        QTest::keyClick(g.editorWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(data.records()[0][0], "12345");
    EXPECT_EQ(data.records()[0][1], "123");
}

// A computed column of a bound grid: its results reach the data with the
// row they belong to, not only what the user typed.
TEST(BoundGrid, FormulaResultsAreStoredWithTheirRow)
{
    guiApp();
    struct Row
    {
        const char* name;
        const char* typedB;    // typed into B of row 1 ("" = nothing typed)
        const char* storedD1;  // D of row 1 after the edit
    };
    const Row rows[] = {
        {"user edit stores the result", "12.5", "-2.50"},
        {"emptied operand stores nothing", "", ""},
        // An operand the formula cannot read has no result: nothing is stored,
        // never the error mark or the old value.
        {"unreadable operand", "x", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TableSource data({"A", "B", "D"}, {{"15", "10", "stale"}, {"1", "2", "1"}});
        Spread g;
        g.setCol(1);
        g.setDataField("A");
        g.setCol(2);
        g.setDataField("B");
        g.setCol(3);
        g.setDataField("D");
        g.setDataSource(&data);
        g.setCol(3);
        g.setRow(-1);
        g.setCellType(CellTypeFloat);
        g.setFormula(R"(if(isempty(A#)=1|isempty(B#)=1,"",B#-A#))");
        g.recalc();
        // The stale row-1 result is marked for the next write; row 2 agrees
        // with what is stored.
        EXPECT_EQ(g.cellText(3, 1), "-5.00");
        EXPECT_TRUE(g.GetCellDirtyFlag(3, 1));
        EXPECT_FALSE(g.GetCellDirtyFlag(3, 2));

        g.resize(300, 200);
        g.show();
        g.setFocus();
        QApplication::processEvents();
        g.SetActiveCell(2, 1);
        if (*r.typedB) {
            QTest::keyClicks(g.view(), r.typedB);
        } else {
            QTest::keyClick(g.view(), Qt::Key_1); // typing replaces the text
            QTest::keyClick(g.editorWidget(), Qt::Key_Backspace);
        }
        QTest::keyClick(g.editorWidget(), Qt::Key_Return);
        // The edit and its row's result are both in the data at once.
        EXPECT_EQ(data.records()[0][1], QString(r.typedB));
        EXPECT_EQ(data.records()[0][2], QString(r.storedD1));
        // Row 2's stored "1" only differs in format from its "1.00": untouched.
        EXPECT_EQ(data.records()[1][2], "1");
        EXPECT_FALSE(g.GetCellDirtyFlag(3, 2));
    }
    // A line past the records added as a record of its own takes its result
    // with it, worked out first.
    TableSource data({"A", "B", "D"}, {{"15", "10", "-5"}});
    Spread g;
    g.setDataSource(&data);
    g.setMaxRows(2);
    g.setCol(3);
    g.setRow(-1);
    g.setCellType(CellTypeFloat);
    g.setFormula("B#-A#");
    g.SetText(1, 2, "4");
    g.SetText(2, 2, "6.5");
    g.setRow(2);
    g.setAction(ActionAddRecord);
    ASSERT_EQ(data.records().size(), 2u);
    EXPECT_EQ(data.records()[1][2], "2.50");
}

// Formula results of a grid without data stay unmarked: forms that read the
// dirty flags of their own grids see only what the user changed.
TEST(FormulaGrid, ResultsOfAnUnboundGridAreNotMarkedChanged)
{
    guiApp();
    Spread g;
    g.setMaxCols(3);
    g.setMaxRows(2);
    g.setCol(3);
    g.setRow(-1);
    g.setFormula("A#*2");
    g.SetText(1, 1, "4");
    EXPECT_EQ(g.cellText(3, 1), "8");
    EXPECT_FALSE(g.GetCellDirtyFlag(3, 1));
}

TEST(BoundGrid, DataFieldsPickColumns)
{
    guiApp();
    TableSource data({"A", "B", "C"}, {{"a1", "b1", "c1"}});
    Spread g;
    g.setCol(1);
    g.setDataField("C");
    g.setCol(2);
    g.setDataField("A");
    g.setDataSource(&data);
    EXPECT_EQ(g.MaxCols(), 2);
    EXPECT_EQ(g.cellText(1, 1), "c1");
    EXPECT_EQ(g.cellText(2, 1), "a1");
}

TEST_F(GridFixture, ScrollPositionsAndCellPositions)
{
    g->setMaxRows(200);
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(g->GetCellPos(2, 1, x, y, w, h));
    EXPECT_GT(x, 0);
    EXPECT_EQ(x % 15, 0); // twips of whole pixels
    EXPECT_FALSE(g->GetCellPos(2, 150, x, y, w, h));
    g->setTopRow(150);
    EXPECT_EQ(g->TopRow(), 150);
    EXPECT_TRUE(g->GetCellPos(2, 150, x, y, w, h));
}

// A new top-left cell is reported when the user scrolls, with the old and
// the new cell; the program's own scrolling (TopRow, LeftCol) is not, so
// grids that follow each other do not echo.
TEST_F(GridFixture, UserScrollingReportsTheNewTopLeftCellAndProgramScrollingDoesNot)
{
    g->setMaxRows(200);
    g->setMaxCols(60);
    QStringList moves;
    QObject::connect(g.get(), &Spread::evTopLeftChange, [&](long ol, long ot, long nl, long nt) {
        moves << QString("%1,%2>%3,%4").arg(ol).arg(ot).arg(nl).arg(nt);
    });
    g->setTopRow(10);
    g->setLeftCol(5);
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(g->TopRow(), 10);
    EXPECT_EQ(g->LeftCol(), 5);
    auto* bar = g->view()->verticalScrollBar();
    bar->setValue(g->view()->verticalHeader()->sectionPosition(11));
    EXPECT_EQ(moves, QStringList{"5,10>5,12"});
    // Within the same top row nothing is reported.
    bar->setValue(bar->value() + 1);
    EXPECT_EQ(moves.size(), 1);
    // Column 1 hidden by the form brings column 2 to the left without a
    // scroll; the program's setLeftCol(2) reports nothing, and the user's
    // next scroll is reported from column 2.
    g->setLeftCol(1);
    g->setCol(1);
    g->setColHidden(true);
    g->setLeftCol(2);
    moves.clear();
    auto* across = g->view()->horizontalScrollBar();
    across->setValue(g->view()->horizontalHeader()->sectionPosition(4));
    EXPECT_EQ(moves, QStringList{"2,12>5,12"});
}

// Whole rows: chosen with column -1 or spanning every column; a block of
// some columns is not.
TEST(SpreadSelection, WholeRowBlocks)
{
    guiApp();
    grid::Spread g;
    g.setMaxCols(5);
    g.setMaxRows(6);
    const struct
    {
        long c1, r1, c2, r2;
        bool whole;
    } cases[] = {{-1, 2, -1, 2, true}, {-1, 2, -1, 4, true}, {1, 3, 5, 3, true},
                 {2, 1, 5, 6, false},  {1, 1, 4, 6, false},  {3, 3, 3, 3, false}};
    for (const auto& c : cases) {
        g.SetSelection(c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(g.IsWholeRowBlock(), c.whole) << c.c1 << "," << c.r1 << "-" << c.c2 << "," << c.r2;
        if (c.whole) {
            EXPECT_EQ(g.SelBlockRow(), c.r1);
            EXPECT_EQ(g.SelBlockRow2(), c.r2);
        }
    }
}

// A shown grid of one row of text cells of `maxLen` characters, with the
// keyboard, for the paste tests.
void showTextRow(Spread& g, int cols, int maxLen)
{
    g.setMaxCols(cols);
    g.setMaxRows(1);
    g.setCol(-1);
    g.setRow(-1);
    g.setCellType(CellTypeEdit);
    g.setTypeMaxEditLen(maxLen);
    g.resize(300, 100);
    g.show();
    g.activateWindow();
    g.setFocus();
    QApplication::processEvents();
}

} // namespace

// A paste into a block of text cells cuts each piece to its cell's length
// and says so at the block, as typing does; pieces that fit are taken whole.
TEST(GridPaste, APieceLongerThanItsCellIsCutWithAWord)
{
    guiApp();
    Spread g;
    showTextRow(g, 2, 4);
    const struct
    {
        const char* name;
        int maxLen;
        const char* pasted;
        const char* first;
        const char* second;
        bool told;
    } rows[] = {
        {"fits", 4, "ab\tcd", "ab", "cd", false},
        {"second piece too long", 4, "ab\tcdefg", "ab", "cdef", true},
        {"cells of one character", 1, "a\tbc", "a", "b", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g.setCol(-1);
        g.setRow(-1);
        g.setTypeMaxEditLen(row.maxLen);
        g.SetText(1, 1, QString());
        g.SetText(2, 1, QString());
        g.SetActiveCell(1, 1);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
        QTest::keyClick(g.view(), Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(g.cellText(1, 1), QString::fromUtf8(row.first));
        EXPECT_EQ(g.cellText(2, 1), QString::fromUtf8(row.second));
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                  row.told ? QStringLiteral("%1文字までしか入力できません。").arg(row.maxLen) : QString());
    }
}

// A cell of digits (a telephone number of 13 digits) takes a paste as it
// takes the same text typed: shown as it comes, inserted at the caret, and
// taken or refused whole as the edit ends, by the same message; its digits
// never make another number without the characters it refuses.
TEST(GridPaste, APasteIntoACellOfDigitsPassesTheTypingRuleAndIsTold)
{
    guiApp();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    Spread g;
    showTextRow(g, 1, 13);
    g.setCol(-1);
    g.setRow(-1);
    g.setTypeEditCharSet(CharSetNumeric);
    const QString phone = QStringLiteral("0234-56-7890内線215");
    const std::string refused = "数字しか入力できません。";
    const struct
    {
        const char* name;
        int way; // 0 typed, 1 pasted on the cell, 2 pasted while it is edited (caret after
                 // "1"), 3 pasted while it is edited with the caret before "1", 4 typed while
                 // it is edited with the caret before "1"
        QString given;
        const char* shown;    // what the cell shows before the edit ends
        const char* kept;     // what it holds after
        std::string message;  // "" for none
        QString tip;          // said at once; "" for nothing
    } rows[] = {
        {"typed", 0, QStringLiteral("0234-56"), "0234-56", "1", refused, {}},
        {"pasted on the cell", 1, QStringLiteral("0234-56"), "0234-56", "1", refused, {}},
        {"pasted while edited", 2, QStringLiteral("0234-56"), "10234-56", "1", refused, {}},
        {"letters pasted on the cell", 1, phone, "0234-56-7890内", "1", refused, {}},
        {"a point typed", 0, QStringLiteral("20.4"), "20.4", "1",
         "小数は入力できません。", {}},
        {"a point pasted on the cell", 1, QStringLiteral("20.4"), "20.4", "1",
         "小数は入力できません。", {}},
        {"digits pasted", 1, QStringLiteral("0234567890"), "0234567890", "0234567890", "", {}},
        {"digits pasted while edited", 2, QStringLiteral("234"), "1234", "1234", "", {}},
        {"two lines pasted while edited", 2, QStringLiteral("234\n567"), "1234", "1234", "", {}},
        {"too long pasted while edited", 2, QStringLiteral("0234567890215"), "1023456789021",
         "1023456789021", "", QStringLiteral("13文字までしか入力できません。")},
        // A piece the cell refuses whole is shown whole, past the length too,
        // and told once, as the edit ends.
        {"a point pasted past the length while edited", 2, QStringLiteral("0234567890.21"),
         "10234567890.21", "1", "小数は入力できません。", {}},
        {"letters pasted past the length while edited", 2, phone, "10234-56-7890内線215", "1",
         refused, {}},
        {"a point pasted before the text while edited", 3, QStringLiteral("0234567890.2"),
         "0234567890.21", "1", "小数は入力できません。", {}},
        // Typed, a text the cell refuses whole is shown as it comes, past
        // the length too, and told once.
        {"letters typed past the length", 0, QStringLiteral("0234-56-7890ext215"), "0234-56-7890ext215",
         "1", refused, {}},
        {"a point typed past the length", 0, QStringLiteral("02345678901.23"), "02345678901.23", "1",
         "小数は入力できません。", {}},
        // Each key shown past the length goes in at the caret, and the next
        // key after it.
        {"a point typed before the text past the length", 4, QStringLiteral("0234567890.2345"),
         "0234567890.23451", "1", "小数は入力できません。", {}},
        // A digit past the length is the length's to tell, typed too.
        {"too long typed", 0, QStringLiteral("12345678901234"), "1234567890123", "1234567890123", "",
         QStringLiteral("13文字までしか入力できません。")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g.SetText(1, 1, QStringLiteral("1"));
        g.SetActiveCell(1, 1);
        g.setFocus();
        QApplication::processEvents();
        QToolTip::hideText();
        prompter.clear();
        if (row.way == 0) {
            QTest::keyClicks(g.view(), row.given);
        } else if (row.way == 4) {
            QTest::keyClick(g.view(), Qt::Key_F2);
            QTest::keyClick(g.editorWidget(), Qt::Key_Home);
            QTest::keyClicks(g.editorWidget(), row.given);
        } else {
            QGuiApplication::clipboard()->setText(row.given);
            if (row.way >= 2) {
                QTest::keyClick(g.view(), Qt::Key_F2);
                auto* editor = g.findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                ASSERT_TRUE(editor && editor->isVisible());
                if (row.way == 3)
                    QTest::keyClick(editor, Qt::Key_Home);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(g.view(), Qt::Key_V, Qt::ControlModifier);
            }
        }
        QApplication::processEvents();
        const bool told = QToolTip::isVisible();
        const QString tip = QToolTip::text();
        if (row.way != 1 || row.message.empty())
            EXPECT_EQ(g.cellText(1, 1).toStdString(), row.shown) << "shown as it came";
        if (row.tip.isEmpty())
            EXPECT_FALSE(told) << tip.toStdString();
        else
            EXPECT_EQ(told ? tip.toStdString() : std::string("(nothing)"), row.tip.toStdString());
        // A paste onto the cell ends its edit as it comes; any other way
        // ends by Enter.
        if (g.EditMode() && prompter.questions().empty())
            QTest::keyClick(g.editorWidget(), Qt::Key_Return);
        QApplication::processEvents();
        if (row.message.empty()) {
            EXPECT_TRUE(prompter.questions().empty());
            EXPECT_FALSE(g.EditMode());
        } else {
            ASSERT_EQ(prompter.questions().size(), 1u) << "told once";
            EXPECT_EQ(prompter.last()->text, row.message);
            EXPECT_TRUE(g.EditMode()) << "the cell keeps the keys";
            QTest::keyClick(g.editorWidget(), Qt::Key_Escape);
        }
        EXPECT_EQ(g.cellText(1, 1).toStdString(), row.kept);
    }
    // A key shown past the length in a full cell's text offered whole after
    // a refusal is the user's edit: a press on the editor then places the
    // caret, as after any key, and selects nothing.
    g.SetText(1, 1, QStringLiteral("1234567890123"));
    g.SetActiveCell(1, 1);
    prompter.clear();
    QTest::keyClicks(g.view(), QStringLiteral("0234-56"));
    QTest::keyClick(g.editorWidget(), Qt::Key_Return);
    ASSERT_EQ(prompter.questions().size(), 1u);
    auto* editor = g.findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
    ASSERT_TRUE(g.EditMode() && editor && editor->selectedText() == QStringLiteral("1234567890123"))
        << "offered whole";
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(editor->text(), QStringLiteral("1234567890123x"));
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
    EXPECT_FALSE(editor->hasSelectedText()) << editor->selectedText().toStdString();
    QTest::keyClick(editor, Qt::Key_Escape);
    // Composed text into a full cell: what the cell refuses whole is shown
    // past the length and told once as the edit ends; a digit past the
    // length is cut and the length told.
    const QString lengthTip = QStringLiteral("13文字までしか入力できません。");
    const struct
    {
        const char* name;
        QString start, composed;
        const char* shown;
        QString tip;
        std::string message;
    } composedRows[] = {
        {"a point composed into a full cell", QStringLiteral("1234567890123"), QStringLiteral("."),
         "1234567890123.", {}, "小数は入力できません。"},
        {"a digit composed into a full cell", QStringLiteral("1234567890123"), QStringLiteral("５"),
         "1234567890123", lengthTip, ""},
        {"digits composed with room", QStringLiteral("123"), QStringLiteral("４５"), "12345", {}, ""},
        {"digits composed past the room", QStringLiteral("123456789012"), QStringLiteral("４５"),
         "1234567890124", lengthTip, ""},
        {"a point composed into the last room", QStringLiteral("123456789012"), QStringLiteral("."),
         "123456789012.", {}, "小数は入力できません。"},
    };
    for (const auto& row : composedRows) {
        SCOPED_TRACE(row.name);
        g.SetText(1, 1, row.start);
        g.SetActiveCell(1, 1);
        QTest::keyClick(g.view(), Qt::Key_F2);
        ASSERT_TRUE(g.EditMode());
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        prompter.clear();
        QInputMethodEvent composed;
        composed.setCommitString(row.composed);
        QApplication::sendEvent(g.editorWidget(), &composed);
        QApplication::processEvents();
        EXPECT_EQ(editor->text().toStdString(), row.shown);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), row.tip);
        QTest::keyClick(g.editorWidget(), Qt::Key_Return);
        if (row.message.empty()) {
            EXPECT_TRUE(prompter.questions().empty());
            EXPECT_FALSE(g.EditMode());
        } else {
            ASSERT_EQ(prompter.questions().size(), 1u) << "told once";
            EXPECT_EQ(prompter.last()->text, row.message);
            QTest::keyClick(g.editorWidget(), Qt::Key_Escape);
        }
    }
    // Composed text the cell shows nothing of (a control character) leaves
    // the text selected in the cell as it was.
    g.SetText(1, 1, QStringLiteral("123"));
    g.SetActiveCell(1, 1);
    QTest::keyClick(g.view(), Qt::Key_F2);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(editor->selectedText(), QStringLiteral("123"));
    QInputMethodEvent control;
    control.setCommitString(QStringLiteral("\u0007"));
    QApplication::sendEvent(editor, &control);
    EXPECT_EQ(editor->text(), QStringLiteral("123"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

// A block pasted over cells of digits takes each piece whole or refuses it:
// 「1a2」 never makes 12; the others are taken and the refusal is told.
TEST(GridPaste, ABlockOverCellsOfDigitsTakesEachPieceWholeOrNot)
{
    guiApp();
    Spread g;
    showTextRow(g, 3, 10);
    g.setCol(-1);
    g.setRow(-1);
    g.setTypeEditCharSet(CharSetNumeric);
    g.SetText(1, 1, QStringLiteral("9"));
    g.SetActiveCell(1, 1);
    g.setFocus();
    QApplication::processEvents();
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2\t34\t0.5"));
    QTest::keyClick(g.view(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("9"));
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("34"));
    EXPECT_EQ(g.cellText(3, 1), QString());
    EXPECT_TRUE(QToolTip::isVisible()) << "refused without a word";
}

// A block pasted over number cells: a piece that is no number, or a number
// past its cell's range, is refused and the cell keeps its value, with the
// words typing it would bring; before, the cells kept their values silently.
TEST(GridPaste, ABlockOverNumberCellsTellsWhatItRefused)
{
    guiApp();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    Spread g;
    showTextRow(g, 3, 10);
    g.setRow(-1);
    g.setCol(-1);
    g.setCellType(CellTypeFloat);
    g.setTypeFloatDecimalPlaces(1);
    g.setTypeFloatMin(-99.9);
    g.setTypeFloatMax(99.9);
    for (long c = 1; c <= 3; ++c)
        g.SetText(c, 1, QStringLiteral("1.0"));
    g.SetActiveCell(1, 1);
    g.setFocus();
    QApplication::processEvents();
    QToolTip::hideText();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc\t999\t5"));
    QTest::keyClick(g.view(), Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("1.0"));
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("1.0"));
    EXPECT_EQ(g.cellText(3, 1), QStringLiteral("5.0"));
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("数値しか入力できません。")))
        << QToolTip::text().toStdString();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions()[0].text.find("-99.9"), std::string::npos)
        << prompter.questions()[0].text;
}

// A number too wide for its cell even at the smallest size is never drawn
// cut into another number: the cell draws the mark, exactly as a cell
// holding the mark itself, and its tip gives the whole value. A remark keeps
// its start, and a number that fits smaller is drawn whole, in every mode.
TEST(GridShrinkToFit, ANumberThatCannotShowWholeShowsAMarkAndItsTip)
{
    guiApp();
    enum Shrink { Off, Unasked, Asked };
    const struct
    {
        const char* name;
        Shrink shrink;
        const char* text;
        bool mark;
    } rows[] = {
        {"a millimetre difference", Unasked, "-19999998mm", true},
        {"a long number", Unasked, "-1999999.998", true},
        {"a percentage", Asked, "-199999998100.0%", true},
        {"a number at its own size", Off, "-1000000", true},
        {"a number that fits smaller", Unasked, "-1000", false},
        {"a remark keeps its start", Unasked, "のり面の仕上がり良好につき再測定不要", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget form;
        auto* g = new Spread(&form);
        g->setGeometry(0, 0, 400, 200);
        g->setMaxCols(3);
        g->setMaxRows(2);
        if (row.shrink != Unasked)
            g->setShrinkToFit(row.shrink == Asked);
        g->setColWidth(1, 4.0);
        g->setColWidth(2, 4.0);
        g->SetText(1, 1, QString::fromUtf8(row.text));
        g->SetText(2, 1, QString::fromLatin1(Spread::CutNumberMark));
        // The current cell's frame stands apart from both.
        g->SetActiveCell(3, 2);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(g->showsCutMark(1, 1), row.mark);
        QTableView& v = *g->view();
        const QRect cell = v.visualRect(g->model()->index(0, 0));
        const QRect markCell = v.visualRect(g->model()->index(0, 1));
        const QImage shot = v.viewport()->grab().toImage();
        const QImage drawn = shot.copy(cell.adjusted(1, 1, -1, -1));
        const QImage asMark = shot.copy(markCell.adjusted(1, 1, -1, -1));
        EXPECT_EQ(drawn == asMark, row.mark) << "the cell draws the mark";
        QToolTip::hideText();
        QHelpEvent tip(QEvent::ToolTip, cell.center(), v.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(v.viewport(), &tip);
        if (row.mark)
            EXPECT_EQ(QToolTip::text(), QString::fromUtf8(row.text));
        else
            EXPECT_NE(QToolTip::text(), QString::fromUtf8(row.text));
        QToolTip::hideText();
    }
}

// A grid that shrinks what does not fit draws a long value whole at a
// smaller size, never below the floor; a grid that does not ask for it
// shrinks only a value that then fits, and keeps its font for a longer
// one (which shows its start); a grid set off, a short value and an empty
// cell keep the grid's font.
// (A number too long even at the floor shows the mark instead: the test above.)
TEST(GridShrinkToFit, ALongValueIsDrawnSmallerDownToTheFloor)
{
    guiApp();
    enum Shrink { Off, Unasked, Asked };
    struct Row
    {
        const char* name;
        Shrink shrink;
        bool wrap;
        int rowPx;
        const char* text;
        bool smaller;   // drawn below the grid's size
        bool whole;     // shown whole in its cell
    };
    const Row rows[] = {
        {"off keeps the grid's font", Off, false, 20, "9999.999", false, false},
        {"a short value keeps it", Asked, false, 20, "8.8", false, true},
        {"an empty cell keeps it", Asked, false, 20, "", false, true},
        {"metres of seven digits shrink", Asked, false, 20, "9999.999", true, true},
        {"millimetres of seven digits shrink", Asked, false, 20, "9999999", true, true},
        {"a name wraps on a high row", Asked, true, 36, "鉄筋のかぶり厚さ左", true, true},
        {"a text too long stops at the floor", Asked, false, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, false},
        {"unasked, a value that fits smaller shrinks", Unasked, false, 20, "9999.999", true, true},
        {"unasked, a remark too long keeps the font", Unasked, false, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget form;
        auto* g = new Spread(&form);
        g->setGeometry(0, 0, 400, 200);
        g->setMaxCols(3);
        g->setMaxRows(2);
        if (row.shrink != Unasked)
            g->setShrinkToFit(row.shrink == Asked);
        g->view()->setWordWrap(row.wrap);
        g->setColWidth(1, 6.0);
        g->view()->setRowHeight(0, row.rowPx);
        g->SetText(1, 1, QString::fromUtf8(row.text));
        form.show();
        QApplication::processEvents();
        const QFont base = g->view()->font();
        const QFont f = g->cellFont(1, 1);
        EXPECT_EQ(f.pointSizeF() < QFontInfo(base).pointSizeF() - 0.1, row.smaller)
            << f.pointSizeF();
        EXPECT_GE(f.pointSizeF(), std::min(QFontInfo(base).pointSizeF(), Spread::ShrinkFloorPt));
        const QFontMetrics fm(f);
        const int room = g->view()->columnWidth(0) - 2 * 4;
        const QRect drawn = fm.boundingRect(QRect(0, 0, room, 1000),
                                            row.wrap ? int(Qt::TextWordWrap) : 0,
                                            QString::fromUtf8(row.text));
        EXPECT_EQ(drawn.width() <= room && drawn.height() <= row.rowPx, row.whole)
            << drawn.width() << "x" << drawn.height() << " in " << room << "x" << row.rowPx;
    }
}

// Every kind of cell a user types into: the wheel over the grid scrolls its
// view and leaves the active cell where it is (row 14, five notches up), and
// the key typed next starts the edit there, brought back into view.
TEST(GridWheel, TheWheelScrollsTheViewAndLeavesTheActiveCell)
{
    guiApp();
    const struct
    {
        const char* kind;
        int type;
        bool listTyping;
        const char* typed;
        const char* shown;
    } kinds[] = {
        {"plain cell", CellTypeEdit, false, "5", "5"},
        {"number cell", CellTypeFloat, false, "5", "5.00"},
        {"list that takes typing", CellTypeComboBox, true, "5", "5"},
        {"fixed list", CellTypeComboBox, false, "5", "5"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        Spread g;
        g.setMaxCols(3);
        g.setMaxRows(40);
        g.setCol(2);
        g.setRow(-1);
        g.setCellType(k.type);
        if (k.type == CellTypeComboBox) {
            g.setTypeComboBoxEditable(k.listTyping);
            g.setTypeComboBoxList(QStringLiteral("1\t5\t9\t"));
        }
        g.resize(300, 170);
        g.show();
        g.activateWindow();
        g.setFocus();
        QApplication::processEvents();
        g.setTopRow(12);
        g.SetActiveCell(2, 14);
        QApplication::processEvents();
        QWidget* port = g.view()->viewport();
        ASSERT_GE(g.view()->rowAt(port->height() - 1), 13) << "row 14 is shown before the wheel";
        for (int notch = 0; notch < 5; ++notch) {
            const QPointF at(port->width() / 2, port->height() / 2);
            QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &wheel);
            QApplication::processEvents();
        }
        EXPECT_EQ(g.TopRow(), 1) << "the wheel scrolls the view up";
        EXPECT_EQ(g.ActiveRow(), 14);
        EXPECT_EQ(g.ActiveCol(), 2);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(k.typed));
        QApplication::processEvents();
        ASSERT_TRUE(g.EditMode());
        EXPECT_EQ(g.ActiveRow(), 14);
        const QRect cell = g.view()->visualRect(g.model()->index(13, 1));
        EXPECT_TRUE(port->rect().contains(cell.center())) << "the edited cell is out of view";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.cellText(2, 14), QString::fromLatin1(k.shown));
        for (long r = 1; r <= 40; ++r) {
            if (r != 14)
                EXPECT_EQ(g.cellText(2, r), QString()) << "row " << r << " took the key";
        }
    }
}

// A list that takes no typing, in edit, on its first, a middle and its last
// row: Down walks the list whatever row it is on; the form hears no Down
// (one that moves on to another grid from the last row took the key from
// the list), and Enter keeps the entry walked to.
TEST(GridFixedList, DownInEditWalksTheListOnEveryRow)
{
    guiApp();
    Spread g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    g.setCol(1);
    g.setRow(-1);
    g.setCellType(CellTypeComboBox);
    g.setTypeComboBoxEditable(false);
    g.setTypeComboBoxList(QStringLiteral("上\t中\t下\t"));
    g.resize(300, 200);
    g.show();
    g.activateWindow();
    g.setFocus();
    QApplication::processEvents();
    int downsHeard = 0;
    QObject::connect(&g, &Spread::evKeyDown, [&](int& key, int) {
        if (key == KeyDown) {
            ++downsHeard;
            key = 0; // as a form that moves on from the last row
        }
    });
    for (long row : {1L, 2L, 3L}) {
        SCOPED_TRACE(row);
        g.SetText(1, row, QStringLiteral("上"));
        g.SetActiveCell(1, row);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        ASSERT_TRUE(g.EditMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_TRUE(g.EditMode()) << "Down ended the edit";
        EXPECT_EQ(g.ActiveRow(), row);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.cellText(1, row), QStringLiteral("中")) << "Down walks to the next entry";
    }
    EXPECT_EQ(downsHeard, 0) << "the form heard a Down the list took";
}
