// Records and rules of the channel, dam and bridge sheets (A110-A140): a new
// page's empty rows, all-or-nothing operations swept over every statement,
// the page's rows read in order, the tolerance items by branch, the
// millimetre and centimetre judgements and the chart rows.

#include "ado/Connection.h"
#include "chart/Chart.h"
#include "sheets/family/CentimetreRules.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A110/modA110Check.h"
#include "sheets/river_bridge_pile/A120/modA120.h"
#include "sheets/river_bridge_pile/A120/modA120Check.h"
#include "sheets/river_bridge_pile/A130/modA130.h"
#include "sheets/river_bridge_pile/A130/modA130Check.h"
#include "sheets/river_bridge_pile/A140/modA140.h"
#include "sheets/river_bridge_pile/A140/modA140Check.h"

#include <functional>

using namespace sheettest;

namespace {

using Op = long (*)(long, long, long);

// A sheet code's record operations and tables.
struct Sheet
{
    const char* code;
    // Each takes the sheet's 管理番号, the page number and a third value that these tests leave at 0.
    // A return of 0 means success.
    Op create, remove, addPage, removePage;
    const char* head;
    std::vector<std::pair<const char*, int>> bodies; // table, rows a page
    // Joined by "|" as rows() gives it, with the 管理番号 7 of the new-sheet test, so a column added
    // to the HEAD table needs another bar here.
    const char* newHead;                             // the HEAD row as created
};

const Sheet Sheets[] = {
    {"A110",
     modA110::gfCreateSheet,
     modA110::gfDeleteSheet,
     modA110::gfAddPage,
     modA110::gfDeletePage,
     "T河川砂防_HEAD",
     {{"T河川砂防_BODY", 20}},
     "7||||"},
    {"A120",
     modA120::gfCreateSheet,
     modA120::gfDeleteSheet,
     modA120::gfAddPage,
     modA120::gfDeletePage,
     "T砂防_HEAD",
     {{"T砂防_BODY", 33}},
     "7||||||||||||"},
    {"A130",
     modA130::gfCreateSheet,
     modA130::gfDeleteSheet,
     modA130::gfAddPage,
     modA130::gfDeletePage,
     "T橋梁_橋台橋脚_HEAD",
     {{"T橋梁_橋台橋脚_BODY1", 10}, {"T橋梁_橋台橋脚_BODY2", 8}},
     "7||||"},
    {"A140",
     modA140::gfCreateSheet,
     modA140::gfDeleteSheet,
     modA140::gfAddPage,
     modA140::gfDeletePage,
     "T橋梁_上部工_HEAD",
     {{"T橋梁_上部工_BODY", 23}},
     "7|||"},
};

class RiverBridgeRecords : public SheetData
{
protected:
    // Fingerprint of which records exist: the keys of each BODY table, then those of the HEAD,
    // sorted so that equal contents give equal text. Only keys are compared; a changed value in a
    // surviving row does not show.
    std::string keys(const Sheet& s)
    {
        std::string out;
        for (const auto& [table, n] : s.bodies)
            out += rows(std::string("SELECT 管理番号, ページ番号, カウンタ FROM ") + table +
                        " ORDER BY 1, 2, 3") +
                   "/";
        return out + rows(std::string("SELECT 管理番号 FROM ") + s.head + " ORDER BY 1");
    }
};

// Page 1 comes from create and page 2 from addPage, which must add BODY rows but no second HEAD
// row.
TEST_F(RiverBridgeRecords, NewSheetHasItsEmptyRowsAndDeletingTakesOnlyItsPage)
{
    for (const Sheet& s : Sheets) {
        ASSERT_EQ(s.create(7, 1, 0), 0) << s.code;
        ASSERT_EQ(s.addPage(7, 2, 0), 0) << s.code;
        // Texts start empty, numbers Null: "|" joins them alike.
        EXPECT_EQ(rows(std::string("SELECT * FROM ") + s.head), s.newHead) << s.code;
        // The joined text above cannot tell Null from an empty string. The comparison with '' can,
        // since a Null never equals it.
        EXPECT_EQ(rows(std::string("SELECT COUNT(*) FROM ") + s.head +
                       " WHERE 管理番号=7 AND 工事名='' AND 測定者=''"),
                  "1")
            << s.code;
        for (const auto& [table, n] : s.bodies) {
            // Smallest 1, largest n and n rows together show a page numbered from 1 to its full
            // length, for example "1|33|33" for A120.
            EXPECT_EQ(rows(std::string("SELECT MIN(カウンタ), MAX(カウンタ), COUNT(*) FROM ") +
                           table + " WHERE ページ番号=1"),
                      "1|" + std::to_string(n) + "|" + std::to_string(n))
                << table;
            // COALESCE is Null only when all its columns are, so one condition checks the whole
            // list. The code is compared as std::string because two char pointers would compare
            // addresses.
            const std::string empty = s.code == std::string("A110")
                                          ? "COALESCE(測点,追加距離,築堤計画高,築堤左差,河床差)"
                                          : "COALESCE(計画高,実測高,差)";
            // Both pages count here, so A110 with its 20 rows a page must give 40.
            EXPECT_EQ(count(table, empty + " IS NULL"), 2 * n) << table;
        }
        // Deleting the sheet takes the HEAD and the rows of page 1, while the rows of page 2 stay
        // behind under the same 管理番号.
        ASSERT_EQ(s.remove(7, 1, 0), 0) << s.code;
        EXPECT_EQ(count(s.head, "1=1"), 0) << s.code;
        for (const auto& [table, n] : s.bodies)
            EXPECT_EQ(rows(std::string("SELECT ページ番号, COUNT(*) FROM ") + table +
                           " GROUP BY ページ番号"),
                      "2|" + std::to_string(n))
                << table;
        ASSERT_EQ(s.removePage(7, 2, 0), 0);
    }
}

// Each operation is run with its first statement failing, then its second and so on. After a
// failure the keys must be those from before; after a success the operation is undone so that the
// next round starts from the same records.
TEST_F(RiverBridgeRecords, EveryFailingStatementLeavesNothing)
{
    for (const Sheet& s : Sheets) {
        // Two pages are needed: deleteSheet works on page 1 and deletePage on page 2, and each
        // must find records to delete.
        ASSERT_EQ(s.create(20, 1, 0), 0);
        ASSERT_EQ(s.addPage(20, 2, 0), 0);
        const std::string before = keys(s);
        const struct
        {
            const char* name;
            // undo has to restore only the keys, which is why creating page 1 again can stand for
            // the page that was deleted.
            std::function<long()> run, undo;
        } ops[] = {
            {"create", [&] { return s.create(21, 1, 0); }, [&] { return s.remove(21, 1, 0); }},
            {"addPage", [&] { return s.addPage(20, 3, 0); },
             [&] { return s.removePage(20, 3, 0); }},
            {"deleteSheet", [&] { return s.remove(20, 1, 0); },
             [&] { return s.create(20, 1, 0); }},
            {"deletePage", [&] { return s.removePage(20, 2, 0); },
             [&] { return s.addPage(20, 2, 0); }},
        };
        for (const auto& op : ops)
            for (int n = 1; n <= 36; ++n) {
                Mod_DBIO::gAdoCon->failStatement(n);
                const long status = op.run();
                // Disarmed before the checks, because keys() and undo run statements of their own
                // that must not fail.
                Mod_DBIO::gAdoCon->failStatement(0);
                // Holds on both outcomes: a failure must have rolled back and a success committed,
                // with no transaction left open.
                EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
                if (status != 0)
                    EXPECT_EQ(keys(s), before) << s.code << " " << op.name << " n=" << n;
                else
                    ASSERT_EQ(op.undo(), 0) << s.code << " " << op.name;
            }
    }
}

// The channel's rows come back in カウンタ order and of the page asked for,
// whatever order the file holds them in: each point lands in its column.
TEST_F(RiverBridgeRecords, ChannelRowsAreThePagesInCounterOrder)
{
    // Counters go in as 3, 1, 2 with the two pages interleaved, so insertion order cannot pass for
    // the right order. The text carries both keys: No.23 is page 2, counter 3.
    for (long c : {3L, 1L, 2L}) {
        exec("INSERT INTO T河川砂防_BODY (管理番号, ページ番号, カウンタ, 測点) VALUES (9, 2, " +
             std::to_string(c) + ", 'No.2" + std::to_string(c) + "')");
        exec("INSERT INTO T河川砂防_BODY (管理番号, ページ番号, カウンタ, 測点) VALUES (9, 1, " +
             std::to_string(c) + ", 'No.1" + std::to_string(c) + "')");
    }
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA110::gfGetSqlBody(SheetKey{9, 2, 1}),
                                        Mod_DBIO::gAdoCon),
              0);
    // Positions count from 0, so 河床差 at 17 is the last of the 18 fields. Moving a column in the
    // SELECT breaks these checks.
    EXPECT_EQ(rs->fieldCount(), 18);
    EXPECT_EQ(rs->Fields(3).Name(), "測点");
    EXPECT_EQ(rs->Fields(17).Name(), "河床差");
    std::string stations;
    for (; !rs->eof(); rs->MoveNext())
        stations += Mod_ValCheck::gfNullToStr(rs->value("測点")) + ",";
    EXPECT_EQ(stations, "No.21,No.22,No.23,");
}

