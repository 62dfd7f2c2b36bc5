// Records of the paving summary A170: a page with its seven sections made
// and removed whole, whichever statement fails, and the SELECT texts the
// form and the report bind by position.

#include "sheets/family/testing/SheetFixture.h"
#include "ado/Connection.h"
#include "sheets/paving/A170/modA170.h"
#include "vb/DateTime.h"

using namespace sheettest;

namespace {

// Counts database rows after each call to prove that creating or deleting a summary page happens
// completely or not at all. The fixture condenses one page into a string of row counts in the
// order of this array, so a single comparison covers the HEAD and all seven sections. Failures are
// provoked through the shared connection, which has to be disarmed before the counts are read. The
// last test runs the generated SELECT texts and pins the order of their columns.
const char* const Tables[] = {"T舗装工事_BODY1", "T舗装工事_BODY2", "T舗装工事_BODY3",
                              "T舗装工事_BODY4", "T舗装工事_BODY5", "T舗装工事_BODY6",
                              "T舗装工事_BODY7"};

class A170Records : public SheetData
{
protected:
    // Rows of the HEAD of `sysId` and of each section of its page, "h:b1,b2,...".
    std::string shape(long sysId, long page)
    {
        // The HEAD is counted by 管理番号 alone because the pages share it, so this figure is the same
        // whichever page is asked for.
        std::string out = std::to_string(count("T舗装工事_HEAD", "管理番号=" + std::to_string(sysId))) + ":";
        for (const char* t : Tables)
            out += std::to_string(count(t, "管理番号=" + std::to_string(sysId) +
                                               " AND ページ番号=" + std::to_string(page))) +
                   (t == Tables[6] ? "" : ",");
        return out;
    }
};

TEST_F(A170Records, CreatingMakesTheHeadAndEverySectionOfThePage)
{
    // The new HEAD takes both period dates from the clock, so time is held at 9:30 for the exact
    // comparison below.
    vb::ScopedClock clock(
        vb::Date{vb::DateSerial(2024, 5, 1).serial + vb::TimeSerial(9, 30, 0).serial});
    ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    EXPECT_EQ(shape(170, 1), "1:4,2,3,1,3,3,3");
    EXPECT_EQ(rows("SELECT カウンタ, フルイの種類, 項目1 FROM T舗装工事_BODY2 ORDER BY カウンタ"),
              "1|2.36㎜|,2|0.075㎜|");
    EXPECT_EQ(rows("SELECT 工期開始日, 工期終了日, 測定者, 名称1 FROM T舗装工事_HEAD"),
              "2024/05/01 9:30:00|2024/05/01 9:30:00||");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T舗装工事_BODY1 WHERE 管理番号R IS NULL AND ページ番号R "
                   "IS NULL AND 管理項目 = ''"),
              "4");
}

TEST_F(A170Records, AFailingStatementLeavesNothingBehind)
{
    // 1 HEAD + 19 section rows: every statement of the creation fails once.
    for (int n = 1; n <= 20; ++n) {
        // The loop bound must match the number of statements: one more and the creation would
        // succeed, one fewer and a statement would go untried.
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA170::gfCreateSheet(170, 1, 0), 0) << n;
        // Disarmed first, so that the count queries in shape cannot be hit by the failure.
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(shape(170, 1), "0:0,0,0,0,0,0,0") << n;
    }
    ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    // The page made above serves all eight passes, so each failed delete must restore it in full.
    for (int n = 1; n <= 8; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA170::gfDeleteSheet(170, 1, 0), 0) << n;
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(shape(170, 1), "1:4,2,3,1,3,3,3") << n;
    }
}

TEST_F(A170Records, DeletingTakesTheHeadAndTheGivenPageOnly)
{
    ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    ASSERT_EQ(modA170::gfAddPage(170, 2, 0), 0);
    EXPECT_EQ(modA170::gfDeleteSheet(170, 2, 0), 0);
    EXPECT_EQ(shape(170, 2), "0:0,0,0,0,0,0,0");
    // The HEAD went with page 2, yet the 19 section rows of page 1 stay until that page is deleted
    // itself.
    EXPECT_EQ(shape(170, 1), "0:4,2,3,1,3,3,3");
    EXPECT_EQ(modA170::gfDeletePage(170, 1, 0), 0);
    EXPECT_EQ(modA170::gfDeleteSheet(170, 1, 0), 0); // already gone: still a success
    EXPECT_EQ(shape(170, 1), "0:0,0,0,0,0,0,0");
}

TEST_F(A170Records, TheSelectListsKeepTheirColumnOrder)
{
    ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    const SheetKey key{170, 1, 0};
    struct Case
    {
        std::string sql;
        const char* columns;
    } cases[] = {
        {modA170::gfGetSqlHosouHead(key), "管理番号,測定者,工事名称,工事箇所,工期開始日,工期終了日,"
                                          "請負者名,監督員,摘要,名称1,名称2,名称3"},
        {modA170::gfGetSqlHosouBody1(key),
         "管理番号,ページ番号,カウンタ,管理番号R,ページ番号R,管理項目,土場名,設計数量,そ性指数,"
         "最大乾燥密度,修正CBR,フルイ分試験1,フルイ分試験2,配合設計"},
        {modA170::gfGetSqlHosouBody4(key), "管理番号,ページ番号,基準密度1,基準密度2,基準密度3,摘要"},
        {modA170::gfGetSqlHosouBody5(key), "管理番号,ページ番号,カウンタ,名称,厚さ_設計,厚さ_実施,"
                                           "厚さ_結果,密度_設計,密度_実施,密度_結果,摘要"},
        {modA170::gfGetSqlHosouBody7(key),
         "管理番号,ページ番号,カウンタ,品名,針入度,製造会社,納入会社,摘要"},
    };
    for (const auto& c : cases) {
        Mod_DBIO::AdoRecordset rs;
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, c.sql, Mod_DBIO::gAdoCon), 0) << c.sql;
        std::string names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names += (i ? "," : "") + rs->Fields(i).Name();
        EXPECT_EQ(names, c.columns);
        // A row must come back too, which shows that the key in the WHERE part finds the new page.
        EXPECT_FALSE(rs->eof());
    }
    // The first eight characters hold three values with their separators: 170, 1 and 1.
    EXPECT_EQ(rows(modA170::gfGetSqlHosouBody3(key)).substr(0, 8), "170|1|1|");
}

} // namespace
