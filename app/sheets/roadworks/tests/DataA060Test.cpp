// Records of the length and width sheet (A060): creation, page-wise
// deletes, the unit change with its rescale in one transaction, and the
// print work tables laid out 2 × 28 lines a page.

#include "ado/Connection.h"
#include "sheets/family/WorkTable.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/roadworks/A060/modA060.h"
#include "sheets/roadworks/A060/modA060Check.h"

using namespace sheettest;

namespace {

class A060Records : public SheetData
{
protected:
    // Every test starts with sheet 6 and its page 1, and with the tree row that the limit lookup
    // needs.
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow(6, 6, 1);
        ASSERT_EQ(modA060::gfCreateSheet(6, 1, 0), 0);
    }
    // Stations 1..n of page 1 and the entry line after them.
    void stations(int n, long sysId = 6, long page = 1)
    {
        // Emptying the page first lets one test call this again with another n.
        exec("DELETE FROM T延長_幅員_BODY WHERE 管理番号=" + std::to_string(sysId) +
             " AND ページ番号=" + std::to_string(page));
        for (int i = 1; i <= n + 1; ++i) {
            const bool entry = i == n + 1;
            exec("INSERT INTO T延長_幅員_BODY (管理番号, ページ番号, カウンタ, 測点, 追加距離, "
                 "延長設計値, 延長管理値, 延長差引, 幅員設計値, 幅員管理値, 幅員差引, 備考) VALUES "
                 "(" +
                 std::to_string(sysId) + ", " + std::to_string(page) + ", " +
                 std::to_string(i * 2) + ", " + (entry ? "''" : "'" + std::to_string(i) + "'") +
                 ", '', " + (entry ? "NULL" : std::to_string(10 + i)) + ", " +
                 (entry ? "NULL" : std::to_string(10 + i) + ".25") + ", " +
                 (entry ? "NULL" : "250") + ", 5, 4.9, -100, '')");
        }
    }
    // Reads one line of the laid-out table; the suffixes 1 and 2 of the column names stand for the
    // left and right half.
    std::string line(int n, const char* columns = "測点1, 測点2")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T延長_幅員W WHERE カウンタ=" + std::to_string(n));
    }
    // Full content of both work tables in counter order, to compare them before and after a failed
    // build.
    std::string workTables()
    {
        return rows("SELECT * FROM T延長_幅員RW ORDER BY カウンタ") + "/" +
               rows("SELECT * FROM T延長_幅員W ORDER BY カウンタ");
    }
};

TEST_F(A060Records, NewSheetHasItsHeadAndOneEntryLine)
{
    EXPECT_EQ(
        rows("SELECT 工区番号, 工事名称, 測定者, 差単位 FROM T延長_幅員_HEAD WHERE 管理番号=6"),
        "|||㎜");
    EXPECT_EQ(rows("SELECT カウンタ, 測点, 追加距離, 延長設計値, 延長管理値, 延長差引, 幅員設計値, "
                   "幅員管理値, 幅員差引, 備考 FROM T延長_幅員_BODY"),
              "1|||||||||");
    ASSERT_EQ(modA060::gfAddPage(6, 2, 0), 0);
    // Deleting by page 2 removes the head and that page's rows; the row of page 1 stays.
    ASSERT_EQ(modA060::gfDeleteSheet(6, 2, 0), 0);
    EXPECT_EQ(count("T延長_幅員_HEAD", "1=1"), 0);
    EXPECT_EQ(rows("SELECT ページ番号 FROM T延長_幅員_BODY"), "1");
    // A failing BODY insert takes the head back with it.
    Mod_DBIO::gAdoCon->failStatement(2);
    EXPECT_NE(modA060::gfCreateSheet(7, 1, 0), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(count("T延長_幅員_HEAD", "管理番号=7"), 0);
}

TEST_F(A060Records, LimitsStopAtTheMissingLength)
{
    exec("DELETE FROM MT基準値 WHERE 様式番号=6 AND 項目='延長'");
    KijuntiRecord records[3];
    // A marker: 99 survives only if the lookup stops at the missing 延長, which is item 1, before it
    // reaches item 2.
    records[2].下限 = 99;
    EXPECT_EQ(modA060Check::gfGetKijyunA060(records, SheetKey{6, 1, 0}), 1);
    EXPECT_DOUBLE_EQ(records[2].下限, 99) << "幅員 is not looked up";
    exec(
        "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, 開始日付) "
        "VALUES (1, 6, '延長', -200, 1, 1, '2020/04/01')");
    EXPECT_EQ(modA060Check::gfGetKijyunA060(records, SheetKey{6, 1, 0}), 0);
    EXPECT_DOUBLE_EQ(records[1].下限, -200);
    EXPECT_TRUE(records[2].Found);
}

// The unit and the rescale of every page of the sheet go together: a
// failing rescale leaves ㎜ over ㎜ values.
TEST_F(A060Records, UnitChangeRescalesTheWholeSheetOrNothing)
{
    // A second page shows that the rescale goes by sheet and is not limited to the page in the
    // key.
    ASSERT_EQ(modA060::gfAddPage(6, 2, 0), 0);
    exec("UPDATE T延長_幅員_BODY SET 延長設計値=12.5, 延長管理値=12.25, 延長差引=-250, "
         "幅員設計値=5, 幅員管理値=5.1, 幅員差引=100");
    // The change takes two statements, so each is made to fail once; in both cases unit and
    // differences must keep their old state.
    for (int n = 1; n <= 2; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA060::gfChangeUnitA060(SheetKey{6, 1, 0}, "㎝"), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rows("SELECT 差単位 FROM T延長_幅員_HEAD"), "㎜");
        EXPECT_EQ(rows("SELECT DISTINCT 延長差引 FROM T延長_幅員_BODY"), "-250");
    }
    ASSERT_EQ(modA060::gfChangeUnitA060(SheetKey{6, 1, 0}, "㎝"), 0);
    EXPECT_EQ(rows("SELECT 差単位 FROM T延長_幅員_HEAD"), "㎝");
    // From ㎜ to ㎝ the differences are divided by 10: -250 becomes -25 and 100 becomes 10. Changing
    // back multiplies them again.
    EXPECT_EQ(
        rows("SELECT ページ番号, 延長差引, 幅員差引 FROM T延長_幅員_BODY ORDER BY 1"),
        "1|-25|10,2|-25|10");
    ASSERT_EQ(modA060::gfChangeUnitA060(SheetKey{6, 1, 0}, "㎜"), 0);
    EXPECT_EQ(rows("SELECT DISTINCT 延長差引 FROM T延長_幅員_BODY"), "-250");
}

