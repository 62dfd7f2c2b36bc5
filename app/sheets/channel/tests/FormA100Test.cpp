// The underdrain entry form driven as a user drives it, offscreen: the
// growing list with its "＊" entry line, the two length differences judged
// against their lower limits, the remark stored with its line, the totals,
// the status bar per item, whole-row and cell deletes, and the pages that do
// not open.

#include "grid/SpreadModel.h"
#include "ado/Connection.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Main.h"
#include "core/Mod_Scroll.h"
#include "input/InputBoxes.h"
#include "sheets/channel/A100/frmA100.h"
#include "sheets/channel/A100/modA100.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <map>

using namespace sheettest;

namespace {

class A100Form : public FormData<frmA100>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
        treeRow(100, 10, 1);
        ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
    }
    void TearDown() override
    {
        Mod_Scroll::setScrollBars(nullptr, nullptr);
        FormData::TearDown();
        Mod_Common::setStatusPanels(nullptr);
    }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    grid::Spread& sums() { return *form->findChild<grid::Spread*>(QStringLiteral("sprSum")); }
    // What a cell shows on the form.
    static QString shown(grid::Spread& g, long col, long row)
    {
        return g.model()
            ->data(g.model()->index(int(row - 1), int(col - 1)), Qt::DisplayRole)
            .toString();
    }
    long fore(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    std::string body(const char* columns = "カウンタ")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T暗渠排水_BODY WHERE 管理番号=100 AND ページ番号=1 ORDER BY カウンタ");
    }
    void reopen()
    {
        form->Form_Unload();
        form.reset();
        ASSERT_EQ(openPage(100, 1), 0);
    }
    std::map<int, std::string> panel;
};

TEST_F(A100Form, TypingAppendsTheNextLineAndJudgesTheLengthDifference)
{
    ASSERT_EQ(openPage(100, 1), 0);
    EXPECT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(grid().cellText(0, 1), QStringLiteral("＊"));
    enterCell(grid(), 7, 1, QStringLiteral("10.00"));
    EXPECT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(grid().cellText(0, 2), QStringLiteral("＊"));
    EXPECT_EQ(body("カウンタ, 設計値1"), "1|10,2|");
    enterCell(grid(), 8, 1, QStringLiteral("9.75"));
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("-0.25"));
    EXPECT_EQ(fore(9, 1), 255) << "−0.25 against −0.2";
    EXPECT_EQ(body("差1"), "-0.25,");
    EXPECT_EQ(sums().cellText(1, 1), QStringLiteral("10"));
    EXPECT_EQ(sums().cellText(2, 1), QStringLiteral("9.75"));
    EXPECT_EQ(sums().cellText(3, 1), QStringLiteral("-0.25"));
    // Row 2 within the limit; the totals follow both rows.
    enterCell(grid(), 7, 2, QStringLiteral("10"));
    enterCell(grid(), 8, 2, QStringLiteral("9.85"));
    EXPECT_EQ(grid().cellText(9, 2), QStringLiteral("-0.15"));
    EXPECT_EQ(fore(9, 2), 0);
    EXPECT_EQ(sums().cellText(3, 1), QStringLiteral("-0.4"));
    // Differences and totals show the two decimals of the lengths they come
    // from; the data keeps the numbers.
    enterCell(grid(), 10, 2, QStringLiteral("10"));
    enterCell(grid(), 11, 2, QStringLiteral("10.5"));
    EXPECT_EQ(shown(grid(), 12, 2), QStringLiteral("0.50"));
    EXPECT_EQ(body("差2"), ",0.5,");
    const char* totals[] = {"20.00", "19.60", "-0.40", "10.00", "10.50", "0.50"};
    for (long c = 1; c <= 6; ++c)
        EXPECT_EQ(shown(sums(), c, 1), QString::fromLatin1(totals[c - 1])) << "total " << c;
    // ａ against ±5 ㎝.
    enterCell(grid(), 15, 1, QStringLiteral("6"));
    EXPECT_EQ(fore(15, 1), 255);
    enterCell(grid(), 15, 2, QStringLiteral("-5"));
    EXPECT_EQ(fore(15, 2), 0);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA100.png"));

    reopen();
    EXPECT_EQ(grid().MaxRows(), 3);
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("-0.25"));
    EXPECT_EQ(fore(9, 1), 255);
    EXPECT_EQ(fore(15, 1), 255);
    EXPECT_EQ(sums().cellText(3, 1), QStringLiteral("-0.4"));
    EXPECT_EQ(shown(grid(), 12, 2), QStringLiteral("0.50")) << "as read";
    EXPECT_EQ(shown(sums(), 6, 1), QStringLiteral("0.50"));
    // Clearing the measured value empties its difference.
    grid().setFocus();
    grid().SetActiveCell(8, 1);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(9, 1), QString());
    EXPECT_EQ(fore(9, 1), 0);
    EXPECT_EQ(body("実測値1, 差1"), "|,9.85|-0.15,|");
    EXPECT_TRUE(prompter.questions().empty());
}

