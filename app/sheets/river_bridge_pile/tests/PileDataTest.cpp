// The records of the pile sheets: a created sheet's HEAD and first pile row,
// the sketch copy inside the creating transaction (fatal for A230 only),
// deletion by page, each failing statement leaving nothing, the allowed
// eccentricity rewrite, the sketch number quoted, and the print work table
// of A230 laid out two halves of 20 piles a page.

#include "ado/Connection.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A240/modA240.h"
#include "shell/SketchServices.h"

#include <functional>

using namespace sheettest;

namespace {

// Sketch service of the tests: notes each copy request in order and answers with fail, which is 0
// until a test sets an error code. The request is noted before the answer, so failing copies are
// listed too.
struct FakeSketches : shell::ISketchServices
{
    long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column, long& edaNo) override
    {
        // One entry reads like 7:Y004/-1/T基礎杭打工_HEAD.豆図1. edaNo is noted as the caller passed it
        // and is left unchanged.
        copies.push_back(std::to_string(sysId) + ":" + mamezuNo + "/" + std::to_string(edaNo) +
                         "/" + table + "." + column);
        return fail;
    }
    std::vector<std::string> copies;
    long fail = 0;
};

using Create = long (*)(long, long, long, const std::string&);

struct Sheet
{
    const char* code;
    const char* head;
    const char* body;
    Create create;
    long (*deleteSheet)(long, long, long);
    long (*addPage)(long, long, long);
    long (*deletePage)(long, long, long);
    bool sketchCopyIsFatal;
};

// The tests loop over both rows; AFailingSketchCopyFailsOnlyTheDrivingSheet also takes A230 by its
// position, Sheets[0], so the order matters.
const Sheet Sheets[] = {
    {"A230", "T基礎杭打工_HEAD", "T基礎杭打工_BODY", modA230::gfCreateSheet, modA230::gfDeleteSheet,
     modA230::gfAddPage, modA230::gfDeletePage, true},
    {"A240", "T基礎杭頭_HEAD", "T基礎杭頭_BODY", modA240::gfCreateSheet, modA240::gfDeleteSheet,
     modA240::gfAddPage, modA240::gfDeletePage, false},
};

class PileRecords : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        shell::setSketchServices(&sketches);
    }
    void TearDown() override
    {
        // The service is unset before the fixture, and the sketches member with it, is destroyed;
        // otherwise the global service would point to a dead object.
        shell::setSketchServices(nullptr);
        SheetData::TearDown();
    }
    // Dumps head and body in a fixed order, joined by a slash. Two empty tables give just "/",
    // which is how the tests recognise that nothing was left behind.
    std::string all(const Sheet& s)
    {
        return rows(std::string("SELECT * FROM ") + s.head + " ORDER BY 1") + "/" +
               rows(std::string("SELECT * FROM ") + s.body + " ORDER BY 1, 2, 3");
    }
    FakeSketches sketches;
};

TEST_F(PileRecords, ANewSheetHasItsHeadItsSketchAndOneBlankPileRow)
{
    for (const auto& s : Sheets) {
        SCOPED_TRACE(s.code);
        ASSERT_EQ(s.create(7, 1, 0, "Y004"), 0);
        // The copy is asked for with -1 as edaNo and goes into the 豆図1 column of the sheet's own
        // HEAD table.
        EXPECT_EQ(sketches.copies.back(), std::string("7:Y004/-1/") + s.head + ".豆図1");
        EXPECT_EQ(rows(std::string("SELECT 豆図番号, 測定者, 工種名称, 種別名称, "
                                   "IFNULL(杭径, 'N'), IFNULL(工種番号, 'N') FROM ") +
                       s.head),
                  "Y004||||N|N");
        // The blank row has カウンタ 1 and a Null pile number, but its remark is an empty text; typeof
        // tells that apart from Null.
        EXPECT_EQ(rows(std::string("SELECT カウンタ, IFNULL(杭番号, 'N'), 備考, typeof(備考) FROM ") +
                       s.body),
                  "1|N||text");
        ASSERT_EQ(s.addPage(7, 2, 0), 0);
        ASSERT_EQ(s.deletePage(7, 2, 0), 0);
        EXPECT_EQ(count(s.body, "ページ番号=2"), 0);
        ASSERT_EQ(s.addPage(7, 3, 0), 0);
        // Deleting the sheet's page 1 keeps page 3's rows of the same sheet.
        ASSERT_EQ(s.deleteSheet(7, 1, 0), 0);
        EXPECT_EQ(count(s.head, "1=1"), 0);
        EXPECT_EQ(rows(std::string("SELECT ページ番号 FROM ") + s.body), "3");
        EXPECT_EQ(s.deleteSheet(7, 1, 0), 0) << "deleting what is gone succeeds";
        // Page 3's row outlived deleteSheet on purpose, so it is removed by hand here.
        exec(std::string("DELETE FROM ") + s.body);
    }
}

