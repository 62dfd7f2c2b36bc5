// The A010 entry form driven as a user drives it, offscreen.

#include "sheets/family/testing/ReportSupport.h"
#include "sheets/family/testing/GridKeys.h"
#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A010/frmA010.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A010/rptA010.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QTableView>

using namespace sheettest;

namespace {

// Sends one key press per character straight to w. sendEvent delivers at once, so w has handled
// the whole text when this returns; no key releases are sent. The caller picks the receiver: the
// grid's view while no edit is open, the editor widget once one is.
void typeKeys(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        // Qt's codes for letter keys are those of the capitals, so 'a' has to become 65,
        // Qt::Key_A.
        int key = ch.toUpper().unicode();
        if (ch == '.')
            key = Qt::Key_Period;
        else if (ch == '-')
            key = Qt::Key_Minus;
        // The text keeps the character as given, so its case survives although the key code is the
        // capital's and no Shift is sent.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &down);
    }
}

// Gives each test a created page 2 under 管理番号 70. The test opens the form itself, and has to do so
// before grid() or enter() can be used. What enter() types can then be checked twice: in the cell,
// and through stored() in the table.
class A010Form : public FormData<frmA010>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(70, 1, 2);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a page
        // that was not created.
        ASSERT_EQ(modA010::gfCreateSheet(70, 2, 0), 0);
    }
    long open() { return openPage(70, 2); }
    // Needs an open form, because the pointer from findChild is used without a check.
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    // Types text into cell (col, row), both counted from 1, and ends the edit with Enter. The
    // columns are 1 工種, 2 種別, 3 単位, 4 設計, 5 管理, 6 差 and 7 備考; 6 is worked out from 4 and 5.
    // Pending events are run before returning, so the caller can check cell and table right away.
    void enter(long col, long row, const QString& text)
    {
        grid::Spread& g = grid();
        g.setFocus();
        g.SetActiveCell(col, row);
        for (QChar ch : text) {
            int key = ch.toUpper().unicode();
            if (ch == '.')
                key = Qt::Key_Period;
            else if (ch == '-')
                key = Qt::Key_Minus;
            press(g, key, QString(ch));
        }
        press(g, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::string stored(const std::string& column, int line)
    {
        return rows("SELECT " + column +
                    " FROM T総括表_BODY WHERE 管理番号 = 70 AND ページ番号 = 2 AND カウンタ = " +
                    std::to_string(line));
    }
};

// The test types nothing, so the expected texts rest on the data the fixture sets up and on the
// form itself; a change to that data has to be followed here.
TEST_F(A010Form, ShowsTheJobAndThePage)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("2"));
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"))->text(),
              QStringLiteral("県道改良工事"));
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiBasyo"))->text(),
              QStringLiteral("北区一丁目"));
    EXPECT_TRUE(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"))->isReadOnly());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFoodVer"))->text(),
              QStringLiteral("(ソノハ県監修 Ver6.2)"));
}

// The difference is stored with its values, so the printed list shows it.
TEST_F(A010Form, DifferenceIsStoredWithItsValues)
{
    ASSERT_EQ(open(), 0);
    enter(1, 3, QStringLiteral("ABC"));
    enter(4, 3, QStringLiteral("12.5"));
    EXPECT_EQ(grid().cellText(6, 3), QString()) << "empty while 管理 is empty";
    EXPECT_EQ(stored("差", 3), "");
    // With both values present the difference is 管理 minus 設計: 12.0 - 12.5 = -0.5.
    enter(5, 3, QStringLiteral("12.0"));
    EXPECT_EQ(grid().cellText(6, 3), QStringLiteral("-0.5"));
    EXPECT_EQ(stored("設計", 3), "12.5");
    EXPECT_EQ(stored("管理", 3), "12");
    EXPECT_EQ(stored("差", 3), "-0.5");
    EXPECT_EQ(stored("工種", 3), "ABC");

    // Clearing a value clears the stored difference too.
    grid::Spread& g = grid();
    g.setFocus();
    g.SetActiveCell(4, 3);
    // Only 設計 is deleted and 管理 still holds 12, so one missing value is enough to empty the
    // difference.
    press(g, Qt::Key_Delete);
    EXPECT_EQ(stored("設計", 3), "");
    EXPECT_EQ(stored("差", 3), "");
}

// The difference shows and stores one decimal, whatever the binary
// subtraction leaves behind.
TEST_F(A010Form, DifferenceHasOneDecimal)
{
    struct Row
    {
        const char* name;
        const char* design;
        const char* actual;
        const char* shown;
    };
    // In binary, 12.3 - 12.1 comes out slightly above 0.2 and 0.1 - 0.3 slightly off -0.2. The
    // last two rows check that a whole or zero result still shows its decimal.
    const Row rows_[] = {
        {"noise_above", "12.1", "12.3", "0.2"},
        {"noise_below", "0.3", "0.1", "-0.2"},
        {"whole", "8", "10", "2.0"},
        {"equal", "8.5", "8.5", "0.0"},
    };
    ASSERT_EQ(open(), 0);
    int line = 1;
    for (const auto& r : rows_) {
        SCOPED_TRACE(r.name);
        enter(4, line, QString::fromUtf8(r.design));
        enter(5, line, QString::fromUtf8(r.actual));
        EXPECT_EQ(grid().cellText(6, line).toStdString(), r.shown);
        // Compared as numbers because the table drops trailing zeros: the cell shows "2.0" where
        // the stored text may be "2". An empty stored value makes std::stod throw, which fails the
        // test too.
        EXPECT_DOUBLE_EQ(std::stod(stored("差", line)), std::stod(r.shown));
        ++line;
    }
}