// Branch 1 reads the river items and branch 2 the erosion-control ones. Slot 1 holds the
// embankment, 2 the revetment and 3 the river bed.
TEST_F(RiverBridgeRecords, ChannelToleranceItemsFollowTheBranch)
{
    treeRow(31, 11);
    // Only the river branch's items and the shared river bed are found when
    // the erosion-control revetment is missing.
    exec("DELETE FROM MT基準値 WHERE 様式番号=11 AND 項目='護岸２'");
    // 7 differs from the 5 expected of the river branch, so the limit shows which branch's item
    // was read.
    exec("UPDATE MT基準値 SET 上限=7 WHERE 様式番号=11 AND 項目='築堤２'");
    KijuntiRecord river[4], erosion[4];
    EXPECT_EQ(modA110Check::gfGetKijyunA110(river, SheetKey{31, 1, 1}), 0);
    EXPECT_EQ(river[1].上限, 5);
    // A marker no read would leave: if it is still -1 after the call, slot 3 was not filled.
    erosion[3].上限 = -1;
    EXPECT_EQ(modA110Check::gfGetKijyunA110(erosion, SheetKey{31, 1, 2}), 1);
    EXPECT_EQ(erosion[1].上限, 7) << "築堤２ read first";
    EXPECT_EQ(erosion[3].上限, -1) << "河床 not read after the missing 護岸２";
    // Only branch 1 selects the river items; 3 and 0 fall to the erosion-control side just as 2
    // does.
    for (long eda : {2L, 3L, 0L})
        EXPECT_STREQ(modA110Check::kijunItem(eda, 2), "護岸２") << eda;
    EXPECT_STREQ(modA110Check::kijunItem(1, 3), "河床");
    EXPECT_STREQ(modA110Check::kijunItem(2, 3), "河床");
}

