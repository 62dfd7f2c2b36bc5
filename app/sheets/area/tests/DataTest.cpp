// Records of the area sheets: creation and page-wise deletes, every
// multi-step change all or nothing, and the print work tables (A200 four
// triangles a line, 15 lines a page; A210 three rows a line, 20 a page).

#include "ado/Connection.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/area/mod_MensurationIO.h"
#include "sheets/family/testing/SheetFixture.h"

#include <functional>

using namespace sheettest;

namespace {

// Gives each test one A200 sheet numbered 200 and one A210 sheet numbered 210, both with page 1.
// The helpers turn tables into text, columns parted by | and rows by commas, with NULL and empty
// text looking alike, so that whole states compare as strings.
class AreaRecords : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow(200, 20, 1);
        treeRow(210, 21, 1);
        // A failed assertion here ends the set-up and the test body does not run, so the tests can
        // rely on both sheets being there.
        ASSERT_EQ(modA200::gfCreateSheet(200, 1, 0), 0);
        ASSERT_EQ(modA210::gfCreateSheet(210, 1, 0), 0);
    }
    // Triangles 1..n of the A200 page with the given flags and the entry row
    // after them.
    void triangles(int n, const std::string& flags = "0,0,0")
    {
        exec("DELETE FROM T面積ヘロン_BODY WHERE 管理番号=200");
        // Counters go up in threes, so triangle i is found at カウンタ i * 3 and the numbering has
        // gaps. The row after the last triangle gets NULL sides and area and serves as the entry
        // row.
        for (int i = 1; i <= n + 1; ++i)
            exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示, "
                 "位置, "
                 "辺a, 辺b, 辺c, 面積) VALUES (200, 1, " +
                 std::to_string(i * 3) + ", " + flags + ", " + std::to_string(i) +
                 (i <= n ? ", 3, 4, 5, 6)" : ", NULL, NULL, NULL, NULL)"));
    }
    // An existing line without triangles gives "|||", while a line that does not exist gives an
    // empty string; the page tests depend on that difference.
    std::string heronLine(int n, const char* columns = "位置1, 位置2, 位置3, 位置4")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T面積ヘロンW WHERE カウンタ=" + std::to_string(n));
    }
    std::string all(const char* table)
    {
        // Sorted by the first three columns, so two snapshots differ only when the data does, not
        // the storage order.
        return rows(std::string("SELECT * FROM ") + table + " ORDER BY 1,2,3");
    }
    std::string sheetState()
    {
        std::string s;
        for (const char* t : {"T面積ヘロン_HEAD", "T面積ヘロン_BODY", "T面積平均法_HEAD",
                              "T面積平均法_BODY1", "T面積平均法_BODY2"})
            s += all(t) + "/";
        return s;
    }
    std::string workTables()
    {
        std::string s;
        for (const char* t : {"T面積ヘロンRW", "T面積ヘロンW", "T面積平均法RW", "T面積平均法W"})
            s += rows(std::string("SELECT * FROM ") + t + " ORDER BY カウンタ") + "/";
        return s;
    }
};

TEST_F(AreaRecords, NewSheetsHoldTheirHeadAndOneEntryRowEach)
{
    EXPECT_EQ(rows("SELECT * FROM T面積ヘロン_HEAD"), "200||||||||||||");
    EXPECT_EQ(rows("SELECT カウンタ, 控除, 除外, 表示, 位置, 辺a, 面積, 接辺対, 接辺自, 接点 FROM "
                   "T面積ヘロン_BODY"),
              "1|0|0|0||||||");
    EXPECT_EQ(rows("SELECT カウンタ, 控除, 除外, 測点1, 測点2, 距離, 幅員, A平均幅員, 面積 FROM "
                   "T面積平均法_BODY1"),
              "1|0|0|||0||0|0");
    EXPECT_EQ(rows("SELECT カウンタ, 控除, 除外, 位置, 辺a, 面積 FROM T面積平均法_BODY2"),
              "1|0|0|||");
    // Counted in SQL because the text form shows NULL and '' alike: the title must be an empty
    // string, the measured area NULL.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM T面積平均法_HEAD WHERE タイトル名称='' AND 実測面積 IS NULL"),
        "1");
}

