// The records of the structure sheet: creation from a catalogue sketch's
// tolerance items or as a free sketch, the change of sketch, the write-back
// of an item head, the counts the report choice reads, and the judgement
// with its units.

#include "sheets/family/testing/SheetFixture.h"
#include "sheets/structure/A150/modA150.h"
#include "sheets/structure/A150/modA150Check.h"
#include "sheets/structure/A150/modA150Report.h"
#include "shell/SketchServices.h"

using namespace sheettest;

namespace {

// Records the master copies asked for; a copy can be made to fail.
class CopyLog : public shell::ISketchServices
{
public:
    long gfCopyMasterMamezu(long sysId, const std::string& no, const std::string& table,
                            const std::string& column, long&) override
    {
        // The request is logged before the status is returned, so a copy made to fail is recorded
        // too.
        copies.push_back(std::to_string(sysId) + " " + no + " " + table + " " + column);
        return copyStatus;
    }
    std::vector<std::string> copies;
    long copyStatus = 0;
};

// Gives each test a logged copy service and a tree row for sheet 1; tests that need further sheets
// add their own rows.
class A150Data : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        shell::setSketchServices(&services);
        treeRow(1, 15);
    }
    void TearDown() override
    {
        // The service is a member of this fixture, so the global pointer is cleared before the
        // fixture goes away.
        shell::setSketchServices(nullptr);
        SheetData::TearDown();
    }
    // A master sketch with `n` tolerance items for the job's department.
    void masterWithItems(const std::string& no, int n)
    {
        // Item i gets the limits +i and -i: the third is 項目3 with 3 and -3.
        for (int i = 1; i <= n; ++i)
            exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 下限, 単位番号) "
                 "VALUES (1, 15, '項目" +
                 std::to_string(i) + "', '" + no + "', " + std::to_string(i) + ", -" +
                 std::to_string(i) + ", 1)");
    }
    // Returns the heads in item order, fields parted by "|" and records by ","; a NULL limit shows
    // as an empty field.
    std::string itemHeads(long sysId = 1)
    {
        return rows("SELECT カウンタ, 項目, 項目単位, 規格値上限, 規格値下限, 規格値単位, 設計値以上 "
                    "FROM T各種構造物_項目HEAD WHERE 管理番号=" +
                    std::to_string(sysId) + " ORDER BY カウンタ");
    }
    CopyLog services;
};

TEST_F(A150Data, CatalogueSketchGivesItsToleranceItemsWorkKindAndCopy)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K006"), 0);
    EXPECT_EQ(rows("SELECT 工種名称, 豆図番号, タイトル名称 FROM T各種構造物_HEAD"),
              "カルバート工|K006|");
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(カウンタ) FROM T各種構造物_項目HEAD"), "8|8");
    EXPECT_EQ(rows("SELECT 項目, 項目単位, 規格値上限, 規格値下限, 規格値単位 FROM "
                   "T各種構造物_項目HEAD WHERE カウンタ IN (1, 2) ORDER BY カウンタ"),
              "基準高▽|㎜|30|-30|㎜,厚さ t1|㎜||-20|㎜");
    // A new page has twelve rows whose values are NULL but whose positions are empty texts; the
    // two kinds of blank are not interchangeable in the queries.
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(カウンタ), MAX(カウンタ) FROM T各種構造物_BODY "
                   "WHERE 管理番号=1 AND ページ番号=1 AND 設計値1 IS NULL AND 測定位置1=''"),
              "12|1|12");
    EXPECT_EQ(services.copies, (std::vector<std::string>{"1 K006 T各種構造物_HEAD 豆図"}));
    EXPECT_EQ(modA150::gfGetKomokuCountA150(1), 8);
}

