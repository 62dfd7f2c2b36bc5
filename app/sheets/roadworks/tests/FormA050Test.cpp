// The A050 entry form driven as a user drives it, offscreen: the length
// totals, the differences the grids compute, the judgement in two decimals
// and millimetres, the common design value of c to f, the stored values
// after a reopen, and the pages that do not open.

#include "ado/Connection.h"
#include "core/Mod_CommonForms.h"
#include "grid/SpreadModel.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A050/frmA050.h"
#include "sheets/roadworks/A050/modA050.h"
#include <map>
#include <QTableView>
#include <QTest>

using namespace sheettest;

namespace {

class A050Form : public FormData<frmA050>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
        treeRow(50, 5, 1);
        ASSERT_EQ(modA050::gfCreateSheet(50, 1, 0), 0);
        // The examples' limits, newer than the shipped ones.
        for (const auto& [item, lower] : std::initializer_list<std::pair<const char*, int>>{
                 {"B1", -30}, {"c", -50}, {"延長", -100}, {"g", -20}})
            exec(std::string("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, "
                             "中小規模区分, 開始日付) VALUES (1, 5, '") +
                 item + "', " + std::to_string(lower) + ", 1, 1, '2030/04/01')");
    }
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
    std::string stored(const char* table, const char* column, int counter)
    {
        return rows(std::string("SELECT ") + column + " FROM " + table +
                    " WHERE 管理番号=50 AND ページ番号=1 AND カウンタ=" + std::to_string(counter));
    }
    // What a cell shows on the form.
    static QString shown(grid::Spread& g, long col, long row)
    {
        return g.model()
            ->data(g.model()->index(int(row - 1), int(col - 1)), Qt::DisplayRole)
            .toString();
    }
    void TearDown() override
    {
        FormData::TearDown();
        Mod_Common::setStatusPanels(nullptr);
    }
    std::map<int, std::string> panel;
    void reopen()
    {
        form->Form_Unload();
        form.reset();
        ASSERT_EQ(openPage(50, 1), 0);
    }
};

// A click on a cell shows its column's lower limit and unit in the status
// bar: each column names its own item (延長 on the length grid; B1, c to f on
// the widths and heights; b2, g, h on the thicknesses); other columns clear it.
TEST_F(A050Form, TheStatusBarShowsTheLowerLimitOfTheClickedColumn)
{
    ASSERT_EQ(openPage(50, 1), 0);
    form->show();
    const struct
    {
        int grid;
        long col;
        const char* lower; // "" clears the status bar
    } cases[] = {
        {0, 5, "下限 = -100"},  // 延長
        {0, 23, "下限 = -100"}, // 延長
        {0, 4, ""},
        {1, 6, "下限 = -30"},   // B1
        {1, 9, "下限 = -50"},   // c
        {1, 10, "下限 = -100"}, // d
        {2, 6, "下限 = -100"},  // b2
        {2, 10, "下限 = -20"},  // g
        {2, 12, "下限 = -50"},  // h
        {2, 9, ""},
        {3, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.grid) + "/" + std::to_string(c.col));
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        QTableView* view = grid(c.grid).view();
        const QModelIndex at = view->model()->index(0, int(c.col - 1));
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        QApplication::processEvents();
        EXPECT_EQ(panel[1], *c.lower ? "単位：㎜" : "");
        EXPECT_EQ(panel[2], "");
        EXPECT_EQ(panel[3], c.lower);
    }
}

