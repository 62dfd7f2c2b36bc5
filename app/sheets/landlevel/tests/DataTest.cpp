// Record operations of the land-levelling and farmland sheets, one table of
// sheet codes driving the same cases; the initial values of new rows, the
// sketch copy inside the creating transaction, and the SELECT texts.

#include "ado/Connection.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A350/modA350.h"
#include "sheets/landlevel/A360/modA360.h"
#include "sheets/landlevel/A370/modA370.h"
#include "sheets/landlevel/A380/modA380.h"
#include "sheets/landlevel/LandlevelSheets.h"
#include "shell/Mod_SelectObject.h"
#include "shell/SketchServices.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

using namespace sheettest;

namespace {

// A BODY table and the number of rows a new page gets in it, counted from カウンタ 1.
struct BodyTable
{
    const char* name;
    long rowsPerPage;
};

using Create = std::function<long(long, long, const std::string&)>;

// What the shared cases need to know of a sheet: its tables and its four record operations. A
// sheet may have several HEAD and BODY tables, as A090 does.
struct Module
{
    const char* code;
    std::vector<const char*> heads;
    std::vector<BodyTable> bodies;
    Create create;
    long (*deleteSheet)(long, long, long);
    long (*addPage)(long, long, long);
    long (*deletePage)(long, long, long);
};

// Adapts a creating function without a sketch to the common signature: the sketch number is
// dropped and the branch number fixed at 0.
template <long (*F)(long, long, long)> Create plain()
{
    return [](long s, long p, const std::string&) { return F(s, p, 0); };
}
// The same for the sheets with a sketch, passing the number on.
template <long (*F)(long, long, long, const std::string&)> Create sketched()
{
    return [](long s, long p, const std::string& m) { return F(s, p, 0, m); };
}

// The first BODY table of an entry needs at least seven rows a page, because
// FailingBodyInsertLeavesNothing stops the insert of its row 7. A090 therefore has to name its
// 12-row table before the 3-row one.
const Module Modules[] = {
    {"A090",
     {"T整地工_基盤整地", "T整地工_整地", "T整地工_表土厚_畦畔工_HEAD"},
     {{"T整地工_表土厚_BODY", 12}, {"T整地工_畦畔工_BODY", 3}},
     plain<modA090::gfCreateSheet>(),
     modA090::gfDeleteSheet,
     modA090::gfAddPage,
     modA090::gfDeletePage},
    {"A350",
     {"T畑整地_HEAD"},
     {{"T畑整地_BODY", 9}},
     plain<modA350::gfCreateSheet>(),
     modA350::gfDeleteSheet,
     modA350::gfAddPage,
     modA350::gfDeletePage},
    {"A360",
     {"T表土_管理_HEAD"},
     {{"T表土_管理_BODY", 21}},
     sketched<modA360::gfCreateSheet>(),
     modA360::gfDeleteSheet,
     modA360::gfAddPage,
     modA360::gfDeletePage},
    {"A370",
     {"T表土_検査_HEAD"},
     {{"T表土_検査_BODY", 21}},
     sketched<modA370::gfCreateSheet>(),
     modA370::gfDeleteSheet,
     modA370::gfAddPage,
     modA370::gfDeletePage},
    {"A380",
     {"T現況地盤工_HEAD"},
     {{"T現況地盤工_BODY", 28}},
     sketched<modA380::gfCreateSheet>(),
     modA380::gfDeleteSheet,
     modA380::gfAddPage,
     modA380::gfDeletePage},
};

// Adds up all BODY tables of the sheet: 12 + 3 = 15 for A090, 28 for A380.
long pageRows(const Module& m)
{
    long n = 0;
    for (const auto& b : m.bodies)
        n += b.rowsPerPage;
    return n;
}

// Records the sketches copied; the copy can be made to fail.
struct FakeSketches : shell::ISketchServices
{
    long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column, long& edaNo) override
    {
        // The call is noted before the status is returned, so a copy set to fail is recorded too.
        // An entry reads like "41:Y001/-1/T表土_管理_HEAD.豆図", with the branch number as it was passed
        // in.
        copies.push_back(std::to_string(sysId) + ":" + mamezuNo + "/" + std::to_string(edaNo) +
                         "/" + table + "." + column);
        return fail;
    }
    std::vector<std::string> copies;
    long fail = 0;
};