TEST_F(PileRecords, TheSketchNumberGoesInQuoted)
{
    for (const auto& s : Sheets) {
        SCOPED_TRACE(s.code);
        // The apostrophe would end the SQL literal if the number were pasted in unescaped. Quoted,
        // the whole string comes back as the stored 豆図番号 and MT基準値 still has its rows.
        ASSERT_EQ(s.create(8, 1, 0, "Y'1); DROP TABLE MT基準値; --"), 0);
        EXPECT_EQ(rows(std::string("SELECT 豆図番号 FROM ") + s.head),
                  "Y'1); DROP TABLE MT基準値; --");
        EXPECT_GT(count("MT基準値", "1=1"), 0);
        ASSERT_EQ(s.deleteSheet(8, 1, 0), 0);
    }
}

// A230 needs its sketch: a copy that fails fails the creation and leaves
// nothing; A240 is created without one.
TEST_F(PileRecords, AFailingSketchCopyFailsOnlyTheDrivingSheet)
{
    // The code must come back from A230 unchanged, while A240 ignores it and returns 0.
    sketches.fail = 3021;
    EXPECT_EQ(modA230::gfCreateSheet(9, 1, 0, "Y004"), 3021);
    EXPECT_EQ(all(Sheets[0]), "/");
    EXPECT_EQ(modA240::gfCreateSheet(9, 1, 0, "X832"), 0);
    EXPECT_EQ(count("T基礎杭頭_BODY", "管理番号=9"), 1);
}

TEST_F(PileRecords, EachFailingStatementOfACreateLeavesNothing)
{
    // Creation is made to fail at its first and then at its second statement. If the head were
    // written outside the transaction, the second round would find it still there.
    for (const auto& s : Sheets)
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(std::string(s.code) + " statement " + std::to_string(n));
            Mod_DBIO::gAdoCon->failStatement(n);
            EXPECT_NE(s.create(10, 1, 0, "Y004"), 0);
            // Zero switches the failure off, so that reading the tables back is not hit by it.
            Mod_DBIO::gAdoCon->failStatement(0);
            EXPECT_EQ(all(s), "/");
        }
}

TEST_F(PileRecords, TheAllowedEccentricityReachesOnlyCompleteRows)
{
    ASSERT_EQ(modA230::gfCreateSheet(11, 1, 0, "Y004"), 0);
    // The row made by the creation has カウンタ 1 as well, so it goes before the test's own rows come
    // in.
    exec("DELETE FROM T基礎杭打工_BODY");
    // Only the first row qualifies: the second lacks a差, the third lacks b差, and the fourth is
    // complete but lies on page 2. The last three must therefore keep their 7 in each case.
    exec("INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, a差, b差, 偏心量規格値) "
         "VALUES (11, 1, 1, -3, 4, 7), (11, 1, 2, NULL, 4, 7), (11, 1, 3, 1, NULL, 7), "
         "(11, 2, 1, 1, 1, 7)");
    const SheetKey key{11, 1, 0};
    const struct
    {
        const char* allowed;
        const char* stored;
    } cases[] = {{"100", "100,7,7,7"},
                 {"", ",7,7,7"},
                 {"1 OR 1=1", ",7,7,7"}, // not a number: Null, never SQL
                 {"62", "62,7,7,7"}};
    // The cases run one after another on the same rows, so the empty value has to clear the 100
    // stored before it, and 62 has to replace a Null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed);
        ASSERT_EQ(modA230::gfUpdateHensinKikaku(key, c.allowed), 0);
        EXPECT_EQ(rows("SELECT 偏心量規格値 FROM T基礎杭打工_BODY ORDER BY ページ番号, カウンタ"),
                  c.stored);
    }
}

TEST_F(PileRecords, TheReportQueriesLeaveOutTheEntryRow)
{
    ASSERT_EQ(modA240::gfCreateSheet(12, 1, 0, "X832"), 0);
    const SheetKey key{12, 1, 0};
    // Runs a query and joins the カウンタ values in the order delivered, so both the choice of rows
    // and their order are checked.
    auto counters = [&](const std::string& sql) {
        std::string out;
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        for (; !rs->eof(); rs->MoveNext())
            out += (out.empty() ? "" : ",") + Mod_ValCheck::gfNullToStr(rs->value("カウンタ"));
        return out;
    };
    EXPECT_EQ(counters(modA240::gfGetSqlBodyReport(key)), "");
    // The entry row is the one with the highest カウンタ, not the newest or the blank one. With 1, 2
    // and 5 the report query drops 5, while the form's query returns all three; with the created
    // row alone the report has none.
    exec("INSERT INTO T基礎杭頭_BODY (管理番号, ページ番号, カウンタ) VALUES (12, 1, 2), (12, 1, 5)");
    EXPECT_EQ(counters(modA240::gfGetSqlBodyReport(key)), "1,2");
    EXPECT_EQ(counters(modA240::gfGetSqlBody(key)), "1,2,5");
}

