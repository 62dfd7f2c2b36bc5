// Reference values, history lists and the SQL text of values.

#include "core/Mod_Base.h"

#include "DataFixture.h"
#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "core/Mod_AutoComp.h"
#include "core/Mod_Common.h"
#include "vb/DateTime.h"

using namespace coretest;

namespace {

// Apostrophes are doubled one by one, so the two in "O'Brien''s" at the end become four. The
// injection row shows why this matters: the quote after x is doubled too, so the DELETE stays
// inside the literal instead of ending it.
TEST(SqlText, QuotesAndDoublesApostrophes)
{
    struct Row
    {
        const char* name;
        // A std::string rather than a char pointer, because the last row carries a NUL in the
        // middle and needs its explicit length of 5 to reach the function whole.
        std::string in;
        const char* expected;
    };
    const Row rows[] = {
        {"plain", "山田", "'山田'"},
        {"apostrophes", "O'Brien''s", "'O''Brien''''s'"},
        {"injection", "x'; DELETE FROM T事業; --", "'x''; DELETE FROM T事業; --'"},
        {"empty", "", "''"},
        {"cut_at_nul", std::string("ab\0cd", 5), "'ab'"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Mod_ValCheck::gfSqlText(r.in), r.expected) << r.name;
}

// Department 1, sheet type 4, sheet 10; a second sheet of department 2.
class Kijunti : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // Sheets 10 and 11 share sheet type 4 and differ in the department, so a lookup for sheet
        // 10 that ignored the department would also pick up rows of department 2.
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 様式番号) VALUES (10, 1, 4), (11, "
             "2, 4)");
        exec("INSERT INTO MT単位 VALUES (1, '㎜'), (2, '㎝')");
    }
    // Adds one reference value of sheet type 4. The limits are spliced in as raw SQL, which lets a
    // test pass "NULL" for a missing limit. The item is quoted by gfSqlText, but sketch and start
    // are not escaped and must stay free of apostrophes.
    void master(const std::string& item, const std::string& upper, const std::string& lower,
                int unit, const std::string& start, long dept = 1,
                const std::string& sketch = "X001", int size = 0)
    {
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 下限, 単位番号, "
             "設計値以上, 中小規模区分, 開始日付) "
             "VALUES (" +
             std::to_string(dept) + ", 4, " + Mod_ValCheck::gfSqlText(item) + ", '" + sketch +
             "', " + upper + ", " + lower + ", " + std::to_string(unit) + ", True, " +
             std::to_string(size) + ", '" + start + "')");
    }
};

// The winning row of 2004 is inserted between two older ones, so neither the first nor the last
// insertion of department 1 gives 50. The unit name must come from the same row: unit 2 is ㎝,
// while the older rows have unit 1.
TEST_F(Kijunti, NewestStartDateGivesTheLimits)
{
    master("幅", "30", "-30", 1, "2001/04/01");
    master("幅", "50", "-20", 2, "2004/04/01");
    master("幅", "40", "-10", 1, "2002/04/01");
    master("幅", "99", "-99", 1, "2009/04/01", 2); // another department
    KijuntiRecord r;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "幅", 0, -1), 0);
    EXPECT_EQ(r.上限, 50);
    EXPECT_EQ(r.下限, -20);
    EXPECT_EQ(r.単位名称, "㎝");
    EXPECT_EQ(r.Kind, 0);
    EXPECT_TRUE(r.Found);
    EXPECT_TRUE(messages.empty());
}

// With kind 0 a row needs both limits, so the 2004 row is passed over for the one of 2001. With
// kind 2 a lower limit is enough and the 2004 row wins with -10.
TEST_F(Kijunti, KindFilterSkipsRowsWithoutTheLimit)
{
    master("厚さ", "NULL", "-10", 1, "2004/04/01");
    master("厚さ", "20", "-20", 1, "2001/04/01");
    KijuntiRecord both, lowerOnly;
    EXPECT_EQ(Mod_Base::gfGetKijunti(both, {10, 1, 0}, "厚さ", 0, -1), 0);
    EXPECT_EQ(both.上限, 20); // the newer row lacks 上限
    EXPECT_EQ(Mod_Base::gfGetKijunti(lowerOnly, {10, 1, 0}, "厚さ", 2, -1), 0);
    EXPECT_EQ(lowerOnly.上限, 0); // Null reads as 0
    EXPECT_EQ(lowerOnly.下限, -10);
    EXPECT_EQ(lowerOnly.Kind, 2);
}