TEST_F(AreaRecords, DeletingASheetRemovesItsPageOnly)
{
    // A second page gives each delete something it has to leave: the head goes, while the body
    // rows of page 2 stay.
    ASSERT_EQ(modA200::gfAddPage(200, 2, 0), 0);
    ASSERT_EQ(modA210::gfAddPage(210, 2, 0), 0);
    ASSERT_EQ(modA200::gfDeleteSheet(200, 1, 0), 0);
    ASSERT_EQ(modA210::gfDeleteSheet(210, 1, 0), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積ヘロン_HEAD"), "0");
    EXPECT_EQ(rows("SELECT ページ番号 FROM T面積ヘロン_BODY"), "2");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法_HEAD"), "0");
    EXPECT_EQ(rows("SELECT ページ番号 FROM T面積平均法_BODY1"), "2");
    EXPECT_EQ(rows("SELECT ページ番号 FROM T面積平均法_BODY2"), "2");
}

// Every statement of every record operation and work-table build fails in
// turn: the sheets and the work tables stay exactly as they were.
TEST_F(AreaRecords, FailingEachStatementInTurnChangesNothing)
{
    triangles(3);
    exec("UPDATE T面積平均法_BODY1 SET 測点1='No.1', 幅員=10");
    ASSERT_EQ(modA200::gfMakeHeronWorkTables(SheetKey{200, 1, 0}), 0);
    ASSERT_EQ(modA210::gfMakeHeikinWorkTables(SheetKey{210, 1, 0}), 0);
    // Changes the sheet after its work tables were built, so a rebuild would write other
    // positions; otherwise a half-finished rebuild could leave the same rows and go unnoticed.
    exec("UPDATE T面積ヘロン_BODY SET 位置=位置+10");
    const struct
    {
        const char* name;
        std::function<long()> op;
    } ops[] = {
        {"A200 create", [] { return modA200::gfCreateSheet(201, 1, 0); }},
        {"A200 add page", [] { return modA200::gfAddPage(200, 2, 0); }},
        {"A200 delete", [] { return modA200::gfDeleteSheet(200, 1, 0); }},
        {"A200 work tables",
         [] {
             return modA200::gfMakeHeronWorkTables(SheetKey{200, 1, 0});
         }},
        {"A210 create", [] { return modA210::gfCreateSheet(211, 1, 0); }},
        {"A210 add page", [] { return modA210::gfAddPage(210, 2, 0); }},
        {"A210 delete", [] { return modA210::gfDeleteSheet(210, 1, 0); }},
        {"A210 delete page", [] { return modA210::gfDeletePage(210, 1, 0); }},
        {"A210 work tables",
         [] {
             return modA210::gfMakeHeikinWorkTables(SheetKey{210, 1, 0});
         }},
    };
    for (const auto& o : ops) {
        // Taken anew for each operation, because the last, successful run of the one before has
        // changed the tables.
        const std::string before = sheetState() + workTables();
        int failures = 0;
        // Moves the failure one statement further each round until the operation succeeds. One
        // with three statements fails for n = 1 to 3 and succeeds at 4, giving three failures; the
        // limit of 200 only ends the loop if success never comes.
        for (int n = 1; n < 200; ++n) {
            Mod_DBIO::gAdoCon->failStatement(n);
            const long status = o.op();
            // Switched off before the state is read, or the failure could hit the queries of the
            // comparison itself.
            Mod_DBIO::gAdoCon->failStatement(0);
            if (status == 0)
                break;
            ++failures;
            EXPECT_EQ(sheetState() + workTables(), before) << o.name << ", statement " << n;
        }
        // At least one failure must have occurred, or the comparison above never ran and the test
        // would prove nothing.
        EXPECT_GE(failures, 1) << o.name;
    }
}

// Lines and pages of the Heron work table by the number of printable
// triangles: 15 lines a page of four blocks, filled column by column, page 1
// written even when empty.
TEST_F(AreaRecords, HeronLinesHoldFourBlocksOfFifteen)
{
    const struct
    {
        const char* name;
        int triangles;
        long lines;
        std::string line1, line15, line16;
    } cases[] = {
        {"entry row only", 0, 15, "|||", "|||", ""},
        {"sixty", 60, 15, "1|16|31|46", "15|30|45|60", ""},
        {"sixty-one", 61, 30, "1|16|31|46", "15|30|45|60", "61|||"},
    };
    for (const auto& c : cases) {
        triangles(c.triangles);
        ASSERT_EQ(modA200::gfMakeHeronWorkTables(SheetKey{200, 1, 0}), 0) << c.name;
        // One row for each triangle; the entry row is not among them.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積ヘロンRW"), std::to_string(c.triangles))
            << c.name;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積ヘロンW"), std::to_string(c.lines)) << c.name;
        EXPECT_EQ(heronLine(1), c.line1) << c.name;
        EXPECT_EQ(heronLine(15), c.line15) << c.name;
        EXPECT_EQ(heronLine(16), c.line16) << c.name;
    }
    // Reads the tables left by the last case: triangle 61 stands in the first block with its sides
    // and area, and the second block is empty.
    EXPECT_EQ(heronLine(16, "辺a1, 辺b1, 辺c1, 面積1, 辺a2"), "3|4|5|6|");
}

TEST_F(AreaRecords, HeronFlagsPrintAsWordsAndHiddenRowsMoveUp)
{
    // The four triangles stand at counters 3, 6, 9 and 12; the first three get one flag each.
    triangles(4);
    exec("UPDATE T面積ヘロン_BODY SET 控除=1 WHERE カウンタ=3");
    exec("UPDATE T面積ヘロン_BODY SET 除外=1 WHERE カウンタ=6");
    exec("UPDATE T面積ヘロン_BODY SET 表示=1 WHERE カウンタ=9");
    ASSERT_EQ(modA200::gfMakeHeronWorkTables(SheetKey{200, 1, 0}), 0);
    // The words 控除 and 除外 stand in place of positions 1 and 2. Position 3 is hidden and leaves no
    // gap, so position 4 takes counter 3.
    EXPECT_EQ(rows("SELECT カウンタ, 位置 FROM T面積ヘロンRW ORDER BY カウンタ"),
              "1|控除,2|除外,3|4");
}

TEST_F(AreaRecords, AverageWidthRowsThenTrianglesThreeBlocksOfTwenty)
{
    exec("DELETE FROM T面積平均法_BODY1");
    exec("DELETE FROM T面積平均法_BODY2");
    for (int i = 1; i <= 25; ++i)
        exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, " + std::to_string(i) + ", 0, 0, 'No." +
             std::to_string(i) + "', '', 20, 10, 10, 200)");
    for (int i = 1; i <= 4; ++i)
        exec("INSERT INTO T面積平均法_BODY2 VALUES (210, 1, " + std::to_string(i) + ", 0, 0, " +
             std::to_string(i + 6) + ", 3, 4, 5, 6)");
    exec("UPDATE T面積平均法_BODY2 SET 控除=1 WHERE カウンタ=2");
    ASSERT_EQ(modA210::gfMakeHeikinWorkTables(SheetKey{210, 1, 0}), 0);
    // The 25 width rows come first and three of the four triangles follow as rows 26 to 28; the
    // last triangle, position 10, is not in the list.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法RW"), "28");
    EXPECT_EQ(rows("SELECT 測点1, 測点2, 距離, 幅員, A平均幅員, 面積 FROM T面積平均法RW WHERE "
                   "カウンタ>=26 "
                   "ORDER BY カウンタ"),
              "ﾍﾛﾝ 7|辺a,b,c|3|4|5|6,控除||3|4|5|6,ﾍﾛﾝ 9|辺a,b,c|3|4|5|6");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法W"), "20");
    EXPECT_EQ(rows("SELECT 測点1_1, 測点1_2, 測点1_3 FROM T面積平均法W WHERE カウンタ=1"),
              "No.1|No.21|");
    EXPECT_EQ(rows("SELECT 測点1_1, 測点1_2, 距離3 FROM T面積平均法W WHERE カウンタ=8"),
              "No.8|ﾍﾛﾝ 9|");
}