TEST_F(A050Form, LengthTotalsAndTheirDifference)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(0), 5, 1, QStringLiteral("100.5"));
    enterCell(grid(0), 7, 1, QStringLiteral("20.0"));
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("120.5"));
    EXPECT_EQ(stored("T道路_敷砂利延長", "延長", 1), "120.5");
    enterCell(grid(0), 5, 2, QStringLiteral("100.4"));
    EXPECT_EQ(grid(0).cellText(4, 2), QStringLiteral("100.4"));
    EXPECT_NEAR(grid(0).cellText(5, 3).toDouble(), -0.1, 1e-9);
    // Totals and differences show the one decimal of the lengths.
    EXPECT_EQ(shown(grid(0), 5, 3), QStringLiteral("-0.1"));
    EXPECT_EQ(shown(grid(0), 4, 3), QStringLiteral("-20.1"));
    enterCell(grid(0), 7, 1, QStringLiteral("20"));
    EXPECT_EQ(shown(grid(0), 4, 1), QStringLiteral("120.5"));
    enterCell(grid(0), 5, 1, QStringLiteral("100"));
    EXPECT_EQ(shown(grid(0), 4, 1), QStringLiteral("120.0"));
    EXPECT_EQ(shown(grid(0), 5, 3), QStringLiteral("0.4"));
    enterCell(grid(0), 5, 1, QStringLiteral("100.5"));
    EXPECT_EQ(fore(0, 5, 3), 0) << "−0.10 m is −100 mm, at the limit";
    enterCell(grid(0), 5, 2, QStringLiteral("100.3"));
    EXPECT_EQ(fore(0, 5, 3), 255) << "−200 mm";
    enterCell(grid(0), 5, 2, QStringLiteral("100.4"));
    // Emptying every type length empties the total.
    for (long c : {5L, 7L}) {
        grid(0).setFocus();
        grid(0).SetActiveCell(c, 1);
        press(grid(0), Qt::Key_Delete);
    }
    EXPECT_EQ(grid(0).cellText(4, 1), QString());
    EXPECT_TRUE(grid(0).cellText(4, 3).isEmpty()) << "no design total, no difference";
    reopen();
    EXPECT_EQ(stored("T道路_敷砂利延長", "延長", 1), "");
    EXPECT_EQ(stored("T道路_敷砂利延長", "延長", 2), "100.4");
}

TEST_F(A050Form, RoadWidthDifferenceIsJudgedInTwoDecimalMillimetres)
{
    ASSERT_EQ(openPage(50, 1), 0);
    const struct
    {
        const char* design;
        const char* measured;
        long colour;
    } cases[] = {{"5.000", "4.969", 0},   // −0.031 → −0.03 → −30 passes −30
                 {"5.000", "4.964", 255}, // −0.036 → −0.04 → −40 fails
                 {"5.00", "5.10", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        enterCell(grid(1), 6, 1, QString::fromUtf8(c.design));
        enterCell(grid(1), 7, 1, QString::fromUtf8(c.measured));
        EXPECT_EQ(fore(1, 8, 1), c.colour);
    }
}

TEST_F(A050Form, OuterWidthsAreJudgedAgainstTheCommonDesignValue)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(1), 9, 2, QStringLiteral("1.234"));
    EXPECT_EQ(fore(1, 9, 2), 0) << "no design value: nothing is red";
    auto* design = form->findChild<input::NumberBox*>(QStringLiteral("numcdefSekkei"));
    design->setFocus();
    typeKeys(design, QStringLiteral("1.30"));
    grid(1).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fore(1, 9, 2), 255) << "(1.23 − 1.30) × 1000 = −70 against −50";
    EXPECT_EQ(rows("SELECT cdef設計値 FROM T道路_敷砂利HEAD WHERE 管理番号=50"), "1.3");
    enterCell(grid(1), 9, 2, QStringLiteral("1.26"));
    EXPECT_EQ(fore(1, 9, 2), 0) << "−40 passes";
}

