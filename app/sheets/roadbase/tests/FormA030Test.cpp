// The A030 entry form driven as a user drives it, offscreen: thickness
// judgement and chart, the densities it computes, the head values it writes
// and the scale options that fall back when their limits are missing.

#include "core/Mod_CommonForms.h"
#include "grid/SpreadModel.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/family/testing/GridClicks.h"
#include "chart/Chart.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"
#include "sheets/roadbase/A030/frmA030.h"
#include "sheets/roadbase/A030/modA030.h"

#include <QLabel>
#include <QRadioButton>

#include <map>

using namespace sheettest;

namespace {

class A030Form : public FormData<frmA030>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
        treeRow(80, 3, 1);
        ASSERT_EQ(modA030::gfCreateSheet(80, 1, 2), 0);
        // The examples' limit: −1.5 cm under the design, newer than the seed.
        setLimit("下層舗装", -1.5, 1);
    }
    void setLimit(const std::string& item, double lower, long size)
    {
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, "
             "開始日付) VALUES (1, 3, '" +
             item + "', " + std::to_string(lower) + ", 2, " + std::to_string(size) +
             ", '2020/04/01')");
    }
    long open() { return openPage(80, 1, 2); }
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    chart::Chart& chart()
    {
        return *form->findChild<chart::Chart*>(QStringLiteral("chSekkeiatsu"));
    }
    input::NumberBox& plan() { return *form->findChild<input::NumberBox*>(QStringLiteral("txtPlan")); }
    QRadioButton& option(const char* name, int i)
    {
        return *form->findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    }
    void typePlan(const QString& text)
    {
        plan().setFocus();
        plan().selectAll();
        pressOn(&plan(), Qt::Key_Delete);
        typeKeys(&plan(), text);
        grid(0).setFocus();
        QApplication::processEvents();
    }
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
    std::string density(const std::string& column, int counter)
    {
        return rows("SELECT " + column +
                    " FROM T路盤工_舗装_BODY3 WHERE 管理番号 = 80 AND ページ番号 = 1 AND カウンタ = " +
                    std::to_string(counter));
    }
    std::string head() { return rows("SELECT 設計厚, 工事規模, ブルーフローリング FROM T路盤工_舗装_HEAD"); }
    void TearDown() override
    {
        FormData::TearDown();
        Mod_Common::setStatusPanels(nullptr);
    }
    std::map<int, std::string> panel;
};

TEST_F(A030Form, ExampleThicknessesAreJudgedAndChartedAgainstTheDesign)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(),
              QStringLiteral("（下　層）"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("路 盤 工 出 来 形 管 理 表"));
    typePlan(QStringLiteral("15.0"));
    enterCell(grid(0), 1, 4, QStringLiteral("13.5"));
    enterCell(grid(0), 2, 4, QStringLiteral("13.4"));
    EXPECT_EQ(fore(0, 1, 4), 0);
    EXPECT_EQ(fore(0, 2, 4), 255);
    EXPECT_DOUBLE_EQ(chart().value(2, 1).value(), 13.4);
    EXPECT_DOUBLE_EQ(chart().value(2, 2).value(), 15.0);
    EXPECT_DOUBLE_EQ(chart().value(2, 3).value(), 13.5);
    EXPECT_FALSE(chart().value(3, 1)) << "an empty thickness adds no point";
    // The chart's scale follows the thicknesses, not the difference charts' −10..10.
    const auto [lo, hi] = chart().valueScale();
    EXPECT_LE(lo, 13.4);
    EXPECT_GE(hi, 15.0);
    EXPECT_GT(lo, 0);
    EXPECT_EQ(rows("SELECT 実測厚 FROM T路盤工_舗装_BODY1 WHERE カウンタ = 2"), "13.4");
    // The means' limits stand beside their captions.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblBase3610_3"))->text(),
              QStringLiteral("-1.5"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTani3610_3"))->text(),
              QString::fromUtf8("㎝"));
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA030.png"));

    form->Form_Unload();
    form.reset();
    ASSERT_EQ(open(), 0);
    EXPECT_DOUBLE_EQ(vb::CDbl(plan().Value()), 15.0);
    EXPECT_EQ(grid(0).cellText(2, 4), QStringLiteral("13.4"));
    EXPECT_EQ(fore(0, 2, 4), 255) << "opening judges again";
    EXPECT_TRUE(prompter.questions().empty());
}

