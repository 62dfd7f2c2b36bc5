// The channel sheet's records: the 49 rows a page of each kind starts with,
// the cross-section items by kind, all-or-nothing operations, and the
// report's readers (legend, totals, summary, diagram items) joined with
// the work-kind master.

#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/modASuiroCheck.h"
#include "sheets/family/testing/SheetFixture.h"

using namespace sheettest;

namespace {

// The tests start without channel records for sheet 70; only its tree entry exists.
class ASuiroData : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow(70, 7, 1);
    }
    // Adds up the rows of a sheet over the six tables, all pages included, so 0 proves that an
    // operation left nothing in any of them.
    long all(long sysId)
    {
        long n = 0;
        for (const char* t : {modASuiro::EntyoHead, modASuiro::EntyoBody, modASuiro::JudanBody1,
                              modASuiro::JudanBody2, modASuiro::OudanHead, modASuiro::OudanBody})
            n += count(t, "管理番号=" + std::to_string(sysId));
        return n;
    }
    // The texts go into the statement as they stand, so a caller brings its own quotes and can
    // pass Null as well as ''.
    void item(long counter, const char* name, const char* type, const char* design,
              const char* measured)
    {
        exec(std::string("INSERT INTO T水路工延長_BODY (管理番号, ページ番号, カウンタ, 工種名, 型式, "
                         "記号, 延長設計, 延長管理) VALUES (70, 1, ") +
             std::to_string(counter) + ", " + name + ", " + type + ", 'x', " + design + ", " +
             measured + ")");
    }
};

