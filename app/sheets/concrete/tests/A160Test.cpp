// The concrete quality sheet: its records, the judgement and scale rules,
// the entry form driven as a user drives it (offscreen), and the printed
// pages with their drawn graphs read back from the display list and the PDF.

#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "grid/Spread.h"
#include "core/Mod_CommonForms.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/concrete/A160/frmA160.h"
#include "sheets/concrete/A160/modA160.h"
#include "sheets/concrete/A160/modA160Check.h"
#include "sheets/concrete/A160/rptA160.h"
#include "report/ReportControl.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <map>

using namespace sheettest;

namespace {

// Grid colours are plain numbers with red in the lowest byte, so 255 is pure red; read as a QRgb
// value it would be blue.
constexpr long Red = 255;
constexpr long Black = 0;

// Sheet 160 of sheet type 16, department 1, variant 4 (design strength 24).
class A160Data : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) VALUES (160, 1, 1, 1, 16, 4, 1)");
    }
};

TEST_F(A160Data, CreateWritesOneHeadAndOnePourAndRollsBackTogether)
{
    // The arguments are sheet number, page and variant, and 0 means success; the later calls in
    // these tests follow the same order.
    ASSERT_EQ(modA160::gfCreateSheet(160, 1, 4), 0);
    EXPECT_EQ(count("Tコンクリート_HEAD", "管理番号=160"), 1);
    // The helper joins columns with "|" and rows with ",". Three ones therefore mean counter 1
    // with volume and slump both Null: a new pour row starts empty.
    EXPECT_EQ(rows("SELECT カウンタ, 打設量 IS NULL, スランプ IS NULL FROM Tコンクリート_BODY"),
              "1|1|1");
    // A second creation fails on its head row and changes nothing.
    EXPECT_NE(modA160::gfCreateSheet(160, 1, 4), 0);
    EXPECT_EQ(count("Tコンクリート_BODY", "管理番号=160"), 1);
    // A pour row that cannot be written takes its head row with it.
    exec("INSERT INTO Tコンクリート_BODY (管理番号, ページ番号, カウンタ) VALUES (161, 1, 1)");
    // Sheet 161 has no head yet, so the head insert succeeds and the planted pour row with the
    // same key (161, 1, 1) makes the next insert collide. A head count of 0 then shows that the
    // first insert was undone.
    EXPECT_NE(modA160::gfCreateSheet(161, 1, 4), 0);
    EXPECT_EQ(count("Tコンクリート_HEAD", "管理番号=161"), 0);
}

TEST_F(A160Data, DeleteSheetRemovesOnlyThePageGiven)
{
    ASSERT_EQ(modA160::gfCreateSheet(160, 1, 4), 0);
    ASSERT_EQ(modA160::gfAddPage(160, 2, 4), 0);
    ASSERT_EQ(modA160::gfDeleteSheet(160, 1, 4), 0);
    // The added page brought pour rows of its own, yet the head goes with the sheet's page 1 while
    // page 2 keeps its pours until gfDeletePage takes them.
    EXPECT_EQ(count("Tコンクリート_HEAD", "管理番号=160"), 0);
    EXPECT_EQ(rows("SELECT ページ番号 FROM Tコンクリート_BODY"), "2");
    ASSERT_EQ(modA160::gfDeletePage(160, 2, 4), 0);
    EXPECT_EQ(count("Tコンクリート_BODY", "1=1"), 0);
}

TEST_F(A160Data, ReferenceListsTakeItemsByTheirBeginningOnly)
{
    // The planted item contains 強度 but begins with 圧縮. A search that matched anywhere in the name
    // would add its 99 to the expected list.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 開始日付) "
         "VALUES (1, 16, '圧縮強度99', 'X000', 99, '2004/04/01')");
    const auto items = rows("SELECT 上限 FROM (" +
                            modA160::gfGetSqlConcreteKijunti({160, 1, 4}, "強度") + ")");
    EXPECT_EQ(items, "18,21,24,30,40");
    EXPECT_EQ(rows("SELECT 備考 FROM (" +
                   modA160::gfGetSqlConcreteKijunti({160, 1, 4}, "ｽﾗﾝﾌﾟ") + ") WHERE 上限 = 10.5"),
              "8±2.5");
}