// Where the cursor is tells the status bar and the input method: the
// thickness row shows the individual limit (a lower limit only), every other
// cell clears the bar; only the stock yard's name is typed with the input
// method on. Each cell is reached by a click, as a user reaches it, from the
// cell before it, in another grid or the same one.
TEST_F(A030Form, TheCellUnderTheCursorSetsTheStatusBarAndTheInputMethod)
{
    ASSERT_EQ(open(), 0);
    const struct
    {
        int grid;
        long col, row;
        const char* unit;
        const char* lower;
        bool inputMethod;
    } cases[] = {
        {0, 3, 4, "単位：㎝", "下限 = -1.5", false}, {1, 2, 2, "", "", true},
        {1, 2, 3, "", "", false},                   {1, 3, 2, "", "", true},
        {0, 5, 4, "単位：㎝", "下限 = -1.5", false}, {0, 5, 1, "", "", false},
        {2, 2, 3, "", "", false},                   {1, 1, 2, "", "", true},
        {2, 6, 3, "", "", false},                   {0, 6, 4, "単位：㎝", "下限 = -1.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << ":" << c.col << "," << c.row);
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        clickCell(grid(c.grid), c.col, c.row);
        grid::Spread& g = grid(c.grid);
        ASSERT_TRUE(g.isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(g.ActiveCol(), c.col);
        EXPECT_EQ(g.ActiveRow(), c.row);
        EXPECT_EQ(panel[1], c.unit);
        EXPECT_EQ(panel[2], "");
        EXPECT_EQ(panel[3], c.lower);
        typeKeys(g, QStringLiteral("7"));
        ASSERT_TRUE(g.EditMode());
        EXPECT_EQ(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled), c.inputMethod);
        press(g, Qt::Key_Escape);
    }
}

TEST_F(A030Form, CompactionIsComputedWithoutBinaryNoise)
{
    ASSERT_EQ(open(), 0);
    enterCell(grid(1), 1, 5, QStringLiteral("2.150"));
    enterCell(grid(2), 2, 1, QStringLiteral("12"));
    enterCell(grid(2), 6, 1, QStringLiteral("2.064"));
    EXPECT_EQ(density("基準密度", 1), "2.15");
    EXPECT_EQ(density("締め固度", 1), "96");
    EXPECT_EQ(grid(2).cellText(7, 1), QStringLiteral("96"));
    // Shown: the reference in the digits of the dry density it is copied
    // from, the compaction with one decimal; the data keeps the numbers.
    enterCell(grid(2), 6, 1, QStringLiteral("2.1"));
    auto shown = [this](long col, long row) {
        grid::Spread& g = grid(2);
        return g.model()->data(g.model()->index(int(row - 1), int(col - 1)), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shown(5, 1), QStringLiteral("2.150"));
    EXPECT_EQ(shown(6, 1), QStringLiteral("2.100"));
    EXPECT_EQ(shown(7, 1), QStringLiteral("97.7"));
    EXPECT_EQ(density("締め固度", 1).substr(0, 7), "97.6744");
    // A row with only a station gets the reference and no compaction.
    enterCell(grid(2), 2, 2, QStringLiteral("13"));
    EXPECT_EQ(density("基準密度", 2), "2.15");
    EXPECT_EQ(density("締め固度", 2), "");
    EXPECT_EQ(density("基準密度", 3), "") << "an unused row gets no reference";
}

// Clearing the reference or a row's inputs leaves no stale compaction.
TEST_F(A030Form, ClearedInputsClearTheComputedDensities)
{
    ASSERT_EQ(open(), 0);
    enterCell(grid(1), 1, 5, QStringLiteral("2.150"));
    enterCell(grid(2), 6, 1, QStringLiteral("2.064"));
    enterCell(grid(2), 6, 2, QStringLiteral("2.100"));
    ASSERT_EQ(density("締め固度", 1), "96");

    // The row's only input deleted.
    grid(2).setFocus();
    grid(2).SetActiveCell(6, 2);
    press(grid(2), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(density("現場乾燥密度", 2), "");
    EXPECT_EQ(density("基準密度", 2), "");
    EXPECT_EQ(density("締め固度", 2), "");

    // Test 1's dry density deleted.
    grid(1).setFocus();
    grid(1).SetActiveCell(1, 5);
    press(grid(1), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(density("基準密度", 1), "");
    EXPECT_EQ(density("締め固度", 1), "");
    EXPECT_EQ(density("現場乾燥密度", 1), "2.064") << "what was typed stays";
}

// The head values are written as they change: a failing save at closing
// cannot lose them.
TEST_F(A030Form, HeadValuesAreWrittenAsTheyChange)
{
    ASSERT_EQ(open(), 0);
    setLimit("下層舗装", -1.5, 2);
    for (const char* mean : {"下層舗装3", "下層舗装6", "下層舗装10"})
        setLimit(mean, -1, 2);
    typePlan(QStringLiteral("15.5"));
    EXPECT_EQ(head(), "15.5|1|0");
    option("optKibo", 1).click();
    option("optBlue", 1).click();
    QApplication::processEvents();
    EXPECT_EQ(head(), "15.5|2|1");
    typePlan(QString());
    EXPECT_EQ(head(), "|2|1");
    // The table refuses every write from now on: closing reports it.
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                 "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON T路盤工_舗装_HEAD BEGIN SELECT "
                 "RAISE(ABORT, 'locked'); END",
                 nullptr, nullptr, nullptr);
    form->Form_Unload();
    form.reset();
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().title, "更新エラー");
    EXPECT_NE(prompter.questions().back().text.find("更新に失敗しました"), std::string::npos);
    EXPECT_EQ(head(), "|2|1");
}

TEST_F(A030Form, ScaleFallsBackWhenItsLimitsAreMissing)
{
    // 下層 with "下層舗装3" only for small works.
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 3 AND 項目 = '下層舗装3' AND 中小規模区分 = 1");
    exec("UPDATE T路盤工_舗装_HEAD SET 工事規模 = 2");
    setLimit("下層舗装", -2.0, 2);
    setLimit("下層舗装3", -0.7, 2);
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(option("optKibo", 1).isChecked());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblBase3610_1"))->text(),
              QStringLiteral("-0.7"));
    option("optKibo", 0).click();
    QApplication::processEvents();
    EXPECT_TRUE(option("optKibo", 1).isChecked()) << "back to the scale whose limits hold";
    EXPECT_FALSE(option("optKibo", 0).isChecked());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblBase3610_1"))->text(),
              QStringLiteral("-0.7"));
    EXPECT_EQ(rows("SELECT 工事規模 FROM T路盤工_舗装_HEAD"), "2");
}