// The two length differences are the form's: Enter after 実測 goes on to
// the next design value, and a number typed into 差 is not taken.
TEST_F(A100Form, TheDifferencesAreLockedAgainstTyping)
{
    const int savedMode = Mod_Main::gEnterMode;
    Mod_Main::gEnterMode = 5;
    ASSERT_EQ(openPage(100, 1), 0);
    enterCell(grid(), 7, 1, QStringLiteral("10"));
    enterCell(grid(), 8, 1, QStringLiteral("9.75"));
    EXPECT_EQ(grid().ActiveCol(), 10) << "Enter after 実測1 skips 差1";
    enterCell(grid(), 11, 1, QStringLiteral("10.5"));
    EXPECT_EQ(grid().ActiveCol(), 13) << "Enter after 実測2 skips 差2";
    for (long c : {9L, 12L}) {
        const QString before = grid().cellText(c, 1);
        enterCell(grid(), c, 1, QStringLiteral("7"));
        EXPECT_EQ(grid().cellText(c, 1), before) << "column " << c;
    }
    EXPECT_EQ(body("差1, 差2"), "-0.25|,|");
    reopen();
    enterCell(grid(), 9, 1, QStringLiteral("7"));
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("-0.25")) << "locked when opened again";
    Mod_Main::gEnterMode = savedMode;
}

// The remark column was re-sized by clearing it, and never stored.
TEST_F(A100Form, TheRemarkIsStoredAndKeptWhileLinesAreAdded)
{
    ASSERT_EQ(openPage(100, 1), 0);
    enterCell(grid(), 30, 1, QStringLiteral("O'Hara"));
    for (long r = 2; r <= 32; ++r)
        enterCell(grid(), 5, r, QString::number(r));
    EXPECT_EQ(grid().MaxRows(), 33);
    EXPECT_EQ(grid().cellText(30, 1), QStringLiteral("O'Hara"));
    EXPECT_DOUBLE_EQ(grid().ColWidth(30), 7.2) << "the grid scrolls";
    EXPECT_EQ(rows("SELECT 備考 FROM T暗渠排水_BODY WHERE カウンタ=1"), "O'Hara");
    reopen();
    EXPECT_EQ(grid().cellText(30, 1), QStringLiteral("O'Hara"));
}