// The width and the common design value take the decimals their page
// prints: one more is refused with the decimals message, the box keeps its
// value, and the data and the judgement never see the refused number.
TEST_F(A050Form, HeadBoxesRefuseMoreDecimalsThanTheyPrint)
{
    const struct
    {
        const char* box;
        const char* field;
        QString taken, shown, refused;
        std::string message;
    } cases[] = {
        {"numHabain", "巾員", "12.3", "12.3", "12.34",
         "-9999.9～9999.9の範囲で入力してください。\r\n小数は1桁までしか入力できません。"},
        {"numcdefSekkei", "cdef設計値", "1.2", "1.20", "1.234",
         "-999.99～999.99の範囲で入力してください。\r\n小数は2桁までしか入力できません。"},
    };
    ASSERT_EQ(openPage(50, 1), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = form->findChild<input::NumberBox*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        const std::string query = std::string("SELECT ") + c.field + " FROM T道路_敷砂利HEAD WHERE 管理番号=50";
        box->setFocus();
        typeKeys(box, c.taken);
        grid(1).setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(rows(query), c.taken.toStdString());
        prompter.clear();
        box->setFocus();
        box->selectAll();
        typeKeys(box, c.refused);
        EXPECT_EQ(rows(query), c.taken.toStdString()) << "nothing stored while typing";
        grid(1).setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(prompter.questions().empty());
        EXPECT_EQ(prompter.questions().front().text, c.message);
        // The message closed, the box has the keys again with the refused
        // text offered whole, so the next keys mend it; left again untouched,
        // it shows its kept value.
        EXPECT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(box->text(), c.refused);
        EXPECT_EQ(box->selectedText(), c.refused);
        EXPECT_EQ(rows(query), c.taken.toStdString());
        grid(1).setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(rows(query), c.taken.toStdString());
    }
    // c = 1.13 judged against the kept 1.20: (1.13 − 1.20) × 1000 = −70 is red.
    enterCell(grid(1), 9, 2, QStringLiteral("1.13"));
    EXPECT_EQ(fore(1, 9, 2), 255);
    reopen();
    EXPECT_EQ(form->findChild<input::NumberBox*>(QStringLiteral("numHabain"))->text(), QStringLiteral("12.3"));
    EXPECT_EQ(form->findChild<input::NumberBox*>(QStringLiteral("numcdefSekkei"))->text(), QStringLiteral("1.20"));
}

TEST_F(A050Form, ThicknessAverageNeedsAllThreeReadings)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(2), 14, 1, QStringLiteral("0.15"));
    enterCell(grid(2), 15, 1, QStringLiteral("0.14"));
    enterCell(grid(2), 17, 1, QStringLiteral("0.16"));
    EXPECT_EQ(grid(2).cellText(21, 1), QString());
    enterCell(grid(2), 19, 1, QStringLiteral("0.18"));
    EXPECT_NEAR(grid(2).cellText(21, 1).toDouble(), 0.16, 1e-9);
    EXPECT_NEAR(grid(2).cellText(22, 1).toDouble(), 0.01, 1e-9);
    EXPECT_NEAR(grid(2).cellText(16, 1).toDouble(), -0.01, 1e-9);
    EXPECT_EQ(shown(grid(2), 16, 1), QStringLiteral("-0.01")) << "two decimals, as typed";
    EXPECT_EQ(shown(grid(2), 22, 1), QStringLiteral("0.01"));
}

TEST_F(A050Form, ShoulderDifferencesFollowTheirOperands)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(2), 10, 3, QStringLiteral("0.95"));
    enterCell(grid(2), 9, 3, QStringLiteral("1.00"));
    EXPECT_EQ(fore(2, 11, 3), 255) << "g −50 mm against −20";
    enterCell(grid(2), 10, 3, QStringLiteral("0.99"));
    EXPECT_EQ(fore(2, 11, 3), 0);
}

TEST_F(A050Form, StationCellsTakeNoSignOrPoint)
{
    ASSERT_EQ(openPage(50, 1), 0);
    // A point starts a fraction, which a station refuses whole (「1.2」 was
    // stored as No.12 without a word): the cell keeps what it held.
    enterCell(grid(1), 4, 1, QStringLiteral("-1.2"));
    EXPECT_EQ(grid(1).cellText(4, 1), QString());
    EXPECT_EQ(stored("T道路_敷砂利道路工", "測定位置1", 1), "");
    // A sign is no part of a station either: 「-12」 is refused whole, never
    // taken as No.12; the digits alone are.
    enterCell(grid(1), 4, 1, QStringLiteral("-12"));
    EXPECT_EQ(grid(1).cellText(4, 1), QString());
    EXPECT_EQ(stored("T道路_敷砂利道路工", "測定位置1", 1), "");
    enterCell(grid(1), 4, 1, QStringLiteral("12"));
    EXPECT_EQ(grid(1).cellText(4, 1), QStringLiteral("No.12"));
    EXPECT_EQ(stored("T道路_敷砂利道路工", "測定位置1", 1), "No.12");
}

