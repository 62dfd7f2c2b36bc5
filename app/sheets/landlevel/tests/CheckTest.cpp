// Tolerances and judgement of the land-levelling (A090) and upland-field
// levelling (A350) sheets, and the rows they write into their charts.

#include "chart/Chart.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/landlevel/A090/modA090Check.h"
#include "sheets/landlevel/A350/modA350Check.h"

using namespace sheettest;

namespace {

// Sets the two limits alone; the record's other members keep their defaults.
KijuntiRecord limits(double upper, double lower)
{
    KijuntiRecord r;
    r.上限 = upper;
    r.下限 = lower;
    return r;
}

// A larger reading means lower ground, so the deviation is average minus reading, in metres,
// against limits in millimetres. 1.250 - 1.300 is -50 mm and just passes; 1.3001 gives -50.1 mm
// and fails.
TEST(A090Check, LevelnessAndLeveeJudgementAtTheBoundaries)
{
    const KijuntiRecord kinpeido = limits(50, -50);
    struct Case
    {
        const char* name;
        double average, reading;
        bool pass;
    } kin[] = {
        {"50 mm below the mean", 1.250, 1.300, true}, {"50.1 mm below", 1.250, 1.3001, false},
        {"50 mm above", 1.250, 1.200, true},          {"70 mm above", 1.250, 1.180, false},
        {"70 mm below", 1.250, 1.320, false},         {"on the mean", 1.250, 1.250, true},
    };
    for (const auto& c : kin)
        EXPECT_EQ(modA090Check::gfCheckKinpeidoA090(c.average, c.reading, kinpeido), c.pass)
            << c.name;
    // The levee value counts ten times against its limits: -0.5 becomes -5 and meets the lower
    // limit, -0.6 becomes -6 and fails. The limits themselves pass, and an upper limit of 0
    // already rejects 0.1. The upper limit of 100000000 is far out of reach here, leaving the
    // lower one to decide.
    struct Levee
    {
        double value, upper, lower;
        bool pass;
    } levee[] = {
        {-0.5, 0, -5, true}, {-0.6, 0, -5, false},         {0.0, 0, -5, true},
        {0.1, 0, -5, false}, {-5.0, 100000000, -50, true}, {-5.01, 100000000, -50, false},
    };
    for (const auto& c : levee)
        EXPECT_EQ(modA090Check::gfCheckKeihanA090(c.value, c.upper, c.lower), c.pass) << c.value;
}

TEST(A090Check, ChartRowsHoldTheHeightAboveTheMeanAndTheLimitsInCm)
{
    chart::Chart ch;
    ch.setRowCount(9);
    const KijuntiRecord r = limits(50, -50);
    // Column 1 takes (mean - reading) * 100, so 1.250 - 1.230 gives 2.0; columns 2 and 3 take the
    // limits divided by ten, 50 becoming 5.0. The flag before the row number asks for the limits.
    modA090Check::gfSetChartDiffA090(ch, r, vb::Variant(1.250), vb::Variant(1.230), true, 5);
    modA090Check::gfSetChartDiffA090(ch, r, vb::Variant(1.250), vb::Variant(1.280), false, 6);
    modA090Check::gfSetChartDiffA090(ch, r, vb::Variant(1.250), vb::Variant(), true, 7);
    modA090Check::gfSetChartDiffA090(ch, r, vb::Variant(1.250), vb::Variant(1.250), false, 8);
    EXPECT_NEAR(*ch.value(5, 1), 2.0, 1e-9);
    EXPECT_EQ(ch.value(5, 2), 5.0);
    EXPECT_EQ(ch.value(5, 3), -5.0);
    EXPECT_NEAR(*ch.value(6, 1), -3.0, 1e-9);
    EXPECT_FALSE(ch.value(6, 2)); // no limits asked
    EXPECT_FALSE(ch.value(7, 1)); // no reading: no point, the limits still drawn
    EXPECT_EQ(ch.value(7, 2), 5.0);
    // A reading equal to the mean is a real point at 0, unlike the missing reading in row 7.
    EXPECT_EQ(ch.value(8, 1), 0.0);
}

class A090Kijunti : public SheetData
{
};

// Seeded: 均平度 ±50 ㎜ and the levee items; without "ａ" loading stops there
// and leaves the later records unread.
TEST_F(A090Kijunti, ReadsTheFourItemsAndStopsAtAMissingOne)
{
    treeRow(30, 9);
    // The four items go into elements 1 to 4, hence five elements.
    KijuntiRecord records[5];
    ASSERT_EQ(modA090Check::gfGetKijyunA090(records, {30, 1, 0}), 0);
    EXPECT_EQ(records[1].上限, 50);
    EXPECT_EQ(records[1].下限, -50);
    EXPECT_EQ(records[2].下限, -50);
    EXPECT_EQ(records[4].単位名称, "㎜");

    // "ａ" is the second item: after its removal the first is still found, the second and third are
    // not, and the status is 1 without a message to the user.
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 9 AND 項目 = 'ａ'");
    KijuntiRecord fresh[5];
    EXPECT_EQ(modA090Check::gfGetKijyunA090(fresh, {30, 1, 0}), 1);
    EXPECT_TRUE(fresh[1].Found);
    EXPECT_FALSE(fresh[2].Found);
    EXPECT_FALSE(fresh[3].Found);
    EXPECT_TRUE(messages.empty());
}

TEST(A350Check, FixedTolerancesJudgeBothLimitsOrTheLowerOne)
{
    // These tolerances need no database, so the test runs without the sheet fixture. They fill
    // elements 1 to 3 and leave 0 unfound.
    KijuntiRecord r[4];
    ASSERT_EQ(modA350Check::gfGetKijyunA350(r), 0);
    EXPECT_EQ(r[1].項目, "表土面");
    EXPECT_EQ(r[2].Kind, 2);
    EXPECT_EQ(r[3].単位名称, "m");
    EXPECT_FALSE(r[0].Found);
    // The comparison leaves a little room at the limit of 0.05: an excess of 0.0000001 passes, one
    // of 0.0000002 does not. Where a value is too high, as 0.3 against item 3, the two judgements
    // part: the one with both limits fails it, the one with the lower limit passes it.
    struct Case
    {
        double value;
        int index;
        bool both;  // gfCheckKikakuA350
        bool lower; // gfCheckKikakuKagenA350
    } cases[] = {
        {0.05, 1, true, true},
        {-0.05, 1, true, true},
        {0.0500001, 1, true, true},
        {0.0500002, 1, false, true},
        {-0.0500002, 1, false, false},
        {-0.05, 2, true, true},
        // A thicker layer passes the lower-limit judgement whatever 上限 says.
        {-0.0500002, 2, false, false},
        {0.3, 3, false, true},
        {0.03, 1, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modA350Check::gfCheckKikakuA350(c.value, r, c.index), c.both)
            << c.value << " #" << c.index;
        EXPECT_EQ(modA350Check::gfCheckKikakuKagenA350(c.value, r, c.index), c.lower)
            << c.value << " #" << c.index;
    }
}

TEST(A350Check, ChartRowsCarryTheValueItsLabelAndTheBand)
{
    chart::Chart ch;
    ch.setRowCount(9);
    KijuntiRecord r[4];
    modA350Check::gfGetKijyunA350(r);
    // Three kinds of value are charted with the same limits: a number, an empty text and a Null.
    modA350Check::gfSetChartA350(ch, r[1], vb::Variant(0.03), 2);
    modA350Check::gfSetChartA350(ch, r[1], vb::Variant(std::string("")), 3);
    modA350Check::gfSetChartA350(ch, r[1], vb::Variant::null(), 4);
    EXPECT_EQ(ch.value(2, 1), 0.03);
    EXPECT_EQ(ch.value(2, 2), 0.05);
    // The upper limit goes to column 2 and the lower to column 4; column 3 stays empty between
    // them.
    EXPECT_FALSE(ch.value(2, 3));
    EXPECT_EQ(ch.value(2, 4), -0.05);
    // An empty text gives no point, rather than one at 0. In the Null row the upper limit is
    // missing as well.
    EXPECT_FALSE(ch.value(3, 1));
    EXPECT_FALSE(ch.value(4, 2));
    EXPECT_EQ(ch.pointLabel(2, 1), "0.03");
    EXPECT_TRUE(ch.series(1).marker.Visible);
}

} // namespace
