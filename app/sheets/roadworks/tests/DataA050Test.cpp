// Records of the road and gravel sheet (A050): a new page's 19 empty rows,
// all-or-nothing operations, the joined query read by "alias.field" names,
// the nine lower limits, the lower-limit judgement and the length totals.

#include "ado/Connection.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/roadworks/A050/modA050.h"
#include "sheets/roadworks/A050/modA050Check.h"

using namespace sheettest;

namespace {

// The order matters: the row counts in the first test are matched to these tables by index.
const char* const Bodies[4] = {"T道路_敷砂利延長", "T道路_敷砂利道路工", "T道路_敷砂利敷砂利工",
                               "T道路_敷砂利目地_BODY"};

class A050Records : public SheetData
{
protected:
    // Joins the keys of the four body tables, each list closed by "/", and then those of the head.
    // Values are left out, so a sheet that is deleted and created again gives the same string.
    std::string keys()
    {
        std::string out;
        for (const char* b : Bodies)
            out += rows(std::string("SELECT 管理番号, ページ番号, カウンタ FROM ") + b +
                        " ORDER BY 1, 2, 3") +
                   "/";
        return out + rows("SELECT 管理番号 FROM T道路_敷砂利HEAD ORDER BY 1");
    }
    // Stores one lower limit for an item of the given form; the other key columns are fixed, so a
    // test varies only item, limit and form.
    void limit(const char* item, double lower, long form = 5)
    {
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, "
             "開始日付) VALUES (1, " +
             std::to_string(form) + ", '" + item + "', " + std::to_string(lower) +
             ", 1, 1, '2030/04/01')");
    }
};

TEST_F(A050Records, NewPageHasNineteenEmptyRows)
{
    ASSERT_EQ(modA050::gfCreateSheet(5, 1, 0), 0);
    EXPECT_EQ(rows("SELECT 地区名, 工事名, 測定者, 路線名, 巾員, cdef設計値 FROM T道路_敷砂利HEAD"),
              "|||||");
    // MIN, MAX and COUNT of the counters. With distinct counters, a minimum of 1 and a maximum
    // equal to the count leave no gap; 3 + 5 + 5 + 6 gives the 19 rows.
    const char* counts[4] = {"1|3|3", "1|5|5", "1|5|5", "1|6|6"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(
            rows(std::string("SELECT MIN(カウンタ), MAX(カウンタ), COUNT(*) FROM ") + Bodies[k]),
            counts[k])
            << Bodies[k];
    // COALESCE returns its first value that is not Null, so it is Null only when all the listed
    // columns are. One count thus covers every number of the row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T道路_敷砂利延長 WHERE 舗装工型='' AND 道路側溝型='' AND "
                   "横断工型='' AND ブロック型='' AND ガード型='' AND COALESCE(延長,号型1,号型2,"
                   "号型3,敷砂利厚,敷砂利延長,舗装工延長,舗装工平積,道路側溝延長,道路側溝甲蓋,"
                   "横断工か所,横断工延長,ブロック基礎長,ブロック平積,ガード延長) IS NULL"),
              "3");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T道路_敷砂利敷砂利工 WHERE 測定位置1='' AND 測定位置2='' "
                   "AND COALESCE(b設計値,b実測値,b差,路肩巾設計値,g実測値,g差,h実測値,h差,厚設計値,"
                   "左実測値,左差,中心実測値,中心差,右実測値,右差,平坪実測値,平坪差) IS NULL"),
              "5");
}

TEST_F(A050Records, EveryFailingStatementLeavesNothing)
{
    ASSERT_EQ(modA050::gfCreateSheet(20, 1, 0), 0);
    ASSERT_EQ(modA050::gfAddPage(20, 2, 0), 0);
    const std::string before = keys();
    // Each operation is paired with the one that reverses it, so that every n starts from the same
    // two pages of sheet 20.
    const struct
    {
        const char* name;
        std::function<long()> run, undo;
    } ops[] = {
        {"create", [] { return modA050::gfCreateSheet(21, 1, 0); },
         [] { return modA050::gfDeleteSheet(21, 1, 0); }},
        {"addPage", [] { return modA050::gfAddPage(20, 3, 0); },
         [] { return modA050::gfDeletePage(20, 3, 0); }},
        {"deleteSheet", [] { return modA050::gfDeleteSheet(20, 1, 0); },
         [] { return modA050::gfCreateSheet(20, 1, 0); }},
        {"deletePage", [] { return modA050::gfDeletePage(20, 2, 0); },
         [] { return modA050::gfAddPage(20, 2, 0); }},
    };
    // As n grows past the last statement of an operation, nothing fails any more and the run
    // succeeds. The undo then brings back the starting rows for the next n.
    for (const auto& op : ops)
        for (int n = 1; n <= 21; ++n) {
            Mod_DBIO::gAdoCon->failStatement(n);
            const long status = op.run();
            // Disarmed before the checks, since keys() and the undo run statements of their own.
            Mod_DBIO::gAdoCon->failStatement(0);
            // Level 0 after a failure as well as a success: no transaction may stay open for the
            // next run.
            EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
            if (status != 0)
                EXPECT_EQ(keys(), before) << op.name << " n=" << n;
            else
                ASSERT_EQ(op.undo(), 0) << op.name;
        }
    // Deleting a sheet leaves the other page of its 管理番号.
    ASSERT_EQ(modA050::gfDeleteSheet(20, 1, 0), 0);
    EXPECT_EQ(count("T道路_敷砂利目地_BODY", "管理番号=20 AND ページ番号=2"), 6);
    EXPECT_EQ(count("T道路_敷砂利目地_BODY", "管理番号=20 AND ページ番号=1"), 0);
}