TEST_F(A150Data, FreeSketchOfEitherCaseGetsTwentyBlankItemsAndNoCopy)
{
    // One rule for a free sketch: "z" counts as "Z" here as on the form.
    for (const auto& [sysId, no] : {std::pair{1L, "Z001"}, {2L, "z001"}}) {
        // SetUp has already made the tree row of sheet 1.
        if (sysId == 2)
            treeRow(2, 15);
        ASSERT_EQ(modA150::gfCreateSheet(sysId, 1, 0, no), 0) << no;
        EXPECT_EQ(count("T各種構造物_項目HEAD",
                        "管理番号=" + std::to_string(sysId) +
                            " AND 項目='' AND 項目単位='㎜' AND 規格値単位='㎜' AND 規格値上限 IS "
                            "NULL AND 規格値下限 IS NULL AND 設計値以上=0"),
                  20)
            << no;
        EXPECT_TRUE(modA150::isFreeMamezu(no));
    }
    EXPECT_TRUE(services.copies.empty());
    // Twenty heads exist, yet the count is 0, because it runs to the last item that has a name.
    EXPECT_EQ(modA150::gfGetKomokuCountA150(1), 0);
}

TEST_F(A150Data, ItemCountsLimitsAndRefusals)
{
    // One master exceeds the limit of twenty items and is cut to it; the other stays at three,
    // since a catalogue sketch is not filled up with blank items.
    masterWithItems("T025", 25);
    masterWithItems("T003", 3);
    // Three limit cases: 0 with 0 means no limits and both become NULL, 0 with -5 keeps the zero
    // as a real upper limit, and 10 with Null leaves the lower one empty. The name with a quote
    // must survive the insert.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 豆図番号, 上限, 下限, 単位番号) VALUES "
         "(1, 15, 'ゼロ', 'T0Z', 0, 0, 1), (1, 15, '下のみ', 'T0Z', 0, -5, 1), "
         "(1, 15, 'O''Brien', 'T0Z', 10, Null, 2)");
    treeRow(2, 15);
    treeRow(3, 15);
    treeRow(4, 15);
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "T025"), 0);
    EXPECT_EQ(count("T各種構造物_項目HEAD", "管理番号=1"), 20);
    ASSERT_EQ(modA150::gfCreateSheet(2, 1, 0, "T003"), 0);
    EXPECT_EQ(count("T各種構造物_項目HEAD", "管理番号=2"), 3);
    ASSERT_EQ(modA150::gfCreateSheet(3, 1, 0, "T0Z"), 0);
    // The third item has its tolerance in ㎝ while its item unit is still ㎜: the master's unit
    // applies to the tolerance alone.
    EXPECT_EQ(itemHeads(3), "1|ゼロ|㎜|||㎜|False,2|下のみ|㎜|0|-5|㎜|False,3|O'Brien|㎜|10||㎝|False");
    // A catalogue sketch without tolerance items and an empty number
    // create nothing.
    EXPECT_EQ(modA150::gfCreateSheet(4, 1, 0, "NONE"), -1);
    // The refusals have different codes: -1 for a sketch without items, 1 for an empty number.
    EXPECT_EQ(modA150::gfCreateSheet(4, 1, 0, ""), 1);
    EXPECT_EQ(count("T各種構造物_HEAD", "管理番号=4"), 0);
}

TEST_F(A150Data, AFailingStepLeavesNothingBehind)
{
    // The copy's status comes back unchanged as the result of the creation, and the records of all
    // three tables must be gone.
    services.copyStatus = 70;
    EXPECT_EQ(modA150::gfCreateSheet(1, 1, 0, "K003"), 70);
    // Counts cannot be negative, so a sum of 0 means that each table is empty.
    EXPECT_EQ(count("T各種構造物_HEAD", "1=1") + count("T各種構造物_項目HEAD", "1=1") +
                  count("T各種構造物_BODY", "1=1"),
              0);
    services.copyStatus = 0;
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    // Plants a value that a completed change of sketch would clear, so finding the 5 again shows
    // that the failed change was undone.
    exec("UPDATE T各種構造物_BODY SET 設計値1=5 WHERE カウンタ=3");
    services.copyStatus = 70;
    EXPECT_EQ(modA150::gfChangeMamezuData(1, 1, 0, "K003"), 70);
    EXPECT_EQ(rows("SELECT 設計値1 FROM T各種構造物_BODY WHERE カウンタ=3"), "5");
    EXPECT_EQ(count("T各種構造物_項目HEAD", "管理番号=1"), 20);
}

