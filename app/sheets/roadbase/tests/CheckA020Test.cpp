// Tolerances, judgement and arithmetic of A020.

#include "sheets/family/testing/SheetFixture.h"
#include "chart/Chart.h"
#include "sheets/roadbase/A020/modA020Check.h"

using namespace sheettest;

namespace {

// The planned height is base + width × slope / 100, rounded to three decimals: 10.0 + 3.0 × −2.0 /
// 100 = 9.94. The two half rows have zero width and a base that binary holds exactly, so they test
// the rounding alone: 10.0625 goes up to 10.063 and −0.0625 goes up to −0.062, not down to −0.063.
TEST(A020Arithmetic, PlannedHeightRoundsToMillimetresHalvesUp)
{
    struct Row
    {
        const char* name;
        double base, width, slope, expected;
    };
    const Row rows[] = {
        {"example_station", 10.0, 3.0, -2.0, 9.94},
        {"zero_width", 10.0, 0.0, -2.0, 10.0},
        {"half_up", 10.0625, 0.0, 0.0, 10.063},
        {"negative_half_toward_up", -0.0625, 0.0, 0.0, -0.062},
        {"rising_slope", 5.0, 2.5, 3.0, 5.075},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(modA020Check::gfCalcSekkeiDaka(r.base, r.width, r.slope), r.expected)
            << r.name;
}

// Unlike the planned height, a half here moves away from zero, so swapping the two heights changes
// only the sign of the result.
TEST(A020Arithmetic, DifferenceRoundsToMillimetresHalvesAwayFromZero)
{
    struct Row
    {
        const char* name;
        double a, b, expected;
    };
    const Row rows[] = {
        {"positive", 10.1234, 10.0, 0.123},
        {"negative", 10.0, 10.1234, -0.123},
        {"exact", 9.95, 9.94, 0.01},
        {"zero", 9.94, 9.94, 0.0},
        // Binary noise of the subtraction must not push a half down.
        {"half_away_up", 10.0005, 10.0, 0.001},
        {"half_away_down", 10.0, 10.0005, -0.001},
        // A difference without decimals reads back from the pattern's text.
        {"whole_metre", 11.0, 10.0, 1.0},
        {"whole_metre_below", 10.0, 12.0, -2.0},
        {"four_digits", 1234.5, 1000.0, 234.5},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(modA020Check::gfRoundDiff(r.a, r.b), r.expected) << r.name;
}

// The value comes in metres while the limits are in centimetres: with ±5, 0.05 m is exactly 5 and
// passes, 0.0501 m is 5.01 and fails.
TEST(A020Arithmetic, JudgementInCentimetresKeepsTheLimitsInside)
{
    KijuntiRecord rec;
    rec.上限 = 5;
    rec.下限 = -5;
    struct Row
    {
        const char* name;
        double metres;
        bool ok;
    };
    const Row rows[] = {
        {"on_upper", 0.05, true},      {"over_upper", 0.0501, false}, {"on_lower", -0.05, true},
        {"under_lower", -0.06, false}, {"zero", 0.0, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(modA020Check::gfCheckKikakuCm(r.metres, rec), r.ok) << r.name;
}

TEST(A020Arithmetic, ChartRowHoldsTheDifferenceInCentimetresAndTheLimits)
{
    chart::Chart ch;
    ch.setColumnCount(4);
    ch.setRowCount(20);
    KijuntiRecord rec;
    rec.上限 = 5;
    rec.下限 = -5;
    // The difference of 0.025 m goes into column 1 as 2.5; columns 2 to 4 take the upper limit,
    // zero and the lower limit.
    modA020Check::gfSetChartDiff(ch, rec, vb::Variant(0.025), 3);
    EXPECT_DOUBLE_EQ(ch.value(3, 1).value(), 2.5);
    EXPECT_DOUBLE_EQ(ch.value(3, 2).value(), 5.0);
    EXPECT_DOUBLE_EQ(ch.value(3, 3).value(), 0.0);
    EXPECT_DOUBLE_EQ(ch.value(3, 4).value(), -5.0);
    const auto before = ch.value(4, 1);
    // None of these four values is a number, so the call must leave before it selects a row; Row()
    // still reports the 3 set by the call above.
    for (const vb::Variant& v :
         {vb::Variant(), vb::Variant::null(), vb::Variant(""), vb::Variant("abc")}) {
        modA020Check::gfSetChartDiff(ch, rec, v, 4);
        EXPECT_EQ(ch.value(4, 1), before);
        EXPECT_EQ(ch.Row(), 3) << "not even the row is selected";
    }
}

// The seeded reference values serve every department; a department or sheet
// without them gives status 1 and no message.
class A020Tolerances : public SheetData
{
};

TEST_F(A020Tolerances, SeededLimitsServeEveryDepartment)
{
    for (int dept = 1; dept <= 4; ++dept) {
        SCOPED_TRACE(dept);
        // The key passed below holds no department; the tree row ties each 管理番号, 101 to 104, to
        // its own one.
        treeRow(100 + dept, 2, 1, dept);
        // The three items sit at indexes 1 to 3, so the array needs four elements.
        KijuntiRecord recs[4];
        ASSERT_EQ(modA020Check::gfGetKijyunA020(recs, SheetKey{100 + dept, 1, 0}), 0);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(recs[i].Found);
            EXPECT_DOUBLE_EQ(recs[i].上限, 5.0);
            EXPECT_DOUBLE_EQ(recs[i].下限, -5.0);
            EXPECT_EQ(recs[i].単位名称, "㎝");
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(A020Tolerances, MissingItemStopsTheLoadWithStatusOne)
{
    treeRow(200, 2);
    // Takes away the second of the three items. The third is still in the table, so finding it not
    // loaded shows that the load stopped early and did not merely skip a gap.
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 2 AND 項目 = '縦断'");
    KijuntiRecord recs[4];
    EXPECT_EQ(modA020Check::gfGetKijyunA020(recs, SheetKey{200, 1, 0}), 1);
    EXPECT_TRUE(recs[1].Found);
    EXPECT_FALSE(recs[2].Found);
    EXPECT_FALSE(recs[3].Found) << "loading stops at the first missing item";
    EXPECT_TRUE(messages.empty());
}

} // namespace