// Without a limit nothing is judged: a limit that was never read would make
// every thickness under the design red.
TEST_F(A030Form, NoLimitJudgesNothing)
{
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 3");
    ASSERT_EQ(open(), 0);
    typePlan(QStringLiteral("15.0"));
    enterCell(grid(0), 1, 4, QStringLiteral("14.9"));
    EXPECT_EQ(fore(0, 1, 4), 0);
    EXPECT_FALSE(chart().value(1, 1));
    EXPECT_EQ(rows("SELECT 実測厚 FROM T路盤工_舗装_BODY1 WHERE カウンタ = 1"), "14.9")
        << "the value is still stored";
}

TEST_F(A030Form, OpeningWritesNothingAndFailuresKeepTheFormClosed)
{
    exec("UPDATE T路盤工_舗装_BODY3 SET 現場乾燥密度 = 2.0, 基準密度 = 1.0, 締め固度 = 5 "
         "WHERE カウンタ = 1");
    const std::string before = rows("SELECT * FROM T路盤工_舗装_BODY3") + "/" +
                               rows("SELECT * FROM T路盤工_舗装_HEAD");
    ASSERT_EQ(open(), 0);
    form->Form_Unload();
    form.reset();
    EXPECT_EQ(rows("SELECT * FROM T路盤工_舗装_BODY3") + "/" + rows("SELECT * FROM T路盤工_舗装_HEAD"),
              before);

    struct Row
    {
        const char* name;
        const char* sql;
        const char* message;
    };
    const Row cases[] = {
        {"no_head", "DELETE FROM T路盤工_舗装_HEAD", "HEADデータ取得に失敗しました"},
        {"no_tests", "DELETE FROM T路盤工_舗装_BODY2", "明細データ取得に失敗しました"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(modA030::gfDeleteSheet(80, 1, 2), 0);
        ASSERT_EQ(modA030::gfCreateSheet(80, 1, 2), 0);
        exec(c.sql);
        EXPECT_NE(open(), 0) << c.name;
        form.reset();
        ASSERT_FALSE(prompter.questions().empty()) << c.name;
        EXPECT_NE(prompter.questions().back().text.find(c.message), std::string::npos) << c.name;
        EXPECT_EQ(prompter.questions().back().title, "DBエラー") << c.name;
    }
}

// Names with apostrophes and statement text are stored as typed.
TEST_F(A030Form, QuotesInCellsRoundTrip)
{
    ASSERT_EQ(open(), 0);
    enterCell(grid(1), 1, 2, QStringLiteral("O'Hara 1);DROP"));
    EXPECT_EQ(rows("SELECT 土場名 FROM T路盤工_舗装_BODY2 WHERE カウンタ = 1"), "O'Hara 1);DROP");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

} // namespace