TEST_F(A150Data, ChangeOfSketchReplacesItemsAndEmptiesThePage)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    exec("UPDATE T各種構造物_BODY SET 設計値1=5, 測定位置1='3' WHERE カウンタ=3");
    ASSERT_EQ(modA150::gfChangeMamezuData(1, 1, 0, "K003"), 0);
    // The sheet keeps its own number and so remains a free sketch. That is why it still has twenty
    // items: those of K003 come first and the others are blank.
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T各種構造物_HEAD"), "Z001");
    EXPECT_EQ(count("T各種構造物_項目HEAD", "管理番号=1"), 20);
    EXPECT_EQ(rows("SELECT 項目 FROM T各種構造物_項目HEAD WHERE カウンタ<=3 ORDER BY カウンタ"),
              "基準高▽,延長 L,");
    // All twelve rows match, so row 3 has lost both its planted value and its position.
    EXPECT_EQ(count("T各種構造物_BODY", "設計値1 IS NULL AND 測定位置1=''"), 12);
    EXPECT_EQ(services.copies.back(), "1 K003 T各種構造物_HEAD 豆図");
}

// Kind 0 writes both limits, 1 the upper and 2 the lower; without hasLimits neither is written,
// although the record carries 5 and -3.
TEST_F(A150Data, ItemHeadWriteBackQuotesItsTexts)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    struct Case
    {
        long kind;
        bool hasLimits;
        const char* expected;
    } cases[] = {{0, true, "1|幅 'w'|㎝|5|-3|㎜設計値以上|True"},
                 {1, true, "1|幅 'w'|㎝|5||㎜設計値以上|True"},
                 {2, true, "1|幅 'w'|㎝||-3|㎜設計値以上|True"},
                 {0, false, "1|幅 'w'|㎝|||㎜設計値以上|True"}};
    // The cases update the same head in turn, so an omitted limit has to be overwritten with NULL:
    // the second case must remove the -3 left by the first.
    for (const Case& c : cases) {
        KijuntiRecord r;
        r.項目 = "幅 'w'";
        r.Kind = c.kind;
        r.上限 = 5;
        r.下限 = -3;
        r.単位名称 = "㎜設計値以上";
        r.設計値以上 = true;
        ASSERT_EQ(modA150::gfUpdateKomokuHeadA150(1, r, c.hasLimits, "㎝", 1), 0);
        EXPECT_EQ(rows("SELECT カウンタ, 項目, 項目単位, 規格値上限, 規格値下限, 規格値単位, "
                       "設計値以上 FROM T各種構造物_項目HEAD WHERE カウンタ=1"),
                  c.expected);
    }
}

TEST_F(A150Data, CountsForTheReportChoice)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    // Named items 2 and 5: the count reaches the last named one.
    exec("UPDATE T各種構造物_項目HEAD SET 項目='a' WHERE カウンタ IN (2, 5)");
    EXPECT_EQ(modA150::gfGetKomokuCountA150(1), 5);
    // A new page has blank rows only, so no row counts as used.
    EXPECT_EQ(modA150Report::mfGetUsedRowCountA150(1, 1, 5), 0);
    // Row 7 holds a value of item 5 and row 9 one of item 6. Asked for five items, the count stops
    // at 7; asked for six, it reaches 9. The position in row 4 lies before both and changes
    // neither.
    exec("UPDATE T各種構造物_BODY SET 実測値5=1 WHERE カウンタ=7");
    exec("UPDATE T各種構造物_BODY SET 実測値6=1 WHERE カウンタ=9");
    exec("UPDATE T各種構造物_BODY SET 測定位置2='x' WHERE カウンタ=4");
    EXPECT_EQ(modA150Report::mfGetUsedRowCountA150(1, 1, 5), 7);
    EXPECT_EQ(modA150Report::mfGetUsedRowCountA150(1, 1, 6), 9);
}