// Page geometry by the number of printed rows: lines, pages, where the
// total row lands.
TEST_F(A060Records, PrintTablesLayTheRowsOutInHalvesOf28Lines)
{
    const struct
    {
        int rows;
        int lines;
        int totalLine;
        const char* totalHalf;
    } cases[] = {{0, 28, 2, "測点1"},  {1, 28, 2, "測点1"},   {27, 28, 28, "測点1"},
                 {28, 28, 1, "測点2"}, {55, 28, 28, "測点2"}, {56, 56, 29, "測点1"},
                 {60, 56, 33, "測点1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        stations(c.rows);
        ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
        EXPECT_EQ(count("T延長_幅員W", "1=1"), c.lines);
        EXPECT_EQ(rows("SELECT MIN(カウンタ), MAX(カウンタ) FROM T延長_幅員W"),
                  "1|" + std::to_string(c.lines));
        // A single counter is expected, so the total must stand exactly once in that half. Its
        // text begins with a blank.
        EXPECT_EQ(rows(std::string("SELECT カウンタ FROM T延長_幅員W WHERE ") + c.totalHalf +
                       "=' 合 計'"),
                  std::to_string(c.totalLine));
        // One row per station and one for the total; with no station, a blank row comes before the
        // total.
        EXPECT_EQ(count("T延長_幅員RW", "1=1"), c.rows == 0 ? 2 : c.rows + 1);
        if (c.rows > 0)
            EXPECT_EQ(line(1), c.rows > 28 ? "1|29" : (c.rows == 28 ? "1| 合 計" : "1|"));
    }
    // A page with only the entry line: a blank line 1, the total in line 2,
    // its sums empty, and nothing in the right halves.
    stations(0);
    ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
    EXPECT_EQ(line(1, "測点1, 延長設計値1, 備考1"), "||");
    EXPECT_EQ(line(2, "測点1, 延長設計値1, 延長管理値1, 延長差引1"), " 合 計|||");
    EXPECT_EQ(count("T延長_幅員W", "測点2<>'' OR 延長設計値2 IS NOT NULL"), 0);
}

TEST_F(A060Records, TheTotalSumsOnlyTheLengthsThatAreThere)
{
    stations(3);
    // カウンタ 4 is station 2, so its design length of 12 drops out of the sum.
    exec("UPDATE T延長_幅員_BODY SET 延長設計値=NULL WHERE カウンタ=4");
    ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
    // Design is 11 + 13 = 24 and measured is 11.25 + 12.25 + 13.25 = 36.75. The difference adds up
    // the stored values, 3 × 250 = 750, and is not worked out from the two sums. The widths get no
    // total.
    EXPECT_EQ(rows("SELECT カウンタ, 延長設計値, 延長管理値, 延長差引, 幅員設計値, 備考 FROM "
                   "T延長_幅員RW WHERE 測点=' 合 計'"),
              "4|24|36.75|750||");
}

TEST_F(A060Records, PrintedTextsAreCopiedAsTyped)
{
    stations(4);
    // Counters 2 to 8 are stations 1 to 4. A doubled quote in the SQL stands for one in the stored
    // text.
    const struct
    {
        int counter;
        const char* sets;
    } cases[] = {{2, "測点='No.1''s', 追加距離='5', 備考='O''Hara'"},
                 {4, "追加距離='+5'"},
                 {6, "追加距離=' 12 '"},
                 {8, "追加距離='7' || char(0), 測点='x'');DROP TABLE T延長_幅員RW;--'"}};
    // Straight to the file: a stored NUL cannot be typed through the layer.
    for (const auto& c : cases)
        ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                               (std::string("UPDATE T延長_幅員_BODY SET ") + c.sets +
                                " WHERE カウンタ=" + std::to_string(c.counter))
                                   .c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
    // A sign in front is kept, the blanks around 12 and the NUL after 7 are gone, and the text
    // with a quote and SQL words arrives as plain text. The query itself needs the table to be
    // still there.
    EXPECT_EQ(rows("SELECT 測点, 追加距離, 備考 FROM T延長_幅員RW ORDER BY カウンタ"),
              "No.1's|5|O'Hara,2|+5|,3|12|,x');DROP TABLE T延長_幅員RW;--|7|, 合 計||");
}

// The entry line (the page's highest カウンタ) never prints, even with values.
TEST_F(A060Records, TheEntryLineIsNotPrinted)
{
    stations(2);
    // With two stations the entry line has カウンタ 6. The total stays 11 + 12 = 23, so its 1000 is
    // not added either.
    exec("UPDATE T延長_幅員_BODY SET 測点='entry', 延長設計値=1000 WHERE カウンタ=6");
    ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
    EXPECT_EQ(count("T延長_幅員RW", "測点='entry'"), 0);
    EXPECT_EQ(rows("SELECT 延長設計値 FROM T延長_幅員RW WHERE 測点=' 合 計'"), "23");
}

// Whichever statement of the build fails, both work tables keep their
// previous content.
TEST_F(A060Records, AFailingStepLeavesTheWorkTablesAsTheyWere)
{
    stations(30);
    ASSERT_EQ(modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0}), 0);
    const std::string before = workTables();
    // The new input differs from the one behind the saved content, so a partly done rebuild would
    // show in the comparison.
    stations(3);
    int failures = 0;
    for (int n = 1; n <= 40; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = modA060::gfMakeA060PrintTables(SheetKey{6, 1, 0});
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
        // The first run that succeeds has no statement left to fail and ends the sweep.
        if (status == 0)
            break;
        ++failures;
        EXPECT_EQ(workTables(), before) << "n=" << n;
    }
    // Three stations and the total make 4 work rows and 28 printed lines, 32 rows to write. Far
    // fewer failures would mean that the sweep ended too early.
    EXPECT_GE(failures, 30) << "the deletes, the reads and every insert were tried";
}