// A station's second part is the user's own text: an apostrophe reaches the
// printed list as typed and ends no statement.
TEST_F(AreaRecords, StationTextsAreBoundNotPasted)
{
    // Each doubled apostrophe in the literal is stored as one, so the station text itself holds a
    // quote, a bracket and a whole DELETE statement.
    exec("UPDATE T面積平均法_BODY1 SET 測点1='No.1', 測点2='右''端''); DELETE FROM "
         "T面積平均法_HEAD; --'");
    ASSERT_EQ(modA210::gfMakeHeikinWorkTables(SheetKey{210, 1, 0}), 0);
    EXPECT_EQ(rows("SELECT 測点2_1 FROM T面積平均法W WHERE カウンタ=1"),
              "右'端'); DELETE FROM T面積平均法_HEAD; --");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法_HEAD"), "1");
}

TEST_F(AreaRecords, SixtyOneRowsMakeTwoPagesOfTwentyLines)
{
    exec("DELETE FROM T面積平均法_BODY1");
    for (int i = 1; i <= 61; ++i)
        exec("INSERT INTO T面積平均法_BODY1 VALUES (210, 1, " + std::to_string(i) + ", 0, 0, 'No." +
             std::to_string(i) + "', '', 20, 10, 10, 200)");
    ASSERT_EQ(modA210::gfMakeHeikinWorkTables(SheetKey{210, 1, 0}), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法W"), "40");
    EXPECT_EQ(rows("SELECT 測点1_1, 測点1_2 FROM T面積平均法W WHERE カウンタ=21"), "No.61|");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積平均法W WHERE カウンタ>21 AND 測点1_1<>''"), "0");
}

// Each triangle is laid on the one before it: the stored net is read in
// カウンタ order whatever order the rows were written in.
TEST_F(AreaRecords, StoredNetIsReadInCounterOrder)
{
    // The second triangle is written first, so reading in storage order would swap the two.
    exec("DELETE FROM T面積ヘロン_BODY");
    exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 表示, 位置, 辺a, 辺b, 辺c, "
         "面積, "
         "接辺対, 接辺自, 接点) VALUES (200, 1, 2, 0, 2, 2, 4, 5, 3.8, 'A', 'A', '終点')");
    exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 表示, 位置, 辺a, 辺b, 辺c, "
         "面積, "
         "接辺対, 接辺自, 接点) VALUES (200, 1, 1, 0, 1, 3, 4, 5, 6, '', '', '')");
    exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 表示) VALUES (200, 1, 3, "
         "0)");
    mod_Mensuration::Net net;
    // Two, not three: the row with counter 3 has no area and is passed over.
    ASSERT_EQ(mod_Mensuration::mfLoadNetFromTable(net, 200, 1), 2);
    EXPECT_EQ(net.t[1].位置, "1");
    EXPECT_EQ(net.t[2].位置, "2");
    mod_Mensuration::mfLayoutNet(net, 1, 2);
    // The first triangle's side A runs along the x axis from 0 to 3. The second's side a, 2 long,
    // is laid back along it from the end at 3, so its vertex 2 comes to 3 - 2 = 1.
    EXPECT_NEAR(net.t[2].Pt[2].x, 1, 1e-9) << "laid on the first triangle's side A";
}

} // namespace