class Records : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        // The service is registered globally, so it is set before a test creates sheets and taken
        // back in TearDown, while the fake still exists.
        shell::setSketchServices(&sketches);
    }
    void TearDown() override
    {
        shell::setSketchServices(nullptr);
        SheetData::TearDown();
    }
    // Sums over the HEAD tables; a created sheet has one row in each, so the sum equals the number
    // of tables.
    long heads(const Module& m, long sysId)
    {
        long n = 0;
        for (const char* h : m.heads)
            n += count(h, "管理番号=" + std::to_string(sysId));
        return n;
    }
    long bodies(const Module& m, long sysId, long page)
    {
        long n = 0;
        for (const auto& b : m.bodies)
            n += count(b.name, "管理番号=" + std::to_string(sysId) +
                                   " AND ページ番号=" + std::to_string(page));
        return n;
    }
    // A snapshot of the sheet's tables for comparing before and after an operation. It holds the
    // keys of all sheets, not just one, and no other column. The sorting makes rows that were
    // deleted and created again compare equal.
    std::string keys(const Module& m)
    {
        std::string out;
        for (const auto& b : m.bodies)
            out += rows(std::string("SELECT 管理番号, ページ番号, カウンタ FROM ") + b.name +
                        " ORDER BY 1, 2, 3") +
                   "/";
        for (const char* h : m.heads)
            out += rows(std::string("SELECT 管理番号 FROM ") + h + " ORDER BY 1") + "/";
        return out;
    }
    // 0 means that no transaction is open.
    int level() const { return Mod_DBIO::gAdoCon->transactionLevel(); }
    FakeSketches sketches;
};

TEST_F(Records, CreateMakesTheHeadsAndOneEmptyPage)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        ASSERT_EQ(m.create(7, 1, "Y001"), 0);
        EXPECT_EQ(heads(m, 7), long(m.heads.size()));
        EXPECT_EQ(bodies(m, 7, 1), pageRows(m));
        // Smallest, largest and distinct count together prove the counters run from 1 without a
        // gap, for example "1|12|12". There is no filter on the sheet: the table must hold nothing
        // but the page just created.
        for (const auto& b : m.bodies)
            EXPECT_EQ(rows(std::string("SELECT MIN(カウンタ), MAX(カウンタ), COUNT(DISTINCT "
                                       "カウンタ) FROM ") +
                           b.name),
                      "1|" + std::to_string(b.rowsPerPage) + "|" + std::to_string(b.rowsPerPage))
                << b.name;
        EXPECT_EQ(level(), 0);
    }
}

// Each column starts as its table says: texts empty ('' is not Null), the
// numbers Null, A350's 説明 and A380's 測点 without a value.
TEST_F(Records, NewRowsStartWithTheirInitialValues)
{
    // The queries below mostly name no sheet, so the one created here must be the only one in the
    // tables.
    for (const auto& m : Modules)
        ASSERT_EQ(m.create(3, 1, "Y009"), 0) << m.code;
    // COALESCE over several columns is Null only when all of them are, so a single 1, or a row
    // count, covers the whole list. Texts are tested with IS NULL or compared with '', which tells
    // an empty text from a missing one.
    struct Case
    {
        const char* name;
        const char* sql;
        const char* expected;
    } cases[] = {
        {"A090 plot texts and numbers",
         "SELECT 工事名 IS NULL, 耕区番号, 測定者, COALESCE(面積,BMORTPCH,BS,IH,FS合計,n_,FS平均,"
         "仕上高,長辺方向,短辺方向,FS1,FS18,FS36) IS NULL FROM T整地工_整地",
         "0|||1"},
        {"A090 base plot", "SELECT 耕区番号 IS NULL, FS36 IS NULL FROM T整地工_基盤整地", "0|1"},
        {"A090 topsoil and levee head",
         "SELECT 項目1 IS NULL, 項目3 IS NULL, COALESCE(設計厚,規格値上限1,規格値下限3,表土厚平均) "
         "IS NULL FROM T整地工_表土厚_畦畔工_HEAD",
         "0|0|1"},
        {"A090 bodies",
         "SELECT COUNT(*) FROM T整地工_表土厚_BODY WHERE COALESCE(測点,表土厚) IS NOT NULL", "0"},
        {"A350 head",
         "SELECT 測定者, ほ区番号 IS NULL, 表土厚 IS NULL, 耕土厚平均 IS NULL FROM "
         "T畑整地_HEAD",
         "|0|1|1"},
        {"A350 body",
         "SELECT COUNT(*) FROM T畑整地_BODY WHERE 管理点 = '' AND 説明 IS NULL AND "
         "COALESCE(表土面設計,表土面差,耕土厚差) IS NULL",
         "9"},
        {"A360 head", "SELECT 測定者 IS NULL, ほ区 IS NULL, 豆図番号 FROM T表土_管理_HEAD",
         "0|0|Y009"},
        {"A360 body",
         "SELECT COUNT(*) FROM T表土_管理_BODY WHERE 測点 = '' AND 説明 = '' AND 位置 = '' AND "
         "備考 = '' AND COALESCE(表土設計,表土差,耕作差) IS NULL",
         "21"},
        {"A370 body",
         "SELECT COUNT(*) FROM T表土_検査_BODY WHERE ほ区番号 = '' AND 測点 = '' AND 備考 = '' AND "
         "COALESCE(表土設計,表土検査,表土差,耕作検査,耕作差) IS NULL",
         "21"},
        {"A380 body",
         "SELECT COUNT(*) FROM T現況地盤工_BODY WHERE 測点 IS NULL AND 説明 = '' AND "
         "COALESCE(番号,計画高,丁張仮,丁張高,H,現況地盤高,切盛) IS NULL",
         "28"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.sql), c.expected) << c.name;
}