TEST(A160Check, JudgementByKindWithItsSlack)
{
    struct Row
    {
        const char* name;
        long kind;
        double upper, lower, value;
        bool passes;
    } rows[] = {
        {"upper at the limit", 1, 0.3, 0, 0.3, true},
        {"upper within the slack", 1, 0.3, 0, 0.30000005, true},
        {"upper beyond", 1, 0.3, 0, 0.3000002, false},
        {"lower at the limit", 2, 0, 21, 21, true},
        {"lower within the slack", 2, 0, 21, 20.99999995, true},
        {"lower beyond", 2, 0, 21, 20.9999998, false},
        {"both, Null lower read as 0", 0, 10, 0, -0.00000005, true},
        {"both, above", 0, 10.5, 5.5, 10.6, false},
    };
    for (const Row& r : rows) {
        KijuntiRecord k;
        k.Kind = r.kind;
        k.上限 = r.upper;
        k.下限 = r.lower;
        EXPECT_EQ(modA160Check::gfCheckKikakuByKind(r.value, k), r.passes) << r.name;
    }
}

TEST(A160Check, ScaleBases)
{
    // The expected bases are the value less the second argument, taken down to a whole number:
    // 19.5 - 10 = 9.5 gives 9. The negative case tells rounding down from cutting off decimals,
    // since -2.5 - 1 = -3.5 must give -4.
    EXPECT_EQ(modA160Check::gfGetScaleBase(21, 10), 11);
    EXPECT_EQ(modA160Check::gfGetScaleBase(19.5, 10), 9);
    EXPECT_EQ(modA160Check::gfGetScaleBase(6.5, 3), 3);
    EXPECT_EQ(modA160Check::gfGetScaleBase(-2.5, 1), -4);
    EXPECT_EQ(modA160Check::gfGetChlorideScaleBase(0.3), -0.2);
    // Both chloride bases lie 0.5 below the value given. 0.6 and 0.1 have no exact binary form, so
    // this comparison allows a difference in the last bits.
    EXPECT_DOUBLE_EQ(modA160Check::gfGetChlorideScaleBase(0.6), 0.1);
}

class A160Form : public FormData<frmA160>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        // The callback writes into this fixture's map and holds its address, so it must be unset
        // before the fixture is destroyed. TearDown does that after the base has finished, which
        // keeps the map in place for texts written while the form goes away.
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) VALUES (160, 1, 1, 1, 16, 4, 1)");
        ASSERT_EQ(modA160::gfCreateSheet(160, 1, 4), 0);
    }
    void TearDown() override
    {
        FormData::TearDown();
        Mod_Common::setStatusPanels(nullptr);
    }
    std::map<int, std::string> panel;
    template <class T> T* child(const QString& name) { return form->findChild<T*>(name); }
    grid::Spread& grid() { return *child<grid::Spread>(QStringLiteral("sprBody")); }
    // Reading a colour moves the grid's Col and Row properties to the cell asked for, because
    // ForeColor answers for the cell they address.
    long colour(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    // Chooses list row `text` of reference combo `i` as a click does.
    void choose(int i, const QString& text)
    {
        auto* combo = child<input::DataCombo>(QStringLiteral("dbcBase_%1").arg(i));
        ASSERT_TRUE(combo);
        // The lookup matches the whole text, so "0.3" does not pick "0.33". A failed assertion in
        // here leaves only this helper, and the calling test runs on.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex. Without this line
        // the form would show the new text but never act on it.
        emit combo->activated(index);
        QApplication::processEvents();
    }
};