TEST_F(A010Form, UnitTakesOnlyItsListWhileWorkKindTakesAnyText)
{
    ASSERT_EQ(open(), 0);
    // A text that is not in the unit list leaves the stored unit empty, while the same kind of
    // typing into column 2 is kept as it is.
    enter(3, 2, QStringLiteral("xyz"));
    EXPECT_EQ(stored("単位", 2), "");
    enter(2, 2, QStringLiteral("Free"));
    EXPECT_EQ(stored("種別", 2), "Free");
}

// Where the cursor lands after a value is typed and the edit ended, in every
// Enter mode; the focus never leaves the grid (the job's name box is next to
// it in the focus order).
TEST_F(A010Form, TypedValueThenEnterTabOrArrowMovesAsTheModeSays)
{
    ASSERT_EQ(open(), 0);
    struct Case
    {
        const char* name;
        long col, row;
        const char* text;
        long mode;
        Qt::Key end;
        long toCol, toRow;
    };
    // Mode 0 stays on the cell, 2 goes down and 5 goes right. Going right from column 5 lands on
    // 7, because 6 is the computed difference, and going right from 7 wraps to column 1 of the
    // next line. The last three cases keep mode 5 to show that Tab and the arrows go their own
    // way.
    const Case cases[] = {
        {"work kind, stay", 1, 3, "ABC", 0, Qt::Key_Return, 1, 3},
        {"work kind, down", 1, 3, "ABC", 2, Qt::Key_Return, 1, 4},
        {"work kind, right", 1, 3, "ABC", 5, Qt::Key_Return, 2, 3},
        {"grade, right", 2, 3, "G1", 5, Qt::Key_Return, 3, 3},
        {"design, stay", 4, 3, "12.5", 0, Qt::Key_Return, 4, 3},
        {"design, down", 4, 3, "12.5", 2, Qt::Key_Return, 4, 4},
        {"measured, right over the difference", 5, 3, "12", 5, Qt::Key_Return, 7, 3},
        {"remark, right to the next line", 7, 3, "ok", 5, Qt::Key_Return, 1, 4},
        {"design, Tab", 4, 5, "1", 5, Qt::Key_Tab, 5, 5},
        {"design, Down", 4, 5, "1", 5, Qt::Key_Down, 4, 6},
        {"design, Up", 4, 5, "1", 5, Qt::Key_Up, 4, 4},
    };
    grid::Spread& g = grid();
    QStringList strayFocus;
    // Records each focus change that ends outside the grid, so a brief detour is caught even if
    // the focus is back by the time the case is checked. isAncestorOf(nullptr) is false, so losing
    // the focus altogether is recorded as "nothing".
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        if (!g.isAncestorOf(now))
            strayFocus << (now ? now->objectName() : QStringLiteral("nothing"));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mod_Main::gEnterMode = c.mode;
        g.setFocus();
        g.SetActiveCell(c.col, c.row);
        QApplication::processEvents();
        // Moving to the start cell may shift the focus itself; those changes are run through and
        // dropped before the typing begins.
        strayFocus.clear();
        // The first character goes to the view and opens the editor; the rest must go to the
        // editor widget, which does not exist before that.
        typeKeys(g.view(), QString::fromLatin1(c.text).left(1));
        ASSERT_TRUE(g.EditMode());
        typeKeys(g.editorWidget(), QString::fromLatin1(c.text).mid(1));
        press(g, c.end);
        QApplication::processEvents();
        EXPECT_FALSE(g.EditMode());
        EXPECT_TRUE(g.cellText(c.col, c.row).startsWith(QLatin1Char(c.text[0])))
            << "the value was kept";
        EXPECT_TRUE(g.isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(g.ActiveCol(), c.toCol);
        EXPECT_EQ(g.ActiveRow(), c.toRow);
        EXPECT_TRUE(strayFocus.isEmpty()) << strayFocus.join(' ').toStdString();
    }
    // gEnterMode is global and outlives the test, so the last case's mode must not stay behind.
    Mod_Main::gEnterMode = 5;
    QObject::disconnect(watch);
    EXPECT_EQ(stored("工種", 3), "ABC");
    EXPECT_EQ(stored("備考", 3), "ok");
}

