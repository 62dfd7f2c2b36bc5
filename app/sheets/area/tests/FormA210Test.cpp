// The A210 entry form driven as a user drives it, offscreen: mean widths
// and strip areas from the stations, triangle areas, the sums of both kinds
// of rows and the differences of area and length.

#include "core/Mod_Main.h"
#include "input/InputBoxes.h"
#include "sheets/area/A210/frmA210.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"

using namespace sheettest;

namespace {

class A210Form : public FormData<frmA210>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Main::gEnterMode = 0;
        treeRow(210, 21, 1);
        ASSERT_EQ(modA210::gfCreateSheet(210, 1, 0), 0);
    }
    grid::Spread& grid(int g)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(g));
    }
    input::NumberBox& head(int i)
    {
        return *form->findChild<input::NumberBox*>(QStringLiteral("numHead_%1").arg(i));
    }
    void type(int i, const QString& text)
    {
        head(i).setFocus();
        typeKeys(&head(i), text);
        grid(0).setFocus();
        QApplication::processEvents();
    }
    std::string body1(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM T面積平均法_BODY1 ORDER BY カウンタ");
    }
};

TEST_F(A210Form, StripsFollowTheirStations)
{
    ASSERT_EQ(openPage(210, 1), 0);
    grid(0).setCol(8);
    grid(0).setRow(1);
    EXPECT_TRUE(grid(0).Lock()) << "the first station has no distance";
    enterCell(grid(0), 9, 1, QStringLiteral("10.0"));
    enterCell(grid(0), 8, 2, QStringLiteral("20.0"));
    enterCell(grid(0), 9, 2, QStringLiteral("12.0"));
    EXPECT_EQ(grid(0).cellText(10, 2), QStringLiteral("11.000"));
    EXPECT_EQ(grid(0).cellText(11, 2), QStringLiteral("220.00"));
    EXPECT_EQ(grid(0).cellText(10, 1), QString()) << "row 1 keeps no mean width";
    enterCell(grid(0), 8, 3, QStringLiteral("10.333"));
    enterCell(grid(0), 9, 3, QStringLiteral("16.0"));
    EXPECT_EQ(grid(0).cellText(11, 3), QStringLiteral("144.66"));
    // The next row's strip is rounded as the row's own: 10.333 × 15 is
    // stored 155.00, not 154.995, whichever station was edited.
    enterCell(grid(0), 9, 2, QStringLiteral("14.0"));
    EXPECT_EQ(grid(0).cellText(11, 2), QStringLiteral("240.00"));
    EXPECT_EQ(grid(0).cellText(10, 3), QStringLiteral("15.000"));
    EXPECT_EQ(grid(0).cellText(11, 3), QStringLiteral("155.00"));
    EXPECT_EQ(body1("A平均幅員, 面積"), "|,12|240,15|155,|");
    // Clearing row 2's width empties the strips of rows 2 and 3.
    grid(0).setFocus();
    grid(0).SetSelection(9, 2, 9, 2);
    press(grid(0), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(body1("A平均幅員, 面積"), "|,|,|,|");
    EXPECT_EQ(grid(0).MaxRows(), 4);
}

// An area typed into a deducting row stands for itself: a change of the
// station before it works out that row's mean width again, never its area.
TEST_F(A210Form, ATypedDeductionOutlivesAChangeAboveIt)
{
    ASSERT_EQ(openPage(210, 1), 0);
    enterCell(grid(0), 9, 1, QStringLiteral("10"));
    enterCell(grid(0), 8, 2, QStringLiteral("20"));
    enterCell(grid(0), 9, 2, QStringLiteral("12"));
    enterCell(grid(0), 8, 3, QStringLiteral("10"));
    enterCell(grid(0), 9, 3, QStringLiteral("16"));
    ASSERT_EQ(grid(0).cellText(11, 3), QStringLiteral("140.00"));
    grid(0).setFocus();
    grid(0).SetActiveCell(4, 3);
    press(grid(0), Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    enterCell(grid(0), 11, 3, QStringLiteral("12.5"));
    EXPECT_EQ(grid(0).cellText(8, 3), QString()) << "the typed area empties the distance";
    EXPECT_EQ(head(7).text(), QStringLiteral("207.50"));
    type(0, QStringLiteral("200"));
    enterCell(grid(0), 9, 2, QStringLiteral("14"));
    EXPECT_EQ(grid(0).cellText(11, 2), QStringLiteral("240.00"));
    EXPECT_EQ(grid(0).cellText(10, 3), QStringLiteral("15.000"));
    EXPECT_EQ(grid(0).cellText(11, 3), QStringLiteral("12.50")) << "the typed area stays";
    EXPECT_EQ(head(7).text(), QStringLiteral("227.50"));
    EXPECT_EQ(head(1).text(), QStringLiteral("227.50"));
    EXPECT_EQ(head(2).text(), QStringLiteral("27.50"));
    // Clearing the width above takes the mean width, not the typed area.
    grid(0).setFocus();
    grid(0).SetSelection(9, 2, 9, 2);
    press(grid(0), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid(0).cellText(11, 3), QStringLiteral("12.50"));
    EXPECT_EQ(head(7).text(), QStringLiteral("-12.50"));
    form->Form_Unload();
    EXPECT_EQ(body1("距離, 面積"), "0|,20|,|12.5,|");
    EXPECT_EQ(rows("SELECT 平均法面積, 実測面積, 面積差 FROM T面積平均法_HEAD"), "-12.5|-12.5|-212.5");
}

// A distance the user takes away takes the area worked out from it, in a
// deducting row as in any other.
TEST_F(A210Form, ADistanceTakenAwayTakesItsArea)
{
    ASSERT_EQ(openPage(210, 1), 0);
    enterCell(grid(0), 9, 1, QStringLiteral("10"));
    enterCell(grid(0), 8, 2, QStringLiteral("20"));
    enterCell(grid(0), 9, 2, QStringLiteral("12"));
    grid(0).setFocus();
    grid(0).SetActiveCell(4, 2);
    press(grid(0), Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    ASSERT_EQ(head(7).text(), QStringLiteral("-220.00"));
    grid(0).setFocus();
    grid(0).SetActiveCell(8, 2);
    press(grid(0), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid(0).cellText(8, 2), QString());
    EXPECT_EQ(grid(0).cellText(11, 2), QString());
    enterCell(grid(0), 8, 2, QStringLiteral("20"));
    EXPECT_EQ(grid(0).cellText(11, 2), QStringLiteral("220.00"));
    grid(0).setFocus();
    grid(0).SetActiveCell(8, 2);
    press(grid(0), Qt::Key_F2);
    press(grid(0), Qt::Key_Backspace);
    press(grid(0), Qt::Key_Backspace);
    press(grid(0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid(0).cellText(8, 2), QString());
    EXPECT_EQ(grid(0).cellText(11, 2), QString());
    EXPECT_EQ(head(7).text(), QStringLiteral("0.00"));
}

// A worked-out mean width shows in one form at every moment: as it is
// worked out, and as the data give it back when the page is opened again.
TEST_F(A210Form, TheMeanWidthShowsOneFormBeforeAndAfterAReopen)
{
    ASSERT_EQ(openPage(210, 1), 0);
    enterCell(grid(0), 9, 1, QStringLiteral("5000.000"));
    enterCell(grid(0), 8, 2, QStringLiteral("10.0"));
    enterCell(grid(0), 9, 2, QStringLiteral("5012.5"));
    EXPECT_EQ(grid(0).cellText(10, 2), QStringLiteral("5006.250"));
    form->Form_Unload();
    EXPECT_EQ(body1("A平均幅員"), ",5006.25,");
    ASSERT_EQ(openPage(210, 1), 0);
    EXPECT_EQ(grid(0).cellText(10, 2), QStringLiteral("5006.250"));
    EXPECT_EQ(grid(0).cellText(10, 1), QString());
}

TEST_F(A210Form, TrianglesAndFlags)
{
    ASSERT_EQ(openPage(210, 1), 0);
    const struct
    {
        const char *a, *b, *c;
        QString area;
    } cases[] = {{"3", "4", "5", QStringLiteral("6.00")},
                 {"1", "2", "3", QString()},
                 {"1", "1", "1", QStringLiteral("0.43")}};
    for (const auto& c : cases) {
        enterCell(grid(1), 7, 1, QString::fromUtf8(c.a));
        enterCell(grid(1), 8, 1, QString::fromUtf8(c.b));
        enterCell(grid(1), 9, 1, QString::fromUtf8(c.c));
        EXPECT_EQ(grid(1).cellText(10, 1), c.area) << c.a << c.b << c.c;
    }
    EXPECT_EQ(head(8).text(), QStringLiteral("0.43"));
}

TEST_F(A210Form, SumsAndDifferences)
{
    exec("UPDATE T面積平均法_BODY1 SET 幅員=10");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 2, 0, 0, 'No.2', '', 10, 10, 10, 100)");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 3, 0, 0, 'No.3', '', 88.5, 0.4, 5.2, 50)");
    exec("INSERT INTO T面積平均法_BODY1 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 4)");
    exec("UPDATE T面積平均法_BODY2 SET 位置=7, 辺a=3, 辺b=4, 辺c=5, 面積=6");
    exec("INSERT INTO T面積平均法_BODY2 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 2)");
    ASSERT_EQ(openPage(210, 1), 0);
    grid(1).setFocus();
    grid(1).SetActiveCell(4, 1);
    press(grid(1), Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    EXPECT_EQ(head(7).text(), QStringLiteral("150.00"));
    EXPECT_EQ(head(8).text(), QStringLiteral("-6.00"));
    EXPECT_EQ(head(1).text(), QStringLiteral("144.00"));
    EXPECT_EQ(head(4).text(), QStringLiteral("98.50"));
    type(0, QStringLiteral("140"));
    EXPECT_EQ(head(2).text(), QStringLiteral("4.00"));
    type(3, QStringLiteral("100"));
    EXPECT_EQ(head(6).text(), QStringLiteral("-1.50")) << "no correction";
    type(5, QStringLiteral("1.2"));
    EXPECT_EQ(head(6).text(), QStringLiteral("-0.30"));
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT 平均法面積, ヘロン面積, 実測面積, 面積差, 実測距離, 距離差 FROM "
                   "T面積平均法_HEAD"),
              "150|-6|144|4|98.5|-0.3");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA210.png"));
}

// The flags of the average-width rows in the sums: 除外 leaves a row's area
// and distance out, 控除 takes both off; a click on one flag clears the other.
TEST_F(A210Form, TheAverageRowsFlagsCountInTheSums)
{
    exec("UPDATE T面積平均法_BODY1 SET 幅員=10");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 2, 0, 0, 'No.2', '', 10, 10, 10, 100)");
    exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, 3, 0, 0, 'No.3', '', 5, 3, 3, 15)");
    exec("INSERT INTO T面積平均法_BODY1 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 4)");
    ASSERT_EQ(openPage(210, 1), 0);
    const auto click = [&](long col, long row) {
        grid(0).setFocus();
        grid(0).SetActiveCell(col, row);
        press(grid(0), Qt::Key_Space, QStringLiteral(" "));
        QApplication::processEvents();
    };
    click(5, 3); // 除外
    EXPECT_EQ(head(7).text(), QStringLiteral("100.00"));
    EXPECT_EQ(head(4).text(), QStringLiteral("10.00"));
    click(4, 3); // 控除, which clears 除外
    EXPECT_EQ(grid(0).cellText(5, 3), QStringLiteral("0"));
    EXPECT_EQ(head(7).text(), QStringLiteral("85.00"));
    EXPECT_EQ(head(4).text(), QStringLiteral("5.00"));
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT 平均法面積, 実測距離 FROM T面積平均法_HEAD"), "85|5");
    EXPECT_EQ(body1("控除, 除外"), "0|0,0|0,1|0,0|0");
}