TEST(A150Check, JudgementByToleranceUnit)
{
    // Item in ｍ, tolerance in ㎜: +50 / −30.
    KijuntiRecord both;
    both.Kind = 0;
    both.上限 = 50;
    both.下限 = -30;
    // The copy keeps the lower limit of -30, but kind 1 ignores it: a measured 0.100, which is 900
    // ㎜ under the design value, passes.
    KijuntiRecord upperOnly = both;
    upperOnly.Kind = 1;
    struct Case
    {
        double design, measured;
        const KijuntiRecord* record;
        bool pass;
    } cases[] = {{1.000, 1.045, &both, true},      {1.000, 1.051, &both, false},
                 {1.000, 0.970, &both, true},      {1.000, 0.969, &both, false},
                 {1.000, 1.050, &both, true},      {1.000, 0.100, &upperOnly, true},
                 {1.000, 1.051, &upperOnly, false}};
    for (const Case& c : cases) {
        // The difference is in ｍ and the limits are in ㎜: 1.045 gives 45 and passes, 1.051 gives
        // 51 and fails. Both limits are inclusive. In binary, 1.050 - 1.000 comes out slightly
        // above 0.05, so that excess must be absorbed for the limit itself to pass.
        const double d = modA150Check::mfConvertDiffTaniA150(c.measured - c.design,
                                                             QStringLiteral("ｍ"), QStringLiteral("㎜"));
        EXPECT_EQ(modA150Check::gfCheckKikakuA150(d, *c.record), c.pass) << c.measured;
    }
}

TEST(A150Check, UnitConversions)
{
    // The decimals tell the unit a value is in (0 for ㎜, 1 for ㎝, 3 for ｍ) and the kind tells the
    // target (1 for ㎜, 2 for ㎝, 3 for ｍ). Thus 12.5 with one decimal is in ㎝ and becomes 125 ㎜.
    struct Case
    {
        double value;
        int decimals;
        long kind;
        double expected;
    } cases[] = {{12.5, 1, 1, 125},  {125, 0, 3, 0.125}, {0.125, 3, 2, 12.5},
                 {1250, 0, 2, 125}, {12.5, 1, 3, 0.125}, {1.2, 3, 1, 1200}};
    for (const Case& c : cases) {
        double out = 0;
        ASSERT_TRUE(modA150Check::convertByDecimals(c.value, c.decimals, c.kind, out));
        EXPECT_DOUBLE_EQ(out, c.expected) << c.value << " " << c.decimals << " " << c.kind;
    }
    double out = 0;
    // Two decimals match none of the units, so the conversion is refused.
    EXPECT_FALSE(modA150Check::convertByDecimals(1.25, 2, 1, out));
    // The unit is recognised in front of the suffix 設計値以上; a unit that is no length gives 0.
    EXPECT_EQ(modA150Check::unitKind(QStringLiteral("ｍ設計値以上")), 3);
    EXPECT_EQ(modA150Check::unitKind(QStringLiteral("本")), 0);
    // With a tolerance unit that is no length, the difference is brought to ㎜: 3 ㎝ becomes 30.
    EXPECT_DOUBLE_EQ(modA150Check::mfConvertDiffTaniA150(3, QStringLiteral("㎝"), QStringLiteral("本")), 30);
    EXPECT_DOUBLE_EQ(modA150Check::mfConvertDiffTaniA150(30, QStringLiteral("㎜"), QStringLiteral("㎝")), 3);
}

} // namespace
