// Records of the paving layer sheet A180: a page made and removed whole,
// station rows for a range, the station join of the report, and the
// judgement of one value.

#include "sheets/family/testing/SheetFixture.h"
#include "ado/Connection.h"
#include "sheets/paving/A180/modA180.h"
#include "sheets/paving/A180/modA180Check.h"

using namespace sheettest;

namespace {

// Runs the layer sheet's record functions against a database and its judgement helpers on plain
// values. Row counts per page, in the order of this array, show whether a page was made or removed
// whole. Creation leaves the four station tables empty; they are filled by separate calls that
// take a range of stations, and the report's join then merges them into one list. The connection's
// failure switch is shared state and is reset before any rows are counted.
const char* const Tables[] = {"Tアスファルト管理位置_BODY", "Tアスファルト日常_BODY",
                              "Tアスファルト温度右_BODY", "Tアスファルト温度_BODY",
                              "Tアスファルト現場_BODY", "Tアスファルト敷均_BODY"};

class A180Records : public SheetData
{
protected:
    std::string shape(long sysId, long page)
    {
        std::string out =
            std::to_string(count("Tアスファルト_HEAD", "管理番号=" + std::to_string(sysId))) + ":";
        for (const char* t : Tables)
            out += std::to_string(count(t, "管理番号=" + std::to_string(sysId) +
                                               " AND ページ番号=" + std::to_string(page))) +
                   (t == Tables[5] ? "" : ",");
        return out;
    }
};

TEST_F(A180Records, CreatingMakesTheHeadOnePositionAndOneDailyRow)
{
    ASSERT_EQ(modA180::gfCreateSheet(180, 1, 2), 0);
    EXPECT_EQ(shape(180, 1), "1:1,1,0,0,0,0");
    // IS NULL is asked explicitly for the date and the peg offset, since an empty string there
    // would yield 0 instead of 1.
    EXPECT_EQ(rows("SELECT カウンタ, 始測点No, 終測点No, 位置, 日付 IS NULL, 始点プラス杭 IS NULL "
                   "FROM Tアスファルト管理位置_BODY"),
              "1||||1|1");
    EXPECT_EQ(rows("SELECT 名称, 温度上限3 IS NULL FROM Tアスファルト_HEAD"), "|1");
}

TEST_F(A180Records, AFailingStatementLeavesNothingBehind)
{
    for (int n = 1; n <= 3; ++n) {
        // Creation runs three statements here, for the HEAD, one position row and one daily row;
        // the station tables add none.
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA180::gfCreateSheet(180, 1, 0), 0) << n;
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(shape(180, 1), "0:0,0,0,0,0,0") << n;
    }
}

TEST_F(A180Records, StationRowsFollowTheRange)
{
    // Both ends of the range are included and カウンタ restarts at 1 whatever the station number, so 3
    // to 5 gives counters 1 to 3. A reversed range inserts nothing and still returns success.
    struct Case
    {
        long first, last;
        const char* stations;
    } cases[] = {{3, 5, "1|No.3,2|No.4,3|No.5"}, {0, 0, "1|No.0"}, {5, 3, ""}, {-2, -1, "1|No.-2,2|No.-1"}};
    for (const auto& c : cases) {
        // Both tables are emptied for each case, or rows of the previous range would be listed as
        // well.
        exec("DELETE FROM Tアスファルト温度_BODY");
        exec("DELETE FROM Tアスファルト現場_BODY");
        EXPECT_EQ(modA180::gfInsertOndo(180, 1, c.first, c.last), 0);
        EXPECT_EQ(modA180::gfInsertGenba(180, 1, c.first, c.last), 0);
        EXPECT_EQ(rows("SELECT カウンタ, 測点1 FROM Tアスファルト温度_BODY ORDER BY カウンタ"), c.stations);
        EXPECT_EQ(rows("SELECT カウンタ, 測点1 FROM Tアスファルト現場_BODY ORDER BY カウンタ"), c.stations);
    }
    // Reads what the last case left behind, so its two stations give two rows; reordering the
    // cases changes this result.
    EXPECT_EQ(rows("SELECT 測点2, 位置, 厚さ IS NULL, S測点2 FROM Tアスファルト現場_BODY"),
              "||1|,||1|");
}