TEST_F(A100Form, TheStatusBarShowsTheLimitsOfTheItemUnderTheCursor)
{
    ASSERT_EQ(openPage(100, 1), 0);
    const struct
    {
        long col;
        const char* unit;
        const char* upper;
        const char* lower;
    } cases[] = {
        {8, "単位：ｍ", "", "下限 = -0.2"},
        {13, "単位：㎝", "上限 = 5", "下限 = -5"},
        {26, "", "", ""}, // ｅ has no reference value: nothing, not "下限 = 0"
        {4, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        // A click as the window system delivers it: through the form's
        // window, to whatever lies under the pointer.
        QTableView* v = grid().view();
        const QModelIndex cell = grid().model()->index(0, int(c.col - 1));
        v->scrollTo(cell);
        QApplication::processEvents();
        QWidget* top = v->window();
        ASSERT_NE(top->windowHandle(), nullptr);
        const QPoint at = v->viewport()->mapTo(top, v->visualRect(cell).center());
        ASSERT_EQ(top->childAt(at), v->viewport()) << "the cell lies under the pointer";
        QTest::mouseMove(top->windowHandle(), at);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        EXPECT_EQ(panel[1], c.unit);
        EXPECT_EQ(panel[2], c.upper);
        EXPECT_EQ(panel[3], c.lower);
    }
}

TEST_F(A100Form, TheGradientShowsAsAScale)
{
    ASSERT_EQ(openPage(100, 1), 0);
    enterCell(grid(), 28, 1, QStringLiteral("300"));
    EXPECT_EQ(grid().cellText(28, 1), QStringLiteral("1/300"));
    EXPECT_EQ(body("設計値8"), "1/300,");
}

TEST_F(A100Form, WholeRowDeleteKeepsTheEntryLine)
{
    ASSERT_EQ(openPage(100, 1), 0);
    for (long r = 1; r <= 3; ++r)
        enterCell(grid(), 7, r, QString::number(r));
    ASSERT_EQ(body(), "1,2,3,4");
    const struct
    {
        long first, last;
        const char* left;
    } cases[] = {{4, 4, "1,2,3,4"}, {2, 3, "1,4"}, {1, 2, "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        grid().setFocus();
        grid().SetSelection(-1, c.first, -1, c.last);
        ASSERT_TRUE(grid().IsWholeRowBlock());
        press(grid(), Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(body(), c.left);
        EXPECT_EQ(grid().cellText(0, grid().MaxRows()), QStringLiteral("＊"));
    }
    enterCell(grid(), 7, 1, QStringLiteral("1"));
    EXPECT_EQ(body(), "4,5");
}

// A failed append kept a row in the grid that the table never had.
TEST_F(A100Form, AFailedAppendTakesTheRowBack)
{
    ASSERT_EQ(openPage(100, 1), 0);
    Mod_DBIO::gAdoCon->failStatement(2);
    enterCell(grid(), 7, 1, QStringLiteral("5"));
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(plain(prompter.last()->text), "データ追加に失敗しました処理を中止します");
    EXPECT_EQ(prompter.last()->title, forms::applicationTitle()) << "under the program's title";
    EXPECT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(body(), "1");
    enterCell(grid(), 7, 1, QStringLiteral("6"));
    EXPECT_EQ(body("カウンタ, 設計値1"), "1|6,2|");
}

TEST_F(A100Form, TheSheetOpensOnlyWithItsReferenceValuesAndRows)
{
    const struct
    {
        const char* name;
        const char* sql;
        long status;
        const char* message; // nullptr: none
    } cases[] = {
        {"no rows", "DELETE FROM T暗渠排水_BODY WHERE 管理番号=101", 1,
         "明細データ取得に失敗しました\r\n処理を中止します"},
        {"no head", "DELETE FROM T暗渠排水_HEAD WHERE 管理番号=102", 1,
         "HEADデータ取得に失敗しました\r\n処理を中止します"},
        {"no ａ", "DELETE FROM MT基準値 WHERE 様式番号=10 AND 項目='ａ'", 1, nullptr},
    };
    long sysId = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++sysId;
        treeRow(sysId, 10, 1);
        ASSERT_EQ(modA100::gfCreateSheet(sysId, 1, 0), 0);
        exec(c.sql);
        const std::size_t before = prompter.questions().size();
        EXPECT_NE(openPage(sysId, 1), 0);
        if (c.message) {
            ASSERT_EQ(prompter.questions().size(), before + 1);
            EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
        } else {
            EXPECT_EQ(prompter.questions().size(), before);
        }
        form.reset();
    }
}

TEST_F(A100Form, TheSectionIntervalStandsInBothNotes)
{
    ASSERT_EQ(openPage(100, 1), 0);
    auto* box = form->findChild<input::NumberBox*>(QStringLiteral("numHead"));
    box->setFocus();
    typeKeys(box, QStringLiteral("20"));
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT 断面 FROM T暗渠排水_HEAD WHERE 管理番号=100"), "20");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblDanmen1"))->text(), QStringLiteral("20"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblDanmen2"))->text(), QStringLiteral("20"));
}

} // namespace

// A click into the grid from a head box takes the clicked cell, wherever the
// grid's active cell stands: scrolled to that cell as the grid got the focus,
// the work area carried the clicked cell away from under the pointer, and a
// value pasted next went into whatever cell came there (a number column).
TEST_F(A100Form, AClickFromAHeadBoxTakesTheClickedCell)
{
    ASSERT_EQ(openPage(100, 1), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QScrollBar hsb{Qt::Horizontal}, vsb{Qt::Vertical};
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    // A work area a third of the form wide.
    Mod_Scroll::gsSetScrollClient(form->width() * 5, form->height() * 15);
    Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The active cell far right, the remark; the focus on the head's box.
    grid().SetActiveCell(30, 1);
    auto* head = form->findChild<input::EditBox*>(QStringLiteral("numHead"));
    ASSERT_NE(head, nullptr);
    head->setFocus();
    QApplication::processEvents();
    // The user scrolls the grid and the work area back to their start and
    // clicks the plot cell.
    QTableView* v = grid().view();
    v->horizontalScrollBar()->setValue(0);
    Mod_Scroll::gsScrollTo(0, 0);
    QApplication::processEvents();
    const int shown = hsb.value();
    const QRect r = v->visualRect(v->model()->index(0, 3));
    QWidget* top = form->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, v->viewport()->mapTo(top, r.center()));
    QApplication::processEvents();
    EXPECT_TRUE(grid().isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid().ActiveCol(), 4);
    EXPECT_EQ(grid().ActiveRow(), 1);
    EXPECT_EQ(hsb.value(), shown) << "the work area stays on the clicked cell";
}