// The unit is picked from its list, by the mouse and by the keys, in a cell
// away from the first one: the list editor lies on that cell and the list
// has no blank entry.
TEST_F(A010Form, UnitIsPickedFromItsListByMouseAndKeys)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = grid();
    const struct
    {
        const char* name;
        long row;
        bool mouse;
        const char* unit;
    } cases[] = {{"mouse", 5, true, "ｍ"}, {"keys", 6, false, "㎜"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.setFocus();
        g.SetActiveCell(3, c.row);
        QApplication::processEvents();
        press(g, Qt::Key_F2);
        ASSERT_TRUE(g.EditMode());
        auto* combo = qobject_cast<QComboBox*>(g.editorWidget());
        ASSERT_NE(combo, nullptr);
        // The grid counts from 1 and its model from 0, so cell (3, 5) is index(4, 2).
        EXPECT_EQ(combo->geometry(), g.view()->visualRect(g.model()->index(int(c.row - 1), 2)));
        ASSERT_GT(combo->count(), 0);
        EXPECT_FALSE(combo->itemText(combo->count() - 1).isEmpty()) << "no blank entry";
        // Nothing is selected at first, so in the keys case a single Down reaches the first entry,
        // ㎜.
        EXPECT_EQ(combo->currentIndex(), -1);
        if (c.mouse) {
            combo->showPopup(); // the list button
            QApplication::processEvents();
            QAbstractItemView* list = combo->view();
            ASSERT_TRUE(list->isVisible());
            EXPECT_TRUE(g.EditMode()) << "opening the list does not end the edit";
            const int at = combo->findText(QString::fromUtf8(c.unit));
            ASSERT_GE(at, 0);
            // Near the entry's left end: the narrow list may be cut on the right.
            const QPoint item(8, list->visualRect(list->model()->index(at, 0)).center().y());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
            QApplication::processEvents();
        } else {
            press(g, Qt::Key_Down);
            press(g, Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_FALSE(g.EditMode());
        EXPECT_EQ(g.cellText(3, c.row), QString::fromUtf8(c.unit));
        EXPECT_EQ(stored("単位", int(c.row)), c.unit);
        EXPECT_TRUE(g.isAncestorOf(QApplication::focusWidget()));
    }
}

// Number columns edit with the input method off, text columns with it on.
TEST_F(A010Form, EditorsFollowTheInputMethodOfTheirColumn)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = grid();
    // Column 3 is left out because it edits with a list, and 6 because it is the computed
    // difference.
    for (long col : {1, 2, 4, 5, 7}) {
        SCOPED_TRACE(col);
        g.setFocus();
        g.SetActiveCell(col, 8);
        // Arrive as a user does: from the cell on the left.
        if (col > 1) {
            // Column 7 is reached from 5, since Right passes over the difference in 6.
            g.SetActiveCell(col == 7 ? 5 : col - 1, 8);
            press(g, Qt::Key_Right);
        }
        QApplication::processEvents();
        ASSERT_EQ(g.ActiveCol(), col);
        typeKeys(g.view(), QStringLiteral("1"));
        ASSERT_TRUE(g.EditMode());
        EXPECT_EQ(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled),
                  !(col == 4 || col == 5));
        // Ends this edit so that the next column opens an editor of its own.
        press(g, Qt::Key_Escape);
    }
}

TEST_F(A010Form, DigitsAreCutToTheRegisteredDecimals)
{
    ASSERT_EQ(open(), 0);
    enter(4, 1, QStringLiteral("12.34"));
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("12.3"));
    EXPECT_EQ(stored("設計", 1), "12.3");
    // Column 5 is a number column like 4, but here nothing of the input can be kept, so both the
    // cell and the table end up empty.
    enter(5, 1, QStringLiteral("abc"));
    EXPECT_EQ(grid().cellText(5, 1), QString()) << "a word in a number column is emptied";
    EXPECT_EQ(stored("管理", 1), "");
}

TEST_F(A010Form, ContentTextIsStoredWhenTheBoxIsLeft)
{
    ASSERT_EQ(open(), 0);
    auto* box = form->findChild<input::TextBox*>(QStringLiteral("txtNaiyo"));
    box->setFocus();
    typeKeys(box, QStringLiteral("Route 5"));
    // Moving the focus to the grid is what makes the form write 内容; no key ends the input in this
    // box.
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT 内容 FROM T総括表_HEAD WHERE 管理番号 = 70"), "Route 5");
}

TEST_F(A010Form, MissingHeadOrBodyKeepsTheFormClosed)
{
    struct Row
    {
        const char* name;
        const char* sql;
    };
    const Row rows_[] = {
        {"no_head", "DELETE FROM T総括表_HEAD"},
        {"no_body", "DELETE FROM T総括表_BODY"},
        {"no_tree_row", "DELETE FROM Tレポートツリー"},
    };
    for (const auto& r : rows_) {
        SCOPED_TRACE(r.name);
        // Each case deletes inside its own transaction, and the rollback at the end restores the
        // rows. So exactly one table is empty per case, and the failure can be put down to it.
        ASSERT_EQ(Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon), 0);
        exec(r.sql);
        // Drops the messages of the case before, as the count below expects exactly one.
        prompter.clear();
        EXPECT_NE(open(), 0);
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text.find("データ取得に失敗しました"),
                  prompter.last()->text.find("データ"));
        form.reset();
        Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    }
}

} // namespace