// The generic layout: 3 blocks of 4 lines, column by column, padded.
TEST_F(A060Records, WorkTableLayoutFillsBlocksColumnByColumn)
{
    exec("CREATE TEMP TABLE RWx (カウンタ INTEGER, 名 VARCHAR(10), 値 DOUBLE)");
    exec("CREATE TEMP TABLE Wx (カウンタ INTEGER, 名1 VARCHAR(10), 値1 DOUBLE, 名2 VARCHAR(10), "
         "値2 DOUBLE, 名3 VARCHAR(10), 値3 DOUBLE)");
    for (int i = 1; i <= 14; ++i)
        exec("INSERT INTO RWx VALUES (" + std::to_string(i) + ", 'r" + std::to_string(i) + "', " +
             std::to_string(i) + ")");
    // Source, target, columns, blocks per page and lines per block. The target's columns carry the
    // block number as a suffix, 名1 to 名3.
    family::WorkTableLayout layout{"RWx", "Wx", {"名", "値"}, 3, 4};
    ASSERT_EQ(family::gfLayOutWorkTable(layout), 0);
    EXPECT_EQ(rows("SELECT * FROM Wx ORDER BY カウンタ"),
              "1|r1|1|r5|5|r9|9,2|r2|2|r6|6|r10|10,3|r3|3|r7|7|r11|11,4|r4|4|r8|8|r12|12,"
              "5|r13|13||||,6|r14|14||||,7||||||,8||||||");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Wx WHERE 名3 = '' AND 値3 IS NULL"), "4");
}

} // namespace