// A failing BODY insert must leave no HEAD row and no BODY row behind.
TEST_F(Records, FailingBodyInsertLeavesNothing)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        // The trigger lets six rows in and aborts the seventh, so HEAD and BODY rows have already
        // been written when the creation fails. It goes through the raw handle, on the same
        // connection the sheet uses.
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                     ("CREATE TEMP TRIGGER seventh BEFORE INSERT ON " +
                      std::string(m.bodies.front().name) +
                      " WHEN NEW.カウンタ = 7 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        EXPECT_NE(m.create(9, 1, "Y001"), 0);
        // The trigger must go before the next sheet's turn, which creates one under the same name.
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "DROP TRIGGER seventh", nullptr, nullptr,
                     nullptr);
        // Both counts being 0 shows that the rows written before the failure were rolled back, not
        // just the failing one.
        EXPECT_EQ(heads(m, 9), 0);
        EXPECT_EQ(bodies(m, 9, 1), 0);
        EXPECT_EQ(level(), 0);
    }
}

// Whichever statement fails, an operation is all or nothing and leaves no
// transaction open; a sweep over every statement of each operation.
TEST_F(Records, EveryFailingStatementRollsBackTheWholeOperation)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        // Sheet 20 with two pages is the state each run has to start from; "create" works on sheet
        // 21 and "addPage" on page 3, which do not exist in it.
        ASSERT_EQ(m.create(20, 1, "Y001"), 0);
        ASSERT_EQ(m.addPage(20, 2, 0), 0);
        const std::string before = keys(m);
        // An operation with the step that reverses it. It is undone whenever it succeeds, so that
        // the next run meets the same rows again.
        struct Op
        {
            const char* name;
            std::function<long()> run;
            std::function<void()> undo;
        };
        // Deleting sheet 20 with page 1 takes the HEAD rows and page 1 but leaves page 2, so
        // creating page 1 again restores the full state.
        const Op ops[] = {
            {"create", [&] { return m.create(21, 1, "Y001"); },
             [&] { ASSERT_EQ(m.deleteSheet(21, 1, 0), 0); }},
            {"addPage", [&] { return m.addPage(20, 3, 0); },
             [&] { ASSERT_EQ(m.deletePage(20, 3, 0), 0); }},
            {"deleteSheet", [&] { return m.deleteSheet(20, 1, 0); },
             [&] { ASSERT_EQ(m.create(20, 1, "Y001"), 0); }},
            {"deletePage", [&] { return m.deletePage(20, 2, 0); },
             [&] { ASSERT_EQ(m.addPage(20, 2, 0), 0); }},
        };
        for (const auto& op : ops)
            for (int n = 1; n <= pageRows(m) + 6; ++n) {
                Mod_DBIO::gAdoCon->failStatement(n);
                const long status = op.run();
                // Disarmed before the checks, whose own queries and the undo step would otherwise
                // run into the failure.
                Mod_DBIO::gAdoCon->failStatement(0);
                EXPECT_EQ(level(), 0) << op.name << " n=" << n;
                if (status != 0) {
                    // A reported failure must leave the keys of all rows as they were, so there is
                    // nothing to undo.
                    EXPECT_EQ(keys(m), before) << op.name << " n=" << n;
                    continue;
                }
                // An ASSERT inside the undo step leaves that step alone; the loop goes on and the
                // following comparisons show the difference.
                op.undo();
            }
    }
}