TEST_F(A050Records, JoinedRowsAreReadByAliasedNames)
{
    ASSERT_EQ(modA050::gfCreateSheet(5, 1, 0), 0);
    // Both joined tables have a column 測定位置1. Different texts in the same row show that the alias,
    // not the column order, picks the value.
    exec("UPDATE T道路_敷砂利道路工 SET 測定位置1='No.3', B差=-0.031 WHERE カウンタ=2");
    exec("UPDATE T道路_敷砂利敷砂利工 SET 測定位置1='No.9', b設計値=4.5 WHERE カウンタ=2");
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA050::gfGetSqlA050DouShiki(SheetKey{5, 1, 0}),
                                        Mod_DBIO::gAdoCon),
              0);
    EXPECT_EQ(rs->fieldCount(), 15 + 19);
    // Moves from the first row to the one with カウンタ 2, which was changed above.
    rs->MoveNext();
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(rs->value("DO.測定位置1")), "No.3");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(rs->value("SI.測定位置1")), "No.9");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(rs->value("SI.b設計値")), "4.5");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(rs->value("DO.B差")), "-0.031");
}

TEST_F(A050Records, LowerLimitJudgement)
{
    KijuntiRecord r;
    r.下限 = -50;
    // This upper limit lies below the lower one, so if it were applied, passing values such as 0
    // or -50 would be rejected.
    r.上限 = -60; // never consulted
    // The comparison has a small tolerance: -50.00000005 is under the limit of -50 and still
    // passes, while -50.001 fails.
    const struct
    {
        double value;
        bool passes;
    } cases[] = {{-50, true}, {-50.00000005, true}, {-50.001, false}, {0, true},
                 {1e9, true}, {-49.9, true},        {-51, false}};
    for (const auto& c : cases)
        EXPECT_EQ(modA050Check::gfCheckKikakuKagen(c.value, r), c.passes) << c.value;
}

TEST_F(A050Records, LimitsStopAtTheFirstMissingItem)
{
    treeRow(5, 5, 1);
    // Clears the stored limits of form 5, so only the three added below can be found.
    exec("DELETE FROM MT基準値 WHERE 様式番号=5");
    limit("B1", -30);
    limit("b2", -40);
    limit("d", -50);
    KijuntiRecord records[modA050Check::Items];
    // Marker values: a record that still holds 123 or 456 afterwards was not written. The limit
    // for d is stored, so it could be read if the lookup went on past the gap.
    records[3].下限 = 123;
    records[4].下限 = 456;
    EXPECT_EQ(modA050Check::gfGetKijyunA050(records, 5), 1);
    EXPECT_TRUE(records[1].Found);
    EXPECT_DOUBLE_EQ(records[1].下限, -30);
    EXPECT_DOUBLE_EQ(records[2].下限, -40);
    EXPECT_FALSE(records[3].Found);
    EXPECT_DOUBLE_EQ(records[3].下限, 123);
    EXPECT_DOUBLE_EQ(records[4].下限, 456) << "read no further than the missing item";
}

TEST_F(A050Records, TheShippedLimitsCoverEveryItem)
{
    for (int dept = 1; dept <= 4; ++dept) {
        // Leaves one tree row at a time, so the limits are looked up for the current dept alone.
        exec("DELETE FROM Tレポートツリー");
        treeRow(5, 5, 1, dept);
        KijuntiRecord records[modA050Check::Items];
        EXPECT_EQ(modA050Check::gfGetKijyunA050(records, 5), 0) << dept;
        // The items are numbered from 1; slot 0 of the array is not checked.
        for (int i = 1; i < modA050Check::Items; ++i)
            EXPECT_LT(records[i].下限, 0) << dept << " " << i;
    }
}

TEST_F(A050Records, LengthTotalsAreWrittenTogetherOrNotAtAll)
{
    ASSERT_EQ(modA050::gfCreateSheet(5, 1, 0), 0);
    ASSERT_EQ(modA050::gfAddPage(5, 2, 0), 0);
    const SheetKey key{5, 1, 0};
    // The first value goes to the row with カウンタ 1, the second to the row with カウンタ 2.
    ASSERT_EQ(modA050::gsUpdateEntyo(key, 120.5, std::nullopt), 0);
    EXPECT_EQ(
        rows("SELECT ページ番号, カウンタ, 延長 FROM T道路_敷砂利延長 WHERE 延長 IS NOT NULL"),
        "1|1|120.5")
        << "page 2 of the same 管理番号 untouched";
    // One pass for each of the two writes. At n = 2 the first write has already gone through, so
    // finding 120.5 instead of 1.0 proves that it was rolled back.
    for (int n = 1; n <= 2; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA050::gsUpdateEntyo(key, 1.0, 2.0), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rows("SELECT カウンタ, 延長 FROM T道路_敷砂利延長 WHERE ページ番号=1 ORDER BY 1"),
                  "1|120.5,2|,3|")
            << n;
    }
    // An empty optional writes Null and does not keep the old value: 120.5 in row 1 is cleared
    // while row 2 gets 3.25.
    ASSERT_EQ(modA050::gsUpdateEntyo(key, std::nullopt, 3.25), 0);
    EXPECT_EQ(rows("SELECT カウンタ, 延長 FROM T道路_敷砂利延長 WHERE ページ番号=1 ORDER BY 1"),
              "1|,2|3.25,3|");
}

} // namespace