// The newer row belongs to size class 1. Asking for class 2 must drop it before the dates are
// compared, which leaves 20 from 2001. The other tests pass -1 and still find rows of class 0.
TEST_F(Kijunti, SizeClassFilter)
{
    master("高さ", "10", "-10", 1, "2004/04/01", 1, "X001", 1);
    master("高さ", "20", "-20", 1, "2001/04/01", 1, "X001", 2);
    KijuntiRecord r;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "高さ", 0, 2), 0);
    EXPECT_EQ(r.上限, 20);
}

// Status 1 means no match, as opposed to 0 for a hit and an error number for a failed read. The 7
// set beforehand shows that a miss does not reset the caller's record.
TEST_F(Kijunti, NoRowLeavesTheRecordAndShowsNothing)
{
    KijuntiRecord r;
    r.上限 = 7;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "無い", 0, -1), 1);
    EXPECT_EQ(r.上限, 7);
    EXPECT_FALSE(r.Found);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Kijunti, ItemWithApostropheIsFound)
{
    master("D'幅", "5", "-5", 1, "2004/04/01");
    KijuntiRecord r;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "D'幅", 0, -1), 0);
    EXPECT_EQ(r.上限, 5);
}

// The master carries a remark per reference value (the concrete sheet lists
// them); the shared lookup reads the row as before and leaves the remark to
// the sheets that list it.
TEST_F(Kijunti, RemarkIsStoredAndTheSharedLookupLeavesItEmpty)
{
    // Written out instead of calling master(), which has no remark column. Both limits are
    // positive here, so they are plain bounds and not deviations around zero.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 下限, 単位番号, "
         "中小規模区分, 開始日付, 備考) VALUES (1, 4, 'ｽﾗﾝﾌﾟ8', 'X000', 10.5, 5.5, 2, 0, "
         "'2004/04/01', " +
         Mod_ValCheck::gfSqlText("8±2.5 'JIS'") + ")");
    // Reading the remark back first proves that it is stored with single apostrophes, so the empty
    // 備考 further down comes from the lookup and not from a lost value.
    EXPECT_EQ(column("SELECT 備考 FROM MT基準値 WHERE 項目 = 'ｽﾗﾝﾌﾟ8'"), "8±2.5 'JIS'");
    KijuntiRecord r;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "ｽﾗﾝﾌﾟ8", 0, -1), 0);
    EXPECT_EQ(r.上限, 10.5);
    EXPECT_EQ(r.下限, 5.5);
    EXPECT_EQ(r.備考, "");
}

// The lookup also reads the unit names, so dropping that table makes it fail even though the table
// of reference values is intact. The failure is both shown to the user and returned.
TEST_F(Kijunti, ReadFailureShowsTheMessageAndReturnsTheError)
{
    exec("DROP TABLE MT単位");
    KijuntiRecord r;
    EXPECT_EQ(Mod_Base::gfGetKijunti(r, {10, 1, 0}, "幅", 0, -1), ado::ErrNoSuchTable);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt, "基準値データ取得に失敗しました\r\n処理を中止します");
    EXPECT_EQ(messages[0].style, 16);
    EXPECT_EQ(messages[0].title, "基準値取得エラー");
    // A count cannot return the error number without it being taken for a number of rows, so
    // failure is -1. It shows a second message, hence back() below.
    EXPECT_EQ(Mod_Base::gfGetKijuntiCount(10, "幅", 0), -1);
    EXPECT_EQ(messages.back().title, "基準値件数取得エラー");
}