TEST_F(RiverBridgeRecords, EveryCodeFindsItsSeededTolerance)
{
    treeRow(41, 14);
    treeRow(42, 13);
    treeRow(43, 12);
    KijuntiRecord r;
    EXPECT_EQ(modA140Check::gfGetKijyunA140(r, SheetKey{41, 1, 0}), 0);
    EXPECT_EQ(r.単位名称, "㎜");
    EXPECT_EQ(modA130Check::gfGetKijyunA130(r, SheetKey{42, 1, 0}), 0);
    EXPECT_EQ(modA120Check::gfGetKijyunA120(r, SheetKey{43, 1, 0}), 0);
    // With its items gone the lookup returns 1, although r still holds the values of the earlier
    // reads.
    exec("DELETE FROM MT基準値 WHERE 様式番号=14");
    EXPECT_EQ(modA140Check::gfGetKijyunA140(r, SheetKey{41, 1, 0}), 1);
}

// Differences come in metres and limits in millimetres. The rounding must be finer than a tenth of
// a millimetre: -0.0151 m is -15.1 mm and fails, where whole millimetres would have let it pass as
// -15.
TEST(RiverBridgeRules, MillimetreJudgementRoundsThenIncludesBothLimits)
{
    KijuntiRecord r;
    r.上限 = 15;
    r.下限 = -15;
    const struct
    {
        const char* name;
        double value;
        bool passes;
    } cases[] = {
        {"12.345 - 12.330 carries binary noise over 15 mm", 12.345 - 12.330, true},
        {"12.346 - 12.330 is 16 mm", 12.346 - 12.330, false},
        {"the lower limit itself", -0.015, true},
        {"a tenth of a millimetre below", -0.0151, false},
        {"half a thousandth of a millimetre rounds away", 0.0150004, true},
        {"0.0155 m is 15.5 mm", 0.0155, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modA140Check::gfCheckKikakuA140(c.value, r), c.passes) << c.name;
        EXPECT_EQ(modA130Check::gfCheckKikakuA130(c.value, r), c.passes) << c.name;
        EXPECT_EQ(modA120Check::gfCheckKikakuA120(c.value, r), c.passes) << c.name;
    }
}