// The 49 rows are 17 stations, 16 intervals and 13 positions, which make 46, plus one each for the
// length head, the length body and the cross-section head. The kinds come in pairs with equal
// items, and only 5 and 6 start with a unit and a lower limit for item 1.
TEST_F(ASuiroData, APageOfEachKindStartsWithItsRowsAndItems)
{
    const struct
    {
        long kind;
        const char* items; // 項目1|規格値単位1|規格値下限1|項目6
    } cases[] = {
        {1, "犬走り幅(右) (㎜)|||敷 厚 (㎜)"},
        {2, "犬走り幅(右) (㎜)|||敷 厚 (㎜)"},
        {3, "幅(右) (㎜)|||"},
        {4, "幅(右) (㎜)|||"},
        {5, "水路幅(b1) (㎜)|㎜|-20|※敷き厚(t) (㎜)"},
        {6, "水路幅(b1) (㎜)|㎜|-20|※敷き厚(t) (㎜)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets its own sheet number, 71 to 76, so the rows of earlier cases do not enter
        // the count.
        const long sysId = 70 + c.kind;
        ASSERT_EQ(modASuiro::gfCreateSheet(sysId, 1, c.kind), 0);
        EXPECT_EQ(all(sysId), 49);
        const std::string w = " WHERE 管理番号=" + std::to_string(sysId);
        EXPECT_EQ(rows("SELECT カウンタ, 項目1, 規格値単位1, 規格値下限1, 項目6 FROM T水路工横断_HEAD" +
                       w),
                  "7|" + std::string(c.items));
        EXPECT_EQ(rows("SELECT 区分, 測定者, タイトル名称 Is Null FROM T水路工延長_HEAD" + w),
                  "1||1");
        EXPECT_EQ(rows("SELECT MIN(カウンタ), MAX(カウンタ) FROM T水路工縦断_BODY1" + w), "1|17");
        EXPECT_EQ(rows("SELECT MIN(カウンタ), MAX(カウンタ) FROM T水路工縦断_BODY2" + w), "1|16");
        EXPECT_EQ(rows("SELECT MIN(カウンタ), MAX(カウンタ) FROM T水路工横断_BODY" + w), "1|13");
    }
}

// Tries the values just below and just above the valid range. The open transaction level is
// checked too, since a refused kind must not leave one behind.
TEST_F(ASuiroData, AKindOutsideOneToSixCreatesNothing)
{
    for (long kind : {0L, 7L}) {
        EXPECT_NE(modASuiro::gfCreateSheet(70, 1, kind), 0) << kind;
        EXPECT_EQ(all(70), 0);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
}

TEST_F(ASuiroData, EveryFailingStatementLeavesNothingBehind)
{
    // Samples every sixth statement from 1 to 49, nine in all, so that the failure falls at the
    // start, in the middle and at the end of creating.
    for (int step = 1; step <= 49; step += 6) {
        SCOPED_TRACE(step);
        Mod_DBIO::gAdoCon->failStatement(step);
        EXPECT_NE(modASuiro::gfCreateSheet(70, 1, 5), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(all(70), 0);
    }
    ASSERT_EQ(modASuiro::gfCreateSheet(70, 1, 5), 0);
    ASSERT_EQ(modASuiro::gfAddPage(70, 2, 5), 0);
    // The sixth statement of the delete fails after earlier ones have run, and the full 97 rows of
    // both pages must come back. A further page adds 48 rows, one fewer than a new sheet.
    Mod_DBIO::gAdoCon->failStatement(6);
    EXPECT_NE(modASuiro::gfDeleteSheet(70, 1, 5), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(all(70), 49 + 48);
    ASSERT_EQ(modASuiro::gfDeleteSheet(70, 1, 5), 0);
    EXPECT_EQ(all(70), 48) << "page 2 stays";
}

TEST_F(ASuiroData, ReadersJoinTheLengthRowsWithTheMaster)
{
    ASSERT_EQ(modASuiro::gfCreateSheet(70, 1, 1), 0);
    // Clears the row the new sheet starts with, so that the six items below are the whole input of
    // the readers.
    exec("DELETE FROM T水路工延長_BODY");
    item(1, "'Ｕ字溝開渠'", "'300'", "10", "10.2");
    item(2, "'Ｕ字溝開渠'", "'300'", "5", "Null");
    item(3, "'管水路'", "Null", "Null", "7.5");
    item(4, "'管水路'", "''", "3", "Null");
    item(5, "'無い工種'", "''", "4", "4.1"); // not in the master
    item(6, "Null", "''", "100", "100");      // no name
    const SheetKey key{70, 1, 1};
    // The item without a name is left out and Null counts as nothing: design is 10 + 5 + 3 + 4 =
    // 22, measured 10.2 + 7.5 + 4.1 = 21.8. Rounding removes the binary remainder of the
    // difference.
    EXPECT_EQ(rows("SELECT 総設計, 総管理, Round(総差, 6) FROM (" + modASuiro::gfGetSqlEntyoSum(key) +
                   ")"),
              "22|21.8|-0.2");
    // A kind not in the master (typed rather than picked) stays, without a
    // code and after the master's kinds; a row without a name does not.
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoHanrei(key)), "2|Ｕ字溝開渠|x,4|管水路|x,|無い工種|x");
    // The counts cover filled values only: Ｕ字溝開渠 has two designs totalling 15 but one measured
    // length, 10.2, so its difference is -4.8. Where one side has no value at all the difference
    // stays empty. It is not rounded here, hence 0.0999999999999996 for 4.1 - 4.
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoSyukei(key)),
              "2|Ｕ字溝開渠|300|2|15|1|10.2|-4.8,"
              "4|管水路||||1|7.5|," // 型式 Null joins only the Null side
              "4|管水路||1|3|||,"
              "|無い工種||1|4|1|4.1|0.0999999999999996");
    // The diagram: the master's symbol for its kinds, the row's own for a
    // typed one, which counts in the total.
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoKigou(key)),
              "Ｕ|Ｕ字溝開渠|10.2|1,Ｐ|管水路|7.5|0,x|無い工種|4.1|0");
    // Equals the lengths listed by the diagram query, 10.2 + 7.5 + 4.1, so the items and their
    // total agree.
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoKanriSum(key)), "21.8");
    // With no length rows the totals come out empty, not as 0.
    exec("DELETE FROM T水路工延長_BODY");
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoSum(key)), "||");
    EXPECT_EQ(rows(modASuiro::gfGetSqlEntyoKanriSum(key)), "");
}

// Kinds 1 and 2 find a lower limit, while kind 3 has none and returns status 1.
TEST_F(ASuiroData, TheLengthToleranceFollowsTheKind)
{
    const struct
    {
        long kind;
        long status;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}};
    for (const auto& c : cases) {
        KijuntiRecord r;
        EXPECT_EQ(modASuiroCheck::gfGetKijyunASuiro(r, {70, 1, c.kind}), c.status) << c.kind;
        if (c.status == 0) {
            EXPECT_DOUBLE_EQ(r.下限, -0.2);
            EXPECT_EQ(r.Kind, 2);
        }
    }
    KijuntiRecord k;
    k.Kind = 1;
    k.上限 = 10;
    // With Kind 1 the upper limit of 10 is tested with a small slack: 5e-8 above it passes, 2e-7
    // above it does not.
    EXPECT_TRUE(modASuiroCheck::gfCheckKikaku(10.00000005, k));
    EXPECT_FALSE(modASuiroCheck::gfCheckKikaku(10.0000002, k));
    // The limit of 10 is still set, so accepting 1e9 shows that Kind 3 is not compared with it.
    k.Kind = 3;
    EXPECT_TRUE(modASuiroCheck::gfCheckKikaku(1e9, k));
}

} // namespace