// Deleting a sheet removes its HEAD rows and only the given page.
TEST_F(Records, DeleteSheetRemovesOnlyItsPage)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        ASSERT_EQ(m.create(5, 1, "Y001"), 0);
        ASSERT_EQ(m.addPage(5, 2, 0), 0);
        // A second sheet shows that the deletion keeps to the given 管理番号.
        ASSERT_EQ(m.create(6, 1, "Y001"), 0);
        // The page given is 2, so the HEAD rows go although page 1 keeps its BODY rows.
        ASSERT_EQ(m.deleteSheet(5, 2, 0), 0);
        EXPECT_EQ(heads(m, 5), 0);
        EXPECT_EQ(bodies(m, 5, 2), 0);
        EXPECT_EQ(bodies(m, 5, 1), pageRows(m));
        EXPECT_EQ(heads(m, 6), long(m.heads.size()));
        EXPECT_EQ(bodies(m, 6, 1), pageRows(m));
    }
}

// The sheets with a sketch copy it between the HEAD and the BODY inserts,
// in the same transaction; a copy that fails leaves the sheet created. The
// number is quoted: an apostrophe neither breaks nor extends the insert.
TEST_F(Records, SketchSheetsCopyTheirMasterInsideTheCreation)
{
    // Besides the plain numbers there is a copy that reports failure, and two numbers with an
    // apostrophe, one of them carrying a statement of its own.
    struct Case
    {
        const char* code;
        long (*create)(long, long, long, const std::string&);
        const char* head;
        const char* number;
        // What the fake copy returns; the creation must give 0 even when this is -1.
        long copyStatus;
    } cases[] = {
        {"A360", modA360::gfCreateSheet, "T表土_管理_HEAD", "Y001", 0},
        {"A370", modA370::gfCreateSheet, "T表土_検査_HEAD", "Y002", 0},
        {"A380", modA380::gfCreateSheet, "T現況地盤工_HEAD", "Y003", 0},
        {"A380 missing master", modA380::gfCreateSheet, "T現況地盤工_HEAD", "Y099", -1},
        {"A360 apostrophe", modA360::gfCreateSheet, "T表土_管理_HEAD", "Y0'1", 0},
        {"A370 statement in the number", modA370::gfCreateSheet, "T表土_検査_HEAD",
         "Y');DELETE FROM T工事;--", 0},
    };
    // Raised before each use, so the cases work on sheets 41 to 46 and never meet each other's
    // rows.
    long sysId = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The fake is shared by all cases, so its list has to be emptied for the comparison with
        // exactly one entry.
        sketches.copies.clear();
        sketches.fail = c.copyStatus;
        ASSERT_EQ(c.create(++sysId, 1, 0, c.number), 0);
        // One copy per creation, into column 豆図 of the HEAD table, with the number unaltered and
        // branch number -1 handed in.
        EXPECT_EQ(sketches.copies,
                  (std::vector<std::string>{std::to_string(sysId) + ":" + c.number + "/-1/" +
                                            c.head + ".豆図"}));
        // Reading the number back shows that it was stored as text, apostrophe included.
        EXPECT_EQ(rows(std::string("SELECT 豆図番号 FROM ") + c.head +
                       " WHERE 管理番号=" + std::to_string(sysId)),
                  c.number);
        // The DELETE carried in the last number would have emptied this table; its one row must
        // still be there.
        EXPECT_EQ(count("T工事", "1=1"), 1);
    }
}

// A copy that raises inside the transaction fails nothing either.
TEST_F(Records, SketchCopyThatRaisesLeavesTheSheetCreated)
{
    // Stands in for a copy that throws instead of returning a status.
    struct Raising : shell::ISketchServices
    {
        long gfCopyMasterMamezu(long, const std::string&, const std::string&, const std::string&,
                                long&) override
        {
            throw vb::Error(3021, "sketch", "no current record");
        }
    } raising;
    shell::setSketchServices(&raising);
    // The error has to be caught within the creation, which then still returns 0 and has all 28
    // BODY rows.
    EXPECT_EQ(modA380::gfCreateSheet(8, 1, 0, "Y003"), 0);
    EXPECT_EQ(count("T現況地盤工_BODY", "管理番号=8"), 28);
    // The local object ends with this test body, before TearDown runs, so the registered pointer
    // must not be left on it.
    shell::setSketchServices(&sketches);
}