// The difference is the first height minus the second, rounded to three decimals: 12.3456 - 12.3 =
// 0.0456 becomes 0.046. The judgement then multiplies by 100, so 0.051 m is 5.1 cm and exceeds 5.
TEST(RiverBridgeRules, ChannelDifferencesAndCentimetreJudgement)
{
    const struct
    {
        double a, b, diff;
    } rounding[] = {{12.3456, 12.3, 0.046}, {10.0, 10.5, -0.5}, {5.0, 5.0, 0}, {12.4, 12.345, 0.055}};
    for (const auto& c : rounding)
        EXPECT_DOUBLE_EQ(modA110Check::gfRoundDiffA110(c.a, c.b), c.diff) << c.a << " " << c.b;
    KijuntiRecord r;
    r.上限 = 5;
    r.下限 = -5;
    const struct
    {
        double value;
        bool passes;
    } judged[] = {{0.05, true}, {0.051, false}, {-0.05, true}, {-0.0501, false}};
    for (const auto& c : judged)
        EXPECT_EQ(family::gfCheckKikakuCm(c.value, r), c.passes) << c.value;
}

// Values are read back by point, then series. The difference goes to the series asked for, and
// series 3, 4 and 5 take the upper limit, zero and the lower limit. Limits of unequal size would
// reveal one being used for both.
TEST(RiverBridgeRules, ChartRowTakesTheDifferenceInCentimetresAndTheLimits)
{
    chart::Chart ch;
    modA110Check::setUpChart(ch);
    KijuntiRecord r;
    r.上限 = 5;
    r.下限 = -4;
    EXPECT_EQ(modA110Check::gfSetChartDiffA110(ch, r, 0.012, 2, 7), 0);
    EXPECT_NEAR(*ch.value(7, 2), 1.2, 1e-12);
    // Writing the second difference must leave the first one empty at that point.
    EXPECT_FALSE(ch.value(7, 1).has_value());
    EXPECT_EQ(*ch.value(7, 3), 5);
    EXPECT_EQ(*ch.value(7, 4), 0);
    EXPECT_EQ(*ch.value(7, 5), -4);
    // The river bed has a single difference and takes no series argument; it lands in series 1,
    // with -0.03 m as -3 cm.
    modA110Check::gfSetChartBedA110(ch, r, -0.03, 4);
    EXPECT_NEAR(*ch.value(4, 1), -3, 1e-12);
}

} // namespace
