// Records of the sewer pipe sheets and the judgement and chart rows of their
// differences (mm against limits in cm).

#include "sheets/family/testing/SheetFixture.h"
#include "ado/Connection.h"
#include "chart/Chart.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A250/modA250Check.h"

using namespace sheettest;

namespace {

// Checks the records of the pipe sheets without a form: the modA250 calls that create and delete
// sheets and pages, then the modA250Check rules that judge a difference and fill its chart row.
// The record tests run an operation and compare the rows left in the three tables, mostly through
// keys(); the two check tests work from tables of cases.
class A250Records : public SheetData
{
protected:
    // Condenses a sheet to its HEAD count, then its BODY1 and BODY2 rows by page. Two full pages
    // give "1/1:7,2:7/1:14,2:14"; a deleted sheet gives "0//", since a grouped count over no rows
    // returns no row.
    std::string keys(long sysId)
    {
        const std::string n = std::to_string(sysId);
        return rows("SELECT COUNT(*) FROM T管渠_HEAD WHERE 管理番号 = " + n) + "/" +
               rows("SELECT ページ番号 || ':' || COUNT(*) FROM T管渠_BODY1 WHERE 管理番号 = " + n +
                    " GROUP BY ページ番号") +
               "/" +
               rows("SELECT ページ番号 || ':' || COUNT(*) FROM T管渠_BODY2 WHERE 管理番号 = " + n +
                    " GROUP BY ページ番号");
    }
};

TEST_F(A250Records, NewSheetHoldsTemplatesAndEmptyRows)
{
    ASSERT_EQ(modA250::gfCreateSheet(70, 1, 0), 0);
    const SheetKey key{70, 1, 0};
    EXPECT_EQ(rows(modA250::gfGetSqlHead(key)),
              "70|||||仮ＢＭ（№    ～№    ）    .   ｍ|仮ＢＭ（№    ～№    ）    .   ｍ||||");
    // Numbers and limits start as NULL but the job name as an empty string, so the two are told
    // apart in SQL.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T管渠_HEAD WHERE 管理番号 = 70 AND 内径 IS NULL AND "
                   "地盤上限 IS NULL AND 管底下限 IS NULL AND 工事名 = ''"),
              "1");
    EXPECT_EQ(rows("SELECT group_concat(カウンタ) FROM T管渠_BODY1 WHERE 管理番号 = 70 AND "
                   "人孔番号 = '' AND 地盤_差 IS NULL"),
              "1,2,3,4,5,6,7");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T管渠_BODY2 WHERE 管理番号 = 70 AND 管底_差 IS NULL"),
              "14");
    // The grids bind to field positions: the values of BODY2 come first.
    EXPECT_EQ(modA250::gfGetSqlBody2(key).rfind("SELECT 管底_設計高,管底_実測高,管底_差,管理番号", 0),
              0u);
    // rfind with start position 0 matches at the very beginning or not at all, so 0 means the
    // statement starts with these columns. Here the keys lead, unlike in BODY2.
    EXPECT_EQ(modA250::gfGetSqlBody1(key).rfind(
                  "SELECT 管理番号,ページ番号,カウンタ,人孔番号,人孔_設計長,人孔_実測長,人孔_差,"
                  "地盤_設計高,地盤_実測高,地盤_差 FROM T管渠_BODY1",
                  0),
              0u);
}

TEST_F(A250Records, PagesComeAndGoWithoutTheirNeighbours)
{
    ASSERT_EQ(modA250::gfCreateSheet(71, 1, 0), 0);
    ASSERT_EQ(modA250::gfAddPage(71, 2, 0), 0);
    EXPECT_EQ(keys(71), "1/1:7,2:7/1:14,2:14");
    // Page 2 keeps its number when page 1 goes; nothing is renumbered.
    ASSERT_EQ(modA250::gfDeletePage(71, 1, 0), 0);
    EXPECT_EQ(keys(71), "1/2:7/2:14");
    ASSERT_EQ(modA250::gfDeleteSheet(71, 2, 0), 0);
    EXPECT_EQ(keys(71), "0//");
}

