// Tolerances, thickness judgement and chart rows of A030.

#include "sheets/family/testing/SheetFixture.h"
#include "chart/Chart.h"
#include "forms/TestApplication.h"
#include "sheets/roadbase/A030/modA030Check.h"

using namespace sheettest;

namespace {

// Only a course that is too thin fails. The lower limit is negative and is added to the design
// thickness: 15 − 1.5 = 13.5 passes, 13.4999 does not.
TEST(A030Judgement, DesignPlusLowerLimitIsTheSmallestPassingThickness)
{
    KijuntiRecord rec;
    rec.下限 = -1.5;
    rec.上限 = 0.1; // never consulted
    struct Row
    {
        const char* name;
        double design, measured;
        bool passed;
    };
    const Row rows[] = {
        {"at_the_limit", 15, 13.5, true},
        {"just_below", 15, 13.4999, false},
        {"example_red", 15, 13.4, false},
        {"far_above_upper_is_fine", 15, 40, true},
        // 15.1 − 1.5 carries binary noise above 13.6; the slack keeps it inside.
        {"noise_at_the_limit", 15.1, 13.6, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(modA030Check::gfCheckKikakuA030(r.design, r.measured, rec), r.passed) << r.name;
}

TEST(A030Judgement, ChartRowHoldsMeasuredDesignAndLimit)
{
    forms::testApplication();
    chart::Chart ch;
    ch.setRowCount(20);
    KijuntiRecord rec;
    rec.下限 = -1.5;
    // 13.4 lies below the limit of 13.5, yet the status is 0: this call fills the row and does not
    // judge it.
    EXPECT_EQ(modA030Check::gfSetChartA030(ch, rec, 15.0, 13.4, 7), 0);
    EXPECT_DOUBLE_EQ(ch.value(7, 1).value(), 13.4);
    EXPECT_DOUBLE_EQ(ch.value(7, 2).value(), 15.0);
    EXPECT_DOUBLE_EQ(ch.value(7, 3).value(), 13.5);
    // Row 6 was not written, so it must hold no value.
    EXPECT_FALSE(ch.value(6, 1));
}

// Starts each test with a tree row for 管理番号 30 and no A030 limits, so an item is missing exactly
// when the test has not inserted it. The records main and means live as long as the test and keep
// what an earlier load put there.
class A030Limits : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow(30, 3);
        // Only the fixture's rows: the seeded ones are taken away.
        exec("DELETE FROM MT基準値 WHERE 様式番号 = 3");
    }
    // Leaves 上限 out of the column list, as the judgement uses only the lower limit. Unit number 2
    // reads back as ㎝.
    void limit(const std::string& item, double lower, long size = 1)
    {
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, "
             "開始日付) VALUES (1, 3, '" +
             item + "', " + std::to_string(lower) + ", 2, " + std::to_string(size) +
             ", '2004/04/01')");
    }
    // The full set of one layer: the main limit under the layer's own name, then the items with
    // suffix 3, 6 and 10, which load into means[1], means[2] and means[3].
    void allOf(const std::string& layer, long size = 1)
    {
        limit(layer, -4.5, size);
        limit(layer + "3", -1.3, size);
        limit(layer + "6", -1.4, size);
        limit(layer + "10", -1.5, size);
    }
    long load(long layer, long size = 1)
    {
        return modA030Check::gfGetKijyunA030(main, means, SheetKey{30, 1, layer}, layer, size);
    }
    KijuntiRecord main;
    KijuntiRecord means[4];
};

TEST_F(A030Limits, EachLayerReadsItsItemsAndTheScale)
{
    allOf("置換舗装");
    allOf("下層舗装");
    allOf("上層舗装", 2);
    // A second row for an item and scale that allOf has already filled; the load of layer 3 at
    // scale 2 must still succeed.
    limit("上層舗装", -2.5, 2);
    EXPECT_EQ(load(2), 0);
    EXPECT_DOUBLE_EQ(main.下限, -4.5);
    EXPECT_DOUBLE_EQ(means[1].下限, -1.3);
    EXPECT_DOUBLE_EQ(means[3].下限, -1.5);
    EXPECT_EQ(means[3].単位名称, "㎝");
    EXPECT_EQ(load(3, 1), 1) << "the upper course has rows only for small works";
    EXPECT_EQ(load(3, 2), 0);
}

TEST_F(A030Limits, MissingMeanIsPassedOverOnlyForTheReplacementCourse)
{
    // Both courses get the same gap, with only the suffix 6 missing, so the different outcomes
    // below come from the layer alone.
    for (const char* item : {"置換舗装", "置換舗装3", "置換舗装10", "下層舗装", "下層舗装3",
                             "下層舗装10"})
        limit(item, -1);
    EXPECT_EQ(load(1), 0);
    EXPECT_TRUE(main.Found);
    EXPECT_TRUE(means[1].Found);
    EXPECT_FALSE(means[2].Found);
    EXPECT_TRUE(means[3].Found);

    // The first load left means[3].Found true. Without fresh records the last check would see that
    // old value and not the work of the second load.
    KijuntiRecord fresh[4];
    std::copy(std::begin(fresh), std::end(fresh), std::begin(means));
    EXPECT_EQ(load(2), 1);
    EXPECT_TRUE(means[1].Found);
    EXPECT_FALSE(means[3].Found) << "loading stops at the missing 6";
}

TEST_F(A030Limits, OtherLayersLoadNothing)
{
    allOf("下層舗装");
    for (long layer : {0L, 4L}) {
        // 7 is a marker that no inserted row holds; finding it after the call shows that main was
        // not written.
        main.下限 = 7;
        EXPECT_EQ(load(layer), 0);
        EXPECT_DOUBLE_EQ(main.下限, 7);
        EXPECT_FALSE(means[1].Found);
    }
}

TEST_F(A030Limits, SeededLimitsCoverEveryLayerScaleAndDepartment)
{
    // The seed again, as the build wrote it.
    exec("ATTACH DATABASE '" + (fs::path(VELKAN_DATA_FILES) / "出来ﾃﾞｰﾀ6.mdb")
                                   .string() +
         "' AS built");
    // SetUp removed these rows, so they are copied back from the attached data file. SELECT *
    // matches columns by position, so both tables need the same column order.
    exec("INSERT INTO MT基準値 SELECT * FROM built.MT基準値 WHERE 様式番号 = 3");
    exec("DETACH DATABASE built");
    for (long layer = 1; layer <= 3; ++layer)
        for (long size = 1; size <= 2; ++size) {
            EXPECT_EQ(load(layer, size), 0) << layer << "/" << size;
            EXPECT_LT(main.下限, 0);
            EXPECT_EQ(main.単位名称, "㎝");
        }
    // The loads above all go through the one tree row, so the other departments are covered only
    // by this count of distinct 発注先区分.
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT 発注先区分) FROM MT基準値 WHERE 様式番号 = 3"), "4");
}

} // namespace