// The size of the vector is the capacity: five elements take the first five of seven rows without
// an error, and nine elements get seven rows while the rest keep their contents. A caller
// therefore needs gfGetKijuntiCount to learn how many rows exist.
TEST_F(Kijunti, ListFillsAsFarAsTheArrayReaches)
{
    // Row 3 lacks the upper limit and row 4 the lower one. They land at indexes 2 and 3, where
    // Kind tells which limit is left: 2 for lower only, 1 for upper only.
    for (int i = 1; i <= 7; ++i)
        master("項目" + std::to_string(i), i == 3 ? "NULL" : "1", i == 4 ? "NULL" : "-1", 1,
               "2004/04/01", 1, "X500");
    std::vector<KijuntiRecord> five(5);
    EXPECT_EQ(Mod_Base::gfGetKijuntiList(five, {10, 1, 0}, "X500", 1), 0);
    EXPECT_EQ(five[0].項目, "項目1");
    EXPECT_EQ(five[4].項目, "項目5");
    EXPECT_EQ(five[2].Kind, 2); // 上限 Null
    EXPECT_EQ(five[3].Kind, 1); // 下限 Null
    EXPECT_TRUE(five[0].設計値以上);
    // Found stays false in a filled list element, so it cannot be used to tell filled elements
    // from spare ones.
    EXPECT_FALSE(five[0].Found);
    std::vector<KijuntiRecord> nine(9);
    nine[8].項目 = "kept";
    EXPECT_EQ(Mod_Base::gfGetKijuntiList(nine, {10, 1, 0}, "X500", 1), 0);
    EXPECT_EQ(nine[6].項目, "項目7");
    EXPECT_EQ(nine[8].項目, "kept");
    EXPECT_EQ(Mod_Base::gfGetKijuntiCount(10, "X500", 1), 7);
    EXPECT_EQ(Mod_Base::gfGetKijuntiCount(10, "X999", 1), 0);
    EXPECT_TRUE(messages.empty());
}

// Unlike the lookup of a single item, which stays silent on a miss, an empty list tells the user
// to set up the reference values. Both return 1.
TEST_F(Kijunti, EmptyListShowsTheMessage)
{
    std::vector<KijuntiRecord> v(3);
    EXPECT_EQ(Mod_Base::gfGetKijuntiList(v, {10, 1, 0}, "X999", 1), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt, "基準値データがありません　基準値を設定してください");
}

class History : public DataTest
{
protected:
    std::string list(const std::string& sql) { return column(sql); }
};

TEST_F(History, SavingAnExistingNameMovesItToTheTop)
{
    double t = vb::makeDate(2004, 1, 5, 9, 0, 0)->serial;
    // Every reading of the clock moves it on by one second (1/86400 of a day), so the saves get
    // distinct times and the order of the list is certain. The lambda refers to t, which has to
    // outlive it.
    vb::ScopedClock clock([&] {
        t += 1.0 / 86400;
        return vb::Date{t};
    });
    for (const char* n : {"山田", "佐藤", "鈴木"})
        EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT職員", n), 0);
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT職員", "山田"), 0);
    // Saving 山田 again must renew its time, not add a fourth row: the list goes from 鈴木,佐藤,山田 to
    // 山田,鈴木,佐藤.
    EXPECT_EQ(list(Mod_Common::gfSqlSokuteisyaList()), "山田,鈴木,佐藤");
}

// Many names share one timestamp here, so trimming by time alone could throw out the name just
// saved. After 21 saves the first name has to be gone and the 21st present. The limit depends on
// the table: 20 for MT職員, 60 for MT工種.
TEST_F(History, KeepsTheNewestTwentyOrSixty)
{
    // No clock: every name is saved within the same second or two.
    for (int i = 1; i <= 21; ++i)
        ASSERT_EQ(Mod_AutoComp::gfAddHistory("MT職員", "測定者" + std::to_string(i)), 0);
    for (int i = 1; i <= 61; ++i)
        ASSERT_EQ(Mod_AutoComp::gfAddHistory("MT工種", "工種" + std::to_string(i)), 0);
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT職員"), "20");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT職員 WHERE 項目名 = '測定者1'"), "0");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT職員 WHERE 項目名 = '測定者21'"), "1");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT工種"), "60");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT工種 WHERE 項目名 = '工種61'"), "1");
}

