// The underdrain sheet's records: what creating, deleting and the failing
// steps leave, the printed rows without the spare entry row, and the
// tolerance look-up and checks.

#include "sheets/channel/A100/modA100.h"
#include "sheets/channel/A100/modA100Check.h"
#include "sheets/family/testing/SheetFixture.h"

using namespace sheettest;

namespace {

// Every test starts with a tree entry for sheet 100 but without any records of it, so each one
// creates what it needs. printed() runs the report's own query, which makes the tests below check
// the rows that reach the paper rather than the rows stored.
class A100Data : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow(100, 10, 1);
    }
    // The カウンタ of the printed rows of page 1.
    std::string printed()
    {
        Mod_DBIO::AdoRecordset rs;
        // EXPECT is used because ASSERT cannot return from a function that yields a string; the
        // test of rs in the loop covers a recordset that failed to open.
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA100::gfGetSqlAnkyoBodyNoLast({100, 1, 0}),
                                            Mod_DBIO::gAdoCon),
                  0);
        std::string out;
        for (bool first = true; rs && !rs->eof(); rs->MoveNext(), first = false)
            out += (first ? "" : ",") + Mod_ValCheck::gfNullToStr(rs->value("カウンタ"));
        return out;
    }
};

TEST_F(A100Data, ANewSheetHasItsHeadAndOneEmptyLine)
{
    ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
    // Null and an empty text look alike in this joined output, so the next query asks for each of
    // them explicitly.
    EXPECT_EQ(rows("SELECT 管理番号, 工事名, 測定者, 項目1, 規格値上限1, 項目8, 規格値下限8, 断面 "
                   "FROM T暗渠排水_HEAD"),
              "100|||||||");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T暗渠排水_HEAD WHERE 工事名='' AND 項目8='' AND 断面 Is "
                   "Null AND 規格値上限8 Is Null"),
              "1");
    EXPECT_EQ(rows("SELECT カウンタ, 設計値8 = '', 実測値8 = '', ほ区 = '', 路線番号 Is Null, "
                   "差7 Is Null FROM T暗渠排水_BODY"),
              "1|1|1|1|1|1");
    EXPECT_EQ(printed(), "") << "the only row is the spare entry row";
}