TEST_F(Records, SelectTextsReadThePageInCounterOrder)
{
    ASSERT_EQ(modA380::gfCreateSheet(4, 1, 0, "Y003"), 0);
    // With two pages of the same sheet in the table, the query for page 2 has something to leave
    // out.
    ASSERT_EQ(modA380::gfAddPage(4, 2, 0), 0);
    exec("UPDATE T現況地盤工_BODY SET 計画高 = カウンタ * 1.5 WHERE 管理番号 = 4");
    const SheetKey key{4, 2, 0};
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA380::gfGetSqlGenkyoBody(key), Mod_DBIO::gAdoCon),
              0);
    long expected = 1;
    for (; !rs->eof(); rs->MoveNext(), ++expected) {
        EXPECT_EQ(vb::CLng(rs->value("カウンタ")), expected);
        EXPECT_EQ(vb::CLng(rs->value("ページ番号")), 2);
    }
    // 28 rows raise the counter from 1 to 29. This also catches an empty result, for which the
    // loop would have checked nothing.
    EXPECT_EQ(expected, 29);
    EXPECT_EQ(rs->fieldCount(), 12);
    Mod_DBIO::gfCloseRecordset(rs);

    ASSERT_EQ(modA090::gfCreateSheet(4, 1, 0), 0);
    // The number of columns each SELECT has to deliver; a text that does not fit the tables
    // already fails to open. Several sheets have no rows here, which does not matter, since an
    // empty recordset still has its fields.
    struct Case
    {
        std::string sql;
        int fields;
    } cases[] = {
        {modA090::gfGetSqlSeichiHead(key, false), 13},
        {modA090::gfGetSqlSeichiFS(key, true), 37},
        {modA090::gfGetSqlSeichiAll(key, true), 48},
        {modA090::gfGetSqlHyodoBody({4, 1, 0}), 5},
        {modA090::gfGetSqlHyodoKeihanHead(key), 6},
        {modA090::gfGetSqlKeihanBody({4, 1, 0}), 6},
        {modA350::gfGetSqlA350Head(key), 10},
        {modA350::gfGetSqlA350Body(key), 20},
        {modA360::gfGetSqlA360Head(4), 5},
        {modA360::gfGetSqlA360Body(4, 1), 13},
        {modA370::gfGetSqlA370Head(4), 4},
        {modA370::gfGetSqlA370Body(4, 1), 16},
        {modA380::gfGetSqlGenkyoHead(key), 4},
    };
    for (const auto& c : cases) {
        Mod_DBIO::AdoRecordset r;
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(r, c.sql, Mod_DBIO::gAdoCon), 0) << c.sql;
        EXPECT_EQ(r->fieldCount(), c.fields) << c.sql;
        Mod_DBIO::gfCloseRecordset(r);
    }
}

// The registry passes the node's sketch number to the sheets that keep one.
TEST_F(Records, RegistryCreatesWithTheNodesSketchNumber)
{
    // The sheets must be registered before gfSelectObject can find them by their code.
    landlevel::registerSheets();
    EXPECT_EQ(
        Mod_SelectObject::gfSelectObject(Mod_SelectObject::soCreateSheet, "A370", 12, 1, 0, "Y002"),
        0);
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T表土_検査_HEAD WHERE 管理番号 = 12"), "Y002");
    // A090 keeps no sketch and is created with an empty number. It can share 管理番号 12 with A370
    // because their tables are separate.
    EXPECT_EQ(
        Mod_SelectObject::gfSelectObject(Mod_SelectObject::soCreateSheet, "A090", 12, 1, 0, ""), 0);
    EXPECT_EQ(count("T整地工_畦畔工_BODY", "管理番号 = 12"), 3);
    EXPECT_EQ(
        Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, "A090", 12, 1, 0, ""), 0);
    // The deletion goes through the same registry and must reach A090's own HEAD tables, of which
    // one is checked.
    EXPECT_EQ(count("T整地工_整地", "管理番号 = 12"), 0);
}

} // namespace