// An empty item is reported as -1, and the title saved before it stays the sole entry.
TEST_F(History, EmptyItemChangesNothing)
{
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MTタイトル", "題"), 0);
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MTタイトル", ""), -1);
    EXPECT_EQ(list(Mod_Common::gfSqlTitleList()), "題");
}

// The second save has to recognise the first one, so the name must be quoted alike wherever the
// save uses it; the list would otherwise show it twice.
TEST_F(History, ApostropheInANameIsKept)
{
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT種別", "O'Neil"), 0);
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT種別", "O'Neil"), 0);
    EXPECT_EQ(list(Mod_Common::gfSqlSyubetuList()), "O'Neil");
}

// O'Neil is the witness: had the typed DELETE run, its row would be gone. Saving the text twice
// also covers the path where the name already exists, so the total is 2 and not 3.
TEST_F(History, StatementInANameIsStoredAsText)
{
    const std::string typed = "x'; DELETE FROM MT種別; --";
    ASSERT_EQ(Mod_AutoComp::gfAddHistory("MT種別", "O'Neil"), 0);
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT種別", typed), 0);
    EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT種別", typed), 0);
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT種別"), "2");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT種別 WHERE 項目名 = 'O''Neil'"), "1");
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT種別 WHERE 項目名 = " +
                     Mod_ValCheck::gfSqlText(typed)),
              "1");
}

TEST_F(History, FailingStepLeavesTheHistoryUnchanged)
{
    for (const char* n : {"a", "b"})
        ASSERT_EQ(Mod_AutoComp::gfAddHistory("MT工種", n), 0);
    // Both names may carry the same time, so the order is read from the database instead of being
    // assumed.
    const std::string before = list(Mod_Common::gfSqlKousyuList());
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Makes the n-th statement from here fail, which moves the fault through the steps of one
        // save. It is switched off again before the list is read, since that reading runs a
        // statement too.
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_EQ(Mod_AutoComp::gfAddHistory("MT工種", "a"), ado::ErrProviderFailure);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(list(Mod_Common::gfSqlKousyuList()), before);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
}

// A text code listed 1, 10, 2: the work-kind list must follow the numbers.
TEST_F(History, WorkKindSymbolsAreListedByTheirNumericCode)
{
    // Inserted as 10, 2, 1, so the insertion order cannot pass for the numeric one.
    exec("INSERT INTO MT工種記号 (工種コード, 工種名, 記号) VALUES (10, '十', 'J'), (2, '二', 'N'), "
         "(1, '一', 'I')");
    EXPECT_EQ(list(Mod_Common::gfSqlKousyuKigouList()), "1,2,10");
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, Mod_Common::gfSqlKousyuKigouList(), Mod_DBIO::gAdoCon),
              0);
    EXPECT_EQ(rs->Fields(0).Type(), 3); // Long
    EXPECT_EQ(rs->Fields(0).Value().kind(), vb::VarKind::Long);
}

// Status 1 means the query ran and found no rows; a wrong table or column name would give an error
// number instead. The SQL is printed to show which query failed.
TEST_F(History, ListQueriesRunOnEmptyTablesAsBindableSources)
{
    ado::Adodc dc;
    for (const auto& sql : {Mod_Common::gfSqlSokuteisyaList(), Mod_Common::gfSqlKousyuList(),
                            Mod_Common::gfSqlSyubetuList(), Mod_Common::gfSqlTitleList(),
                            Mod_Common::gfSqlKousyuKigouList()})
        EXPECT_EQ(MOD_ADO::gfOpenAdodc(dc, sql), 1) << sql;
}

} // namespace