// Every statement of every operation failing in turn leaves nothing behind
// and no transaction open.
TEST_F(A250Records, AFailingStatementLeavesNothing)
{
    ASSERT_EQ(modA250::gfCreateSheet(72, 1, 0), 0);
    const std::string before72 = keys(72);
    struct Op
    {
        const char* name;
        std::function<long()> run;
        std::function<void()> undo;
        long sysId;
    };
    const Op ops[] = {
        {"create", [] { return modA250::gfCreateSheet(73, 1, 0); },
         [] { modA250::gfDeleteSheet(73, 1, 0); }, 73},
        {"addPage", [] { return modA250::gfAddPage(72, 2, 0); },
         [] { modA250::gfDeletePage(72, 2, 0); }, 72},
        {"deleteSheet", [] { return modA250::gfDeleteSheet(72, 1, 0); },
         [] { modA250::gfCreateSheet(72, 1, 0); }, 72},
        {"deletePage", [] { return modA250::gfDeletePage(72, 1, 0); },
         [] { modA250::gfAddPage(72, 1, 0); }, 72},
    };
    // Raising n moves the failure one statement further on. Once n is past an operation's last
    // statement the run succeeds, and undo puts the rows back so that the next n starts from the
    // same state.
    for (const Op& op : ops)
        for (int n = 1; n <= 25; ++n) {
            const std::string before = keys(op.sysId);
            // Armed after the keys are read and disarmed before they are read again, so the
            // failure falls within the operation itself.
            Mod_DBIO::gAdoCon->failStatement(n);
            const long status = op.run();
            Mod_DBIO::gAdoCon->failStatement(0);
            EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0) << op.name << " " << n;
            if (status != 0) {
                EXPECT_EQ(keys(op.sysId), before) << op.name << " " << n;
                continue;
            }
            op.undo();
            EXPECT_EQ(keys(72), before72) << op.name << " " << n;
        }
}

TEST(A250Check, JudgesMillimetresAgainstCentimetreLimits)
{
    struct Case
    {
        const char* name;
        double value, upper, lower;
        bool within;
    };
    // Limits are in cm and values in mm, so 2 allows 20. The slack lies between 0.00000005 mm,
    // which passes, and 0.0000002 mm, which fails. Limits of 0 and 0 accept 0 and refuse 1.
    const Case cases[] = {
        {"on the upper limit", 20, 2, -2, true},
        {"within the slack", 20.00000005, 2, -2, true},
        {"beyond the slack", 20.001, 2, -2, false},
        {"on the lower limit", -20, 2, -2, true},
        {"no tolerance", 12345, 999999999, -999999999, true},
        {"unset tolerance, zero", 0, 0, 0, true},
        {"unset tolerance, any other value", 1, 0, 0, false},
        {"±30 upper", 30, 3, -3, true},
        {"±30 just over", 30.0000002, 3, -3, false},
        {"±30 lower within the slack", -30.00000005, 3, -3, true},
    };
    for (const Case& c : cases) {
        KijuntiRecord k;
        k.上限 = c.upper;
        k.下限 = c.lower;
        EXPECT_EQ(modA250Check::gfCheckKikakuMm(c.value, k), c.within) << c.name;
    }
}

TEST(A250Check, ChartRowCarriesOnlyRealLimits)
{
    struct Case
    {
        const char* name;
        double upper, lower;
        vb::Variant value;
        std::optional<double> diff, up, low;
    };
    // A limit of 3 cm is charted as 30 mm, but 0, 100 and 999999999 leave the limit columns empty.
    // A value that is no number leaves the first column empty and still gets its limits.
    const Case cases[] = {
        {"±30", 3, -3, vb::Variant(12.0), 12.0, 30.0, -30.0},
        {"no tolerance", 999999999, -999999999, vb::Variant(12.0), 12.0, {}, {}},
        {"100 cm is no limit", 100, -100, vb::Variant(12.0), 12.0, {}, {}},
        {"unset", 0, 0, vb::Variant(12.0), 12.0, {}, {}},
        {"Null value", 2, -2, vb::Variant::null(), {}, 20.0, -20.0},
        {"Empty value", 2, -2, vb::Variant(), {}, 20.0, -20.0},
        {"text value", 2, -2, vb::Variant(std::string("abc")), {}, 20.0, -20.0},
    };
    for (const Case& c : cases) {
        chart::Chart ch;
        ch.setColumnCount(3);
        ch.setRowCount(7);
        KijuntiRecord k;
        k.上限 = c.upper;
        k.下限 = c.lower;
        EXPECT_EQ(modA250Check::gfSetChartDiffMm(ch, k, c.value, 4), 0);
        EXPECT_EQ(ch.value(4, 1), c.diff) << c.name;
        EXPECT_EQ(ch.value(4, 2), c.up) << c.name;
        EXPECT_EQ(ch.value(4, 3), c.low) << c.name;
        // Row 3 shows that writing point 4 leaves its neighbour alone.
        EXPECT_EQ(ch.value(3, 1), std::nullopt) << c.name;
    }
}

} // namespace