// A click on a cell shows its column's limits in the status bar: the chosen
// slump and air references both limits, the chloride limit its upper, the
// design strength its lower; the date, volume and one-week columns clear it.
TEST_F(A160Form, TheStatusBarShowsTheClickedColumnsLimits)
{
    ASSERT_EQ(openPage(160, 1, 4), 0);
    // The clicks below are aimed at cell rectangles, which need a form that is shown and laid out.
    form->show();
    choose(1, QStringLiteral("8±2.5"));
    choose(2, QStringLiteral("4.5±1.5"));
    choose(3, QStringLiteral("0.3"));
    // The expected limits follow from the texts chosen above: 8±2.5 gives 10.5 and 5.5, and
    // 4.5±1.5 gives 6 and 3. The 24 is the design strength of variant 4, for which nothing is
    // chosen.
    const struct
    {
        long col;
        const char* unit;
        const char* upper;
        const char* lower;
    } cases[] = {
        {4, "", "", ""},
        {5, "", "", ""},
        {6, "単位：cm", "上限 = 10.5", "下限 = 5.5"},
        {7, "単位：％", "上限 = 6", "下限 = 3"},
        {8, "単位：kg/m3", "上限 = 0.3", ""},
        {9, "単位：N/mm2", "", "下限 = 24"},
        {10, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        // Each round starts with a mark in all three panels. An expected empty text therefore
        // proves that the click cleared the panel, not that nobody wrote to it.
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        QTableView* view = grid().view();
        // The grid counts columns from 1 and the Qt model from 0. The cell is scrolled into view
        // first, since a cell outside the viewport has no point to click.
        const QModelIndex at = view->model()->index(0, int(c.col - 1));
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        QApplication::processEvents();
        EXPECT_EQ(panel[1], c.unit);
        EXPECT_EQ(panel[2], c.upper);
        EXPECT_EQ(panel[3], c.lower);
    }
}

TEST_F(A160Form, StrengthBelowTheVariantsDesignStrengthIsRed)
{
    ASSERT_EQ(openPage(160, 1, 4), 0);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblEda"))->text(), QStringLiteral("（設計強度24.0）"));
    EXPECT_EQ(rows("SELECT 強度基準値上限 FROM Tコンクリート_HEAD"), "24");
    enterCell(grid(), 9, 1, QStringLiteral("23.9"));
    // Row 2 exists only because the entry in row 1 appended it, so the rows must be typed in this
    // order. 24 equals the limit and stays black, while 23.9 falls below it.
    enterCell(grid(), 9, 2, QStringLiteral("24"));
    enterCell(grid(), 10, 1, QStringLiteral("12"));
    EXPECT_EQ(colour(9, 1), Red);
    EXPECT_EQ(colour(9, 2), Black);
    EXPECT_EQ(colour(10, 1), Black) << "the one-week strength is never judged";
    // The picture is written only when the environment variable names a folder; an ordinary run
    // skips it.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA160.png"));
    // Each typed pour appended the next spare row, marked "＊".
    EXPECT_EQ(grid().MaxRows(), 3);
    // Null reads as an empty text, so "3||" is the spare row: it already has its counter in the
    // table but no strengths.
    EXPECT_EQ(rows("SELECT カウンタ, 圧縮強度, 一週強度 FROM Tコンクリート_BODY ORDER BY カウンタ"),
              "1|23.9|12,2|24|,3||");
}

// Without a chosen reference nothing is red; the chosen chloride limit is
// judged as stored, not rounded to one decimal.
TEST_F(A160Form, ChosenReferencesJudgeTheirColumns)
{
    // The extra reference goes in before the page is opened, so that the combo can offer it.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 開始日付) "
         "VALUES (1, 16, '塩化物0.33', 'X000', 0.33, '2004/04/01')");
    ASSERT_EQ(openPage(160, 1, 4), 0);
    enterCell(grid(), 8, 1, QStringLiteral("0.31"));
    enterCell(grid(), 6, 1, QStringLiteral("11"));
    EXPECT_EQ(colour(8, 1), Black);
    EXPECT_EQ(colour(6, 1), Black);
    choose(3, QStringLiteral("0.3"));
    EXPECT_EQ(colour(8, 1), Red);
    // Choosing a reference judges the values already entered, without retyping. 0.31 exceeds 0.3
    // and turns red, then goes back to black under 0.33; a limit rounded to 0.3 would leave it
    // red.
    choose(3, QStringLiteral("0.33"));
    EXPECT_EQ(colour(8, 1), Black) << "0.31 lies within the stored limit 0.33";
    choose(1, QStringLiteral("8±2.5"));
    EXPECT_EQ(colour(6, 1), Red);
    EXPECT_EQ(rows("SELECT スランプ備考, スランプ基準値上限, スランプ基準値下限, 塩化物基準値上限 "
                   "FROM Tコンクリート_HEAD"),
              "8±2.5|10.5|5.5|0.33");
}