// An area typed into a 控除 triangle row stands for itself: its sides are
// emptied on screen and in the data file, and it is taken off ヘロン面積.
TEST_F(A210Form, AnAreaTypedInADeductedTriangleRowReplacesItsSides)
{
    exec("UPDATE T面積平均法_BODY2 SET 位置=1, 辺a=3, 辺b=4, 辺c=5, 面積=6");
    exec("INSERT INTO T面積平均法_BODY2 VALUES (210, 1, 2, 0, 0, 2, 6, 8, 10, 24)");
    exec("INSERT INTO T面積平均法_BODY2 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 3)");
    ASSERT_EQ(openPage(210, 1), 0);
    grid(1).setFocus();
    grid(1).SetActiveCell(4, 2);
    press(grid(1), Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    EXPECT_EQ(head(8).text(), QStringLiteral("-18.00"));
    enterCell(grid(1), 10, 2, QStringLiteral("2.5"));
    for (long col : {7L, 8L, 9L})
        EXPECT_EQ(grid(1).cellText(col, 2), QString()) << col;
    EXPECT_EQ(grid(1).cellText(10, 2), QStringLiteral("2.50"));
    EXPECT_EQ(head(8).text(), QStringLiteral("3.50"));
    EXPECT_EQ(rows("SELECT 控除, 辺a IS NULL, 辺b IS NULL, 辺c IS NULL, 面積 FROM T面積平均法_BODY2 "
                   "WHERE カウンタ=2"),
              "1|1|1|1|2.5");
}

// Whole rows 2 to 5 of a grid of five (the fifth its entry row) delete the
// table rows of grid rows 2 to 4; the grid loads again with the old カウンタ.
TEST_F(A210Form, WholeRowsAreDeletedByTheirOwnCounters)
{
    for (int c = 2; c <= 4; ++c)
        exec("INSERT INTO T面積平均法_BODY1 (管理番号, ページ番号, カウンタ, 幅員) VALUES (210, 1, " +
             std::to_string(c) + ", " + std::to_string(c) + ")");
    exec("INSERT INTO T面積平均法_BODY1 (管理番号, ページ番号, カウンタ) VALUES (210, 1, 5)");
    ASSERT_EQ(openPage(210, 1), 0);
    ASSERT_EQ(grid(0).MaxRows(), 5);
    grid(0).setFocus();
    grid(0).SetSelection(-1, 2, -1, 5);
    press(grid(0), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(body1("カウンタ"), "1,5");
    EXPECT_EQ(grid(0).MaxRows(), 2);
    EXPECT_EQ(grid(0).cellText(3, 1), QStringLiteral("1"));
    EXPECT_EQ(grid(0).cellText(3, 2), QStringLiteral("5"));
}

} // namespace