// Creating takes a head and a body statement, and each is made to fail in turn. The transaction
// level must be back at 0 as well, or the next operation would run inside a transaction left open.
TEST_F(A100Data, EachFailingStepLeavesNothingBehind)
{
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        Mod_DBIO::gAdoCon->failStatement(step);
        EXPECT_NE(modA100::gfCreateSheet(100, 1, 0), 0);
        // Disarms the failure before counting, so that the counting statements cannot be the ones
        // that fail.
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(count("T暗渠排水_HEAD", "1=1") + count("T暗渠排水_BODY", "1=1"), 0);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
    ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
    // Failing the second delete statement shows that the first is rolled back: the head and the
    // body row are both still there, hence 2.
    Mod_DBIO::gAdoCon->failStatement(2);
    EXPECT_NE(modA100::gfDeleteSheet(100, 1, 0), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(count("T暗渠排水_HEAD", "1=1") + count("T暗渠排水_BODY", "1=1"), 2);
}

// Sheet 100 gets two pages and sheet 101 one, so a delete that ignored either the page or the
// sheet number would show. Deleting the sheet with page 1 removes the head but leaves the rows of
// page 2, which gfDeletePage then takes away.
TEST_F(A100Data, DeletingRemovesOnlyTheSheetAndPageGiven)
{
    ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
    ASSERT_EQ(modA100::gfAddPage(100, 2, 0), 0);
    ASSERT_EQ(modA100::gfCreateSheet(101, 1, 0), 0);
    ASSERT_EQ(modA100::gfDeleteSheet(100, 1, 0), 0);
    EXPECT_EQ(rows("SELECT 管理番号 FROM T暗渠排水_HEAD"), "101");
    EXPECT_EQ(rows("SELECT 管理番号, ページ番号 FROM T暗渠排水_BODY ORDER BY 管理番号, ページ番号"),
              "100|2,101|1");
    ASSERT_EQ(modA100::gfDeletePage(100, 2, 0), 0);
    EXPECT_EQ(count("T暗渠排水_BODY", "管理番号=100"), 0);
}

// The highest カウンタ is the spare row only while it is empty: a last row
// that holds a value or a remark prints.
TEST_F(A100Data, OnlyAnEmptyLastRowIsLeftOutOfThePrint)
{
    ASSERT_EQ(modA100::gfCreateSheet(100, 1, 0), 0);
    exec("INSERT INTO T暗渠排水_BODY (管理番号, ページ番号, カウンタ, ほ区, 設計値8, 実測値8) "
         "VALUES (100, 1, 2, '', '', '')");
    // Row 1 gets a value so that it prints in each case, and only row 2 decides the outcome.
    exec("UPDATE T暗渠排水_BODY SET 設計値1=10 WHERE カウンタ=1");
    const struct
    {
        const char* name;
        const char* update; // on the last row
        const char* expected;
    } cases[] = {
        {"empty spare row", "ほ区=''", "1"},
        {"blank texts", "ほ区='  ', 設計値8=' '", "1"},
        {"a length", "実測値2=3.5", "1,2"},
        {"a plot", "ほ区='A-1'", "1,2"},
        {"a remark", "備考='再測'", "1,2"},
        {"a gradient", "実測値8='300'", "1,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the last row back to empty first, so that no case inherits the value of the one
        // before.
        exec("UPDATE T暗渠排水_BODY SET ほ区='', 実測値2=Null, 備考=Null, 設計値8='', 実測値8='' "
             "WHERE カウンタ=2");
        exec(std::string("UPDATE T暗渠排水_BODY SET ") + c.update + " WHERE カウンタ=2");
        EXPECT_EQ(printed(), c.expected);
    }
}

// The slack lies between the two probes: 5e-8 below the limit of -0.2 still passes, 1e-6 below
// does not. gfCheckKikakuKagen looks at the lower limit alone, so 5.000001 fails the range of ±5
// and yet passes there.
TEST_F(A100Data, ToleranceChecksAllowTheSlackAndNoMore)
{
    KijuntiRecord r[modA100Check::Items];
    r[1].下限 = -0.2;
    r[3].上限 = 5;
    r[3].下限 = -5;
    const struct
    {
        const char* name;
        double value;
        long index;
        bool hani, kagen;
    } cases[] = {
        {"at the lower limit", -0.2, 1, false, true},
        {"within the slack", -0.2 - 5e-8, 1, false, true},
        {"beyond the slack", -0.2 - 1e-6, 1, false, false},
        {"at the upper limit", 5, 3, true, true},
        {"above the upper limit", 5.000001, 3, false, true},
        {"below the lower limit", -5.5, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 1 was given just a lower limit, so the range check is made for item 3 alone.
        if (c.index == 3)
            EXPECT_EQ(modA100Check::gfCheckKikakuHani(c.value, r, c.index), c.hani);
        EXPECT_EQ(modA100Check::gfCheckKikakuKagen(c.value, r, c.index), c.kagen);
    }
}

// The look-up fills the records in order and returns 1 at the first value it cannot find. Without
// 集水渠延長, item 1 is already filled and item 3 is not. No message is shown by the look-up itself, so
// the caller has to act on the status.
TEST_F(A100Data, AMissingReferenceValueStopsTheLookUp)
{
    KijuntiRecord r[modA100Check::Items];
    ASSERT_EQ(modA100Check::gfGetKijyunA100(r, {100, 1, 0}), 0);
    EXPECT_DOUBLE_EQ(r[1].下限, -0.2);
    EXPECT_EQ(r[1].Kind, 2);
    EXPECT_EQ(r[1].単位名称, "ｍ");
    EXPECT_DOUBLE_EQ(r[6].上限, 5);
    EXPECT_EQ(r[6].単位名称, "㎝");
    EXPECT_FALSE(r[7].Found) << "ｅ is never looked up";

    exec("DELETE FROM MT基準値 WHERE 様式番号=10 AND 項目='集水渠延長'");
    // A fresh array, because the first one still holds Found from the successful look-up.
    KijuntiRecord s[modA100Check::Items];
    EXPECT_EQ(modA100Check::gfGetKijyunA100(s, {100, 1, 0}), 1);
    EXPECT_TRUE(s[1].Found);
    EXPECT_FALSE(s[3].Found);
    EXPECT_TRUE(messages.empty());
}

} // namespace