// Sizing the last column once the grid scrolls used to empty it: the
// stored one-week strengths survive every load and every added row.
TEST_F(A160Form, OneWeekStrengthsSurviveLoadsAndAddedRows)
{
    // Row 1 gets 17.5 and the loop adds rows 2 to 24 with 18, so row 1 can be told from the rest
    // and the grid has enough rows to scroll.
    exec("UPDATE Tコンクリート_BODY SET 一週強度 = 17.5");
    for (long c = 2; c <= 24; ++c)
        exec("INSERT INTO Tコンクリート_BODY (管理番号, ページ番号, カウンタ, 一週強度) VALUES "
             "(160, 1, " + std::to_string(c) + ", 18)");
    ASSERT_EQ(openPage(160, 1, 4), 0);
    EXPECT_EQ(grid().cellText(10, 1), QStringLiteral("17.5"));
    EXPECT_EQ(grid().cellText(10, 23), QStringLiteral("18.0"));
    // Row 24 is the last one loaded and acts as the spare row. Typing a volume there appends row
    // 25, whose one-week strength is Null, so the count of stored strengths must remain 24.
    enterCell(grid(), 5, 24, QStringLiteral("3"));
    EXPECT_EQ(grid().MaxRows(), 25);
    EXPECT_EQ(grid().cellText(10, 23), QStringLiteral("18.0"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Tコンクリート_BODY WHERE 一週強度 IS NOT NULL"), "24");
}

// A spare row the data refuse is taken back: the grid keeps no row that
// the table does not hold.
TEST_F(A160Form, AFailedAppendLeavesNoGhostRow)
{
    ASSERT_EQ(openPage(160, 1, 4), 0);
    // The second statement from here on is made to fail. The message expected below shows that
    // this is the append, not the storing of the typed volume.
    Mod_DBIO::gAdoCon->failStatement(2);
    enterCell(grid(), 5, 1, QStringLiteral("3"));
    // Zero switches the failure off again, so the queries that follow run normally.
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_NE(prompter.questions().back().text.find("データ追加に失敗しました"), std::string::npos);
    // The grid is held against the table's own row count, so the check is about the two agreeing
    // and not about a fixed number.
    EXPECT_EQ(grid().MaxRows(), long(std::stol(rows("SELECT COUNT(*) FROM Tコンクリート_BODY"))));
}

TEST_F(A160Form, WholeRowsDeleteByTheirCountersNeverTheSpareRow)
{
    ASSERT_EQ(openPage(160, 1, 4), 0);
    for (long r = 1; r <= 3; ++r)
        enterCell(grid(), 5, r, QString::number(r));
    ASSERT_EQ(grid().MaxRows(), 4);
    grid().setFocus();
    // Column -1 selects whole rows, here 2 to 4. Row 4 is the spare row left by the three entries:
    // it is inside the selection and must survive.
    grid().SetSelection(-1, 2, -1, 4);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    // The remaining rows keep their counters, 1 and 4, and are not numbered anew. Grid row 2
    // therefore now stands for counter 4.
    EXPECT_EQ(rows("SELECT カウンタ FROM Tコンクリート_BODY ORDER BY カウンタ"), "1,4");
    EXPECT_EQ(grid().MaxRows(), 2);
}

TEST_F(A160Form, AMissingHeadRowIsNotOpened)
{
    exec("DELETE FROM Tコンクリート_HEAD");
    EXPECT_EQ(openPage(160, 1, 4), 1);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_NE(prompter.questions().back().text.find("HEADデータ取得に失敗しました"), std::string::npos);
    form.reset();
}

// Creates the sheet through its data module, then writes the head limits straight into the table,
// so each test has only to supply pours and change what it is about.
class A160Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) VALUES (160, 1, 1, 1, 16, 4, 1)");
        ASSERT_EQ(modA160::gfCreateSheet(160, 1, 4), 0);
        exec("UPDATE Tコンクリート_HEAD SET 測定者 = 'O''Hara', 強度基準値上限 = 24, "
             "スランプ基準値上限 = 10.5, スランプ基準値下限 = 5.5, スランプ備考 = '8±2.5', "
             "空気基準値上限 = 6, 空気基準値下限 = 3, 塩化物基準値上限 = 0.3, 粗骨材最大寸法 = 20, "
             "W_C = 55");
    }
    // Pours 1..n filled (the form's spare row follows them, empty).
    void pours(long n)
    {
        // Emptying the table first lets a test call this after any earlier content. The inserts in
        // the loop name no columns and depend on the table's column order; a column added or moved
        // breaks them.
        exec("DELETE FROM Tコンクリート_BODY");
        for (long c = 1; c <= n; ++c)
            exec("INSERT INTO Tコンクリート_BODY VALUES (160, 1, " + std::to_string(c) +
                 ", '2004/04/05', 12.25, 8, 4.5, 0.05, " + (c == 1 ? "24.0" : "25") +
                 ", 18)");
        exec("INSERT INTO Tコンクリート_BODY (管理番号, ページ番号, カウンタ) VALUES (160, 1, " +
             std::to_string(n + 1) + ")");
    }
    // A control that does not exist gives an empty text, the same as an empty field, so compare
    // only with texts that are not empty.
    QString field(rptA160& r, const QString& name)
    {
        auto* f = r.control<report::Field>(name);
        return f ? report::formatValue(f->DataValue, f->OutputFormat) : QString();
    }
};