class A230WorkTables : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        ASSERT_EQ(modA230::gfCreateSheet(23, 1, 0, "Z000"), 0);
    }
    // Piles with the given カウンタ (pile number = カウンタ × 10), then the
    // entry row above the highest.
    void piles(const std::vector<long>& counters)
    {
        exec("DELETE FROM T基礎杭打工_BODY");
        long last = 0;
        for (long c : counters) {
            exec("INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, 杭番号, a設計, a実測, "
                 "a差, b差, 偏心方向) VALUES (23, 1, " +
                 std::to_string(c) + ", " + std::to_string(c * 10) + ", 10, 7, -3, 4, '上流,右側へ')");
            last = c;
        }
        // An empty list leaves last at 0, so the entry row gets カウンタ 1. For 1, 2, 5, 7 it gets 8.
        exec("INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, 偏心方向) VALUES (23, 1, " +
             std::to_string(last + 1) + ", '')");
    }
    std::vector<long> range(long n)
    {
        std::vector<long> v;
        for (long i = 1; i <= n; ++i)
            v.push_back(i);
        return v;
    }
    // One line of the print table, addressed by its own カウンタ. Null pile numbers show as a dash;
    // the right-hand direction is read without IFNULL, so it is expected to be an empty text or
    // Null where there is no pile.
    std::string line(long w)
    {
        return rows("SELECT IFNULL(杭番号1, '-'), IFNULL(杭番号2, '-'), 偏心方向2 FROM T基礎杭打工W "
                    "WHERE カウンタ=" +
                    std::to_string(w));
    }
};

TEST_F(A230WorkTables, TwentyLinesAPageLeftThenRight)
{
    const SheetKey key{23, 1, 0};
    const struct
    {
        const char* name;
        std::vector<long> counters;
        long lines;
        std::vector<std::pair<long, const char*>> expected; // line, 杭番号1|杭番号2|偏心方向2
    } cases[] = {
        {"no piles", {}, 0, {}},
        {"one pile", range(1), 20, {{1, "10|-|"}, {20, "-|-|"}}},
        {"21 piles", range(21), 20, {{1, "10|210|上流,右側へ"}, {2, "20|-|"}}},
        {"40 piles", range(40), 20, {{20, "200|400|上流,右側へ"}}},
        {"41 piles", range(41), 40, {{21, "410|-|"}, {40, "-|-|"}}},
        {"gaps", {1, 2, 5, 7}, 20, {{1, "10|-|"}, {3, "50|-|"}, {4, "70|-|"}, {5, "-|-|"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        piles(c.counters);
        ASSERT_EQ(modA230::gfMakeReportWork(key), 0);
        EXPECT_EQ(count("T基礎杭打工W", "1=1"), c.lines);
        // This table holds one row per pile, without the entry row and without lines that fill up
        // a page.
        EXPECT_EQ(count("T基礎杭打工RW", "1=1"), long(c.counters.size()));
        for (const auto& [w, text] : c.expected)
            EXPECT_EQ(line(w), text) << "line " << w;
    }
    // Numbers stay numbers, a missing one is Null, the direction a text.
    piles(range(1));
    // b差 stays 4 although its design value is gone: the work table takes over the stored
    // difference instead of computing it again.
    exec("UPDATE T基礎杭打工_BODY SET b設計=NULL WHERE カウンタ=1");
    ASSERT_EQ(modA230::gfMakeReportWork(key), 0);
    EXPECT_EQ(rows("SELECT カウンタ, 杭番号, a設計, a差, IFNULL(b設計, 'N'), b差, 偏心方向 FROM "
                   "T基礎杭打工RW"),
              "1|10|10|-3|N|4|上流,右側へ");
}

TEST_F(A230WorkTables, AFailingStepKeepsThePreviousTables)
{
    const SheetKey key{23, 1, 0};
    piles(range(3));
    ASSERT_EQ(modA230::gfMakeReportWork(key), 0);
    const std::string before = rows("SELECT * FROM T基礎杭打工W") + rows("SELECT * FROM T基礎杭打工RW");
    // Five piles instead of three make a rebuild differ from the kept tables, so a partly replaced
    // table would show in the comparison.
    piles(range(5));
    // Each of the first four statements fails in turn, and both tables must still hold the earlier
    // print data as a pair.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA230::gfMakeReportWork(key), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rows("SELECT * FROM T基礎杭打工W") + rows("SELECT * FROM T基礎杭打工RW"), before);
    }
}

} // namespace