TEST_F(A050Form, ThePageOpensOnlyWithItsLimitsAndRows)
{
    const struct
    {
        const char* name;
        const char* sql;
        const char* message; // nullptr: none
    } cases[] = {
        {"no length rows", "DELETE FROM T道路_敷砂利延長 WHERE 管理番号=51",
         "明細データ取得に失敗しました\r\n処理を中止します"},
        {"no head row", "DELETE FROM T道路_敷砂利HEAD WHERE 管理番号=52",
         "HEADデータ取得に失敗しました\r\n処理を中止します"},
        {"a limit missing", "DELETE FROM MT基準値 WHERE 様式番号=5 AND 項目='h'", nullptr},
    };
    long sysId = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++sysId;
        treeRow(sysId, 5, 1);
        ASSERT_EQ(modA050::gfCreateSheet(sysId, 1, 0), 0);
        exec(c.sql);
        const std::size_t before = prompter.questions().size();
        form = std::make_unique<frmA050>();
        long a = sysId, b = 1, e = 0;
        EXPECT_EQ(form->gfFormShow(a, b, e), 1);
        if (c.message) {
            ASSERT_EQ(prompter.questions().size(), before + 1);
            EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
            EXPECT_EQ(prompter.last()->title, "DBエラー");
        } else {
            EXPECT_EQ(prompter.questions().size(), before);
        }
        form.reset();
    }
}

// Closing the form writes both totals together; a failure is reported and
// leaves the stored totals as they were.
TEST_F(A050Form, AFailingTotalWriteIsReported)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(0), 5, 1, QStringLiteral("10.0"));
    enterCell(grid(0), 5, 2, QStringLiteral("9.0"));
    exec("UPDATE T道路_敷砂利延長 SET 延長=1 WHERE カウンタ<=2");
    Mod_DBIO::gAdoCon->failStatement(2);
    EXPECT_FALSE(form->gfEntyoUpData());
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(plain(prompter.last()->text), "更新に失敗しました");
    EXPECT_EQ(rows("SELECT 延長 FROM T道路_敷砂利延長 WHERE 管理番号=50 AND カウンタ<=2 ORDER BY "
                   "カウンタ"),
              "1,1");
    EXPECT_TRUE(form->gfEntyoUpData());
    EXPECT_EQ(rows("SELECT 延長 FROM T道路_敷砂利延長 WHERE 管理番号=50 AND カウンタ<=2 ORDER BY "
                   "カウンタ"),
              "10,9");
}

// What the grids compute is stored with the rows, so the printed sheet and
// a reopened form show it.
TEST_F(A050Form, ComputedValuesAreStoredAndSurviveAReopen)
{
    ASSERT_EQ(openPage(50, 1), 0);
    enterCell(grid(1), 6, 1, QStringLiteral("5.00"));
    enterCell(grid(1), 7, 1, QStringLiteral("4.97"));
    enterCell(grid(0), 8, 1, QStringLiteral("15.0"));
    enterCell(grid(0), 8, 2, QStringLiteral("11.9"));
    EXPECT_EQ(fore(0, 8, 3), 0) << "−3.1 cm is judged as −31 mm against −100";
    for (long c : {15L, 17L, 19L})
        enterCell(grid(2), c, 2, QStringLiteral("0.15"));
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA050.png"));
    reopen();
    EXPECT_NEAR(std::stod(stored("T道路_敷砂利道路工", "B差", 1)), -0.03, 1e-9);
    EXPECT_NEAR(std::stod(stored("T道路_敷砂利延長", "敷砂利厚", 3)), -3.1, 1e-9);
    EXPECT_NEAR(std::stod(stored("T道路_敷砂利敷砂利工", "平坪実測値", 2)), 0.15, 1e-9);
    EXPECT_EQ(grid(1).cellText(7, 1), QStringLiteral("4.97"));
}

} // namespace