TEST_F(A160Report, PagesHoldTwentyTwoPoursAndTheSpareRowPrintsNothing)
{
    // 22 pours are 23 stored rows with the spare one. Counting that row would start a second page,
    // which only the 23rd real pour may do.
    for (const auto& [n, pages] : {std::pair{1L, 1}, std::pair{22L, 1}, std::pair{23L, 2}}) {
        pours(n);
        rptA160 r;
        const QString file = writePdf(r, 160, 1, QStringLiteral("A160-%1").arg(n));
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(pdfPages(file), pages) << n << " pours";
    }
}

TEST_F(A160Report, TheGraphsStandWhereTheirScalesPutThem)
{
    pours(2);
    exec("UPDATE Tコンクリート_BODY SET 塩化物総量 = 0.03 WHERE カウンタ = 2");
    rptA160 r;
    const QString file = writePdf(r, 160, 1, QStringLiteral("A160"));
    ASSERT_FALSE(file.isEmpty());
    keepForReview(file, QStringLiteral("rptA160.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    // Marks 1 to 21 run from 14 to 34 in steps of 1, which puts the limit 24 in the middle of the
    // strength scale.
    EXPECT_EQ(field(r, QStringLiteral("f圧縮強度目盛1")), QStringLiteral("14"));
    EXPECT_EQ(field(r, QStringLiteral("f圧縮強度目盛21")), QStringLiteral("34"));
    EXPECT_EQ(field(r, QStringLiteral("fスランプ目盛1")), QStringLiteral("4"));
    EXPECT_EQ(field(r, QStringLiteral("f空気量目盛1")), QStringLiteral("2"));
    // The chloride scale runs from 0 to 0.4: the values 0.05 and 0.03 and
    // the limit 0.3 all stand on it.
    EXPECT_EQ(field(r, QStringLiteral("f塩化物総量目盛1")), QStringLiteral("0"));
    EXPECT_EQ(field(r, QStringLiteral("f塩化物総量目盛2")), QStringLiteral("0.1"));
    EXPECT_EQ(field(r, QStringLiteral("f塩化物総量目盛5")), QStringLiteral("0.4"));
    const auto& ops = r.pages().at(0).ops;
    // The 24.0 of row 1: its dot's box (3122, 3166), its text over it.
    bool dot = false, text = false, chlorideLimit = false, strengthLimit = false;
    // The drawing is searched for exact page positions. Row 1's 24.0 equals the strength limit, so
    // its 15-unit dot, with its middle at 3173.5, sits on the red line expected at 3173.
    for (const auto& op : ops) {
        if (const auto* e = std::get_if<report::RectOp>(&op); e && e->ellipse)
            dot = dot || e->rect == QRectF(3122, 3166, 15, 15);
        // The same "24.0" can also stand in the table of values; the x range around the dot
        // singles out the label in the graph.
        if (const auto* t = std::get_if<report::TextOp>(&op))
            text = text || (t->text == QStringLiteral("24.0") && t->origin.x() > 2930 &&
                            t->origin.x() < 3330 && t->origin.y() <= 3173);
        if (const auto* l = std::get_if<report::LineOp>(&op); l && l->pen.color == QColor(255, 0, 0)) {
            // Section positions become page positions by adding 1600, the top margin of 550 and
            // the page header of 1050.
            chlorideLimit = chlorideLimit || (l->from.y() == 7879 + 1600 && l->from.x() == 2835);
            strengthLimit = strengthLimit || l->from.y() == 3173;
        }
    }
    EXPECT_TRUE(dot);
    EXPECT_TRUE(text);
    EXPECT_TRUE(chlorideLimit) << "chloride 0.3 at section y 7879";
    // Both chloride values are dotted between the scale's lowest and highest
    // ticks (section y 8380 and 7712): 0.05 at 8296, 0.03 at 8330.
    int chlorideDots = 0;
    // The scale's 0.4 spans 8380 - 7712 = 668 twips, or 167 for each 0.1. 0.05 lies 83.5 above the
    // lowest tick and 0.03 about 50. The two are some 34 apart, so a tolerance of 10 cannot take
    // one for the other.
    for (const auto& op : ops)
        if (const auto* e = std::get_if<report::RectOp>(&op); e && e->ellipse) {
            const double y = e->rect.center().y() - 1600;
            chlorideDots += y > 7712 && y < 8380 && (std::abs(y - 8296) < 10 || std::abs(y - 8330) < 10);
        }
    EXPECT_EQ(chlorideDots, 2);
    EXPECT_TRUE(strengthLimit);
    const QString t = squeeze(pdfText(file));
    // The texts also check the formats: 12.25 prints as 12.3, chloride takes three decimals, and
    // the date drops its year.
    for (const char* s : {"コンクリート品質管理表", "O'Hara", "8±2.5", "4/5", "0.050", "12.3", "8.0",
                          "株式会社ソノハ建設"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // Page 1 as the PDF reader draws it matches the reviewed page.
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/A160_page1.png");
    const QImage page1 = pdfPage1(file);
    // With this variable set, the new page replaces the stored picture before it is read back, so
    // such a run compares the page with itself.
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN"))
        page1.save(golden);
    const QImage reviewed(golden);
    ASSERT_FALSE(reviewed.isNull()) << golden.toStdString();
    // Converting the loaded picture fixes its pixel format, which a PNG file may otherwise decide
    // differently.
    EXPECT_LT(reporttest::imageDifference(page1, reviewed.convertToFormat(QImage::Format_RGB32), 4), 6.0);
}

// The slump entry stands in a gap of its caption "… スランプ … ㎝": an
// ordinary one centred where the layout places it (page x: the left margin
// 1080, the box 13776 to 14570), one as long as users type ending before
// "㎝", shrunk there and said cut, never over it.
TEST_F(A160Report, TheSlumpEntryStaysInItsCaptionsGap)
{
    pours(1);
    const struct
    {
        const char* slump;
        bool ordinary;
    } cases[] = {{"8±2.5", true}, {"北山地区県道改良", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slump);
        const QString slump = QString::fromUtf8(c.slump);
        exec(std::string("UPDATE Tコンクリート_HEAD SET スランプ備考 = '") + c.slump + "'");
        rptA160 r;
        const QString file = writePdf(r, 160, 1, QStringLiteral("A160-head"));
        ASSERT_FALSE(file.isEmpty());
        if (!c.ordinary)
            keepForReview(file, QStringLiteral("rptA160-longslump.pdf"));
        // The head's texts: above the detail (page y 550 + 1050).
        const report::TextOp *entry = nullptr, *caption = nullptr;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && t->origin.y() < 1600) {
                // A shortened entry is still the beginning of the full text, so a prefix match
                // finds both cases. Single characters are left out, as a lone "8" elsewhere in the
                // head would match too.
                if (t->text.size() > 1 && slump.startsWith(t->text))
                    entry = t;
                else if (t->text.startsWith(QStringLiteral("設計基準強度")))
                    caption = t;
            }
        ASSERT_TRUE(entry && caption);
        if (c.ordinary) {
            EXPECT_EQ(entry->text, slump);
            // The box is 14570 - 13776 = 794 wide, so the middle of the text should lie at 15253,
            // give or take one.
            EXPECT_NEAR(entry->origin.x() + entry->width / 2, 1080 + 13776 + 794 / 2.0, 1);
        }
        // The caption is one text with gaps in it. Its last inked piece is the unit, and the
        // entry's ink must end to the left of it.
        const QRectF unit = report::textInkPieces(*caption).back(); // "㎝"
        EXPECT_LT(report::textInk(*entry).right(), unit.left());
        // The page check may report one thing only: that the long entry was cut. Any other
        // finding, or a cut in the ordinary case, fails the test.
        for (const auto& f : report::checkPages(r.pages()))
            if (!(f.what == QStringLiteral("is cut to fit its box") && f.text == slump && !c.ordinary))
                ADD_FAILURE() << f.text.toStdString() << " " << f.what.toStdString() << " "
                              << f.other.toStdString();
    }
}

// A lower slump (air) limit without its upper one switches that graph off
// instead of failing the report.
TEST_F(A160Report, OneLimitAloneTurnsItsGraphOff)
{
    pours(3);
    // Only the upper limits become Null; the lower ones, 5.5 and 3, remain from SetUp.
    exec("UPDATE Tコンクリート_HEAD SET スランプ基準値上限 = NULL, 空気基準値上限 = NULL");
    rptA160 r;
    // Starting at -1 makes sure that the 0 expected below was set by the run.
    long status = -1;
    ASSERT_FALSE(writePdf(r, 160, 1, QStringLiteral("A160"), &status).isEmpty());
    EXPECT_EQ(status, 0);
    long redLines = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* l = std::get_if<report::LineOp>(&op); l && l->pen.color == QColor(255, 0, 0))
            ++redLines;
    EXPECT_EQ(redLines, 2) << "only the strength and chloride limits";
    // Only the graph is switched off; the slump values themselves still print.
    EXPECT_EQ(field(r, QStringLiteral("fスランプ1")), QStringLiteral("8.0"));
}

TEST_F(A160Report, NoHeadRowOutputsNothing)
{
    exec("DELETE FROM Tコンクリート_HEAD");
    rptA160 r;
    // The status starts at the success value, so the 1 must come from the report, along with the
    // empty file name.
    long status = 0;
    EXPECT_TRUE(writePdf(r, 160, 1, QStringLiteral("A160"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