TEST_F(A180Records, DeletingASheetKeepsTheOtherPagesRows)
{
    ASSERT_EQ(modA180::gfCreateSheet(180, 1, 0), 0);
    ASSERT_EQ(modA180::gfAddPage(180, 2, 0), 0);
    // Gives page 2 four temperature rows, so the delete has to clear a station table that creation
    // leaves empty.
    ASSERT_EQ(modA180::gfInsertOndo(180, 2, 1, 4), 0);
    EXPECT_EQ(modA180::gfDeleteSheet(180, 2, 0), 0);
    EXPECT_EQ(shape(180, 2), "0:0,0,0,0,0,0");
    EXPECT_EQ(shape(180, 1), "0:1,1,0,0,0,0");
}

TEST_F(A180Records, TheStationJoinListsEachStationOnceInNumberOrder)
{
    ASSERT_EQ(modA180::gfCreateSheet(180, 1, 0), 0);
    // Each of the four tables gets stations 8 to 10, so a join that multiplied matches would list
    // a station more than once.
    for (auto step : {modA180::gfInsertOndoMigi, modA180::gfInsertOndo, modA180::gfInsertGenba,
                      modA180::gfInsertSikinarasi})
        ASSERT_EQ(step(180, 1, 8, 10), 0);
    // No.12 exists in this table alone and must still be listed, with an empty temperature.
    exec("INSERT INTO Tアスファルト現場_BODY (管理番号, ページ番号, カウンタ, 測点1, 測点2, 厚さ) "
         "VALUES (180, 1, 4, 'No.12', '+5', 5.1)");
    exec("UPDATE Tアスファルト温度_BODY SET 温度3 = 150 WHERE 測点1 = 'No.9'");
    const std::string sql = modA180::gfGetSqlSokuten(SheetKey{180, 1, 0});
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0);
    std::string listed;
    for (; !rs->eof(); rs->MoveNext())
        for (const char* column : {"測点1", "温度3", "現場_測点2", "厚さ"})
            listed += Mod_ValCheck::gfNullToStr(rs->value(column)) +
                      (std::string(column) == "厚さ" ? "," : "|");
    // Sorting as text would put No.10 before No.8, so this order proves that the number after the
    // dot is compared.
    EXPECT_EQ(listed, "No.8|||,No.9|150||,No.10|||,No.12||+5|5.1,");
}

// Kind 0 checks both limits, 1 only the upper and 2 only the lower, which is why -100 passes under
// 1 and 100 under 2. With an upper limit of 10, an excess of 0.0000001 passes but 0.000001 fails,
// so the tolerance lies between them.
TEST(A180Check, LimitsPassWithinRoundingNoise)
{
    struct Case
    {
        long kind;
        double value;
        bool ok;
    } cases[] = {
        {0, 10.0000001, true}, {0, 10.000001, false}, {0, 4.99999995, true}, {0, 4.9, false},
        {0, 7, true},          {1, -100, true},       {1, 10.1, false},      {2, 100, true},
        {2, 4.9, false},
    };
    for (const auto& c : cases) {
        KijuntiRecord r;
        r.Kind = c.kind;
        r.上限 = 10;
        r.下限 = 5;
        EXPECT_EQ(modA180Check::gfCheckKikakuA180(c.value, r), c.ok) << c.kind << " " << c.value;
    }
}

// A text without a dot and one ending in a dot both give an empty result, so a caller cannot tell
// them apart.
TEST(A180Check, TextAfterTheLastDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"No.12", "12"}, {"12.345", "345"}, {"1.2.3", "3"}, {"No.", ""}, {"No12", ""}, {"", ""}};
    for (const auto& [text, after] : cases)
        EXPECT_EQ(modA180Check::gfGetTextAfterDot(text), after) << text;
}

} // namespace
