// Record operations of the family's data modules (A010-A040, A390), one table of
// sheet codes driving the same cases, and the SELECT texts they pair with.

#include "sheets/family/testing/SheetFixture.h"
#include "ado/Connection.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A030/modA030.h"
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A390/modA390.h"
#include "sheets/roadbase/RoadbaseSheets.h"
#include "shell/Mod_SelectObject.h"

#include <algorithm>

using namespace sheettest;

namespace {

// A BODY table with the fixed number of rows that one page takes up in it.
struct BodyTable
{
    const char* name;
    long rowsPerPage;
};

// What the shared cases need to know about one sheet code. The three arguments of each operation
// are 管理番号, page number and 様式枝番号, in that order; the cases here pass 0 for the last.
struct Module
{
    const char* code;
    const char* head;
    std::vector<BodyTable> bodies;
    long (*create)(long, long, long);
    long (*deleteSheet)(long, long, long);
    long (*addPage)(long, long, long);
    long (*deletePage)(long, long, long);
};

// A030 spreads a page over three BODY tables, 20 + 4 + 9 = 33 rows, while the other codes use one
// table. A code added here joins every case that loops over this table.
const Module Modules[] = {
    {"A010", "T総括表_HEAD", {{"T総括表_BODY", 30}}, modA010::gfCreateSheet,
     modA010::gfDeleteSheet, modA010::gfAddPage, modA010::gfDeletePage},
    {"A020", "T路盤工_砂利_HEAD", {{"T路盤工_砂利_BODY", 20}}, modA020::gfCreateSheet,
     modA020::gfDeleteSheet, modA020::gfAddPage, modA020::gfDeletePage},
    {"A030",
     "T路盤工_舗装_HEAD",
     {{"T路盤工_舗装_BODY1", 20}, {"T路盤工_舗装_BODY2", 4}, {"T路盤工_舗装_BODY3", 9}},
     modA030::gfCreateSheet,
     modA030::gfDeleteSheet,
     modA030::gfAddPage,
     modA030::gfDeletePage},
    {"A040", "T下層_表層_上層_HEAD", {{"T下層_表層_上層_BODY", 20}}, modA040::gfCreateSheet,
     modA040::gfDeleteSheet, modA040::gfAddPage, modA040::gfDeletePage},
    {"A390", "T路床工_HEAD", {{"T路床工_BODY", 15}}, modA390::gfCreateSheet,
     modA390::gfDeleteSheet, modA390::gfAddPage, modA390::gfDeletePage},
};

// Rows of all BODY tables of a page.
long pageRows(const Module& m)
{
    long n = 0;
    for (const auto& b : m.bodies)
        n += b.rowsPerPage;
    return n;
}

// The helpers take their table names from Module and add up over its BODY tables, so one case
// serves sheets with one such table as well as A030 with three.
class Records : public SheetData
{
protected:
    // No page in the filter: the HEAD row belongs to the sheet, not to a page.
    long heads(const Module& m, long sysId)
    {
        return count(m.head, "管理番号=" + std::to_string(sysId));
    }
    long bodies(const Module& m, long sysId, long page)
    {
        long n = 0;
        for (const auto& b : m.bodies)
            n += count(b.name, "管理番号=" + std::to_string(sysId) +
                                   " AND ページ番号=" + std::to_string(page));
        return n;
    }
    // Keys of every BODY row and HEAD row, to compare states.
    std::string keys(const Module& m)
    {
        // Only key columns go into the text, so equal texts prove that the same rows exist, not
        // that their value columns are unchanged.
        std::string out;
        for (const auto& b : m.bodies)
            out += rows(std::string("SELECT 管理番号, ページ番号, カウンタ FROM ") + b.name +
                        " ORDER BY 1, 2, 3") +
                   "/";
        return out + rows(std::string("SELECT 管理番号 FROM ") + m.head);
    }
    // 0 means that no transaction is open; every operation must return to it, whether it succeeds
    // or fails.
    int level() const { return Mod_DBIO::gAdoCon->transactionLevel(); }
};

TEST_F(Records, CreateMakesTheHeadAndOneEmptyPage)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        // The counter query below has no WHERE clause, so it relies on this being the only sheet
        // in the tables. With 20 rows per page it expects 1|20|20, which rules out gaps and
        // repeated counters.
        ASSERT_EQ(m.create(7, 1, 0), 0);
        EXPECT_EQ(heads(m, 7), 1);
        EXPECT_EQ(bodies(m, 7, 1), pageRows(m));
        // Counters 1..N and every value column Null.
        for (const auto& b : m.bodies)
            EXPECT_EQ(rows(std::string(
                               "SELECT MIN(カウンタ), MAX(カウンタ), COUNT(DISTINCT カウンタ) FROM ") +
                           b.name),
                      "1|" + std::to_string(b.rowsPerPage) + "|" + std::to_string(b.rowsPerPage))
                << b.name;
        EXPECT_EQ(level(), 0);
    }
    // COALESCE gives the first value that is not Null, so a single filled column would make its
    // row count; 0 proves that all the listed columns are Null in every row.
    const std::string nonNull = rows("SELECT COUNT(*) FROM T路盤工_砂利_BODY WHERE "
                                     "COALESCE(測点,追加距離,左横断計画高,左横断実測高,左横断設計_,"
                                     "左横断巾,左横断差,縦断計画高,縦断実測高,縦断差,右横断計画高,"
                                     "右横断実測高,右横断設計_,右横断巾,右横断差) "
                                     "IS NOT NULL");
    EXPECT_EQ(nonNull, "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T総括表_BODY WHERE "
                   "COALESCE(工種,種別,単位,設計,管理,差,備考) IS NOT NULL"),
              "0");
    EXPECT_EQ(rows("SELECT 工事名, 工事場所, 内容 FROM T総括表_HEAD"), "||");
    // A new A030 head is not blank throughout: 下上区 and 工事規模 start at 1 and ブルーフローリング at 0.
    EXPECT_EQ(rows("SELECT 工事名, 測定者, 設計厚, 下上区, 工事規模, ブルーフローリング FROM "
                   "T路盤工_舗装_HEAD"),
              "|||1|1|0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路盤工_舗装_BODY2 WHERE "
                   "COALESCE(管理項目,土場名,設計数量,塑性指数,最大乾燥密度,最適含水比,修正CBR,"
                   "フルイ分け試験) IS NOT NULL"),
              "0");
}

// A failing 5th BODY insert must leave no HEAD row and no BODY row behind.
TEST_F(Records, FailingFifthBodyInsertLeavesNothing)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        // The trigger aborts the insert of counter 5 into the first BODY table, so the creation
        // breaks off partway through a page.
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                     ("CREATE TEMP TRIGGER fifth BEFORE INSERT ON " +
                      std::string(m.bodies.front().name) +
                      " WHEN NEW.カウンタ = 5 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        EXPECT_NE(m.create(9, 1, 0), 0);
        // The next round creates a trigger of the same name, so this one has to go first.
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "DROP TRIGGER fifth", nullptr, nullptr, nullptr);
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
        // Sheet 20 with two pages is the state that every round starts from: it gives the
        // deletions something to remove. The create case uses the free number 21, because a second
        // create of 20 would be refused anyway.
        ASSERT_EQ(m.create(20, 1, 0), 0);
        ASSERT_EQ(m.addPage(20, 2, 0), 0);
        const std::string before = keys(m);
        struct Op
        {
            const char* name;
            std::function<long()> run;
        };
        const Op ops[] = {
            {"create", [&] { return m.create(21, 1, 0); }},
            {"addPage", [&] { return m.addPage(20, 3, 0); }},
            {"deleteSheet", [&] { return m.deleteSheet(20, 1, 0); }},
            {"deletePage", [&] { return m.deletePage(20, 2, 0); }},
        };
        // The largest operations write at most one HEAD row and one page, 21 rows for A020. The
        // sweep runs to 24 there, which leaves room for statements other than the inserts.
        // Deletions need far fewer, so many of their rounds succeed and have to be undone.
        for (const auto& op : ops)
            for (int n = 1; n <= pageRows(m) + 4; ++n) {
                Mod_DBIO::gAdoCon->failStatement(n);
                const long status = op.run();
                // Disarmed before the checks, because they run statements of their own that could
                // otherwise be the one to fail.
                Mod_DBIO::gAdoCon->failStatement(0);
                EXPECT_EQ(level(), 0) << op.name << " n=" << n;
                // After a failure the state must equal the starting one, so the next round can
                // begin without any repair.
                if (status != 0) {
                    EXPECT_EQ(keys(m), before) << op.name << " n=" << n;
                    continue;
                }
                // Succeeded before the n-th statement: undo it for the next round.
                if (std::string(op.name) == "create")
                    ASSERT_EQ(m.deleteSheet(21, 1, 0), 0);
                else if (std::string(op.name) == "addPage")
                    ASSERT_EQ(m.deletePage(20, 3, 0), 0);
                else if (std::string(op.name) == "deleteSheet") {
                    // The deletion took the HEAD row and page 1 but not page 2, so creating the
                    // sheet with page 1 restores the starting state exactly.
                    ASSERT_EQ(m.create(20, 1, 0), 0);
                } else
                    ASSERT_EQ(m.addPage(20, 2, 0), 0);
            }
        // Both calls are needed to clear sheet 20: the first takes the HEAD row and page 1, the
        // second takes page 2.
        m.deleteSheet(20, 1, 0);
        m.deletePage(20, 2, 0);
    }
}

// Deleting a sheet removes its HEAD row and only the given page.
TEST_F(Records, DeleteSheetRemovesOnlyItsPage)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        ASSERT_EQ(m.create(5, 1, 0), 0);
        ASSERT_EQ(m.addPage(5, 2, 0), 0);
        // Sheet 6 stands beside sheet 5 to show that deletions keep to their own 管理番号.
        ASSERT_EQ(m.create(6, 1, 0), 0);

        ASSERT_EQ(m.deletePage(5, 1, 0), 0);
        EXPECT_EQ(bodies(m, 5, 1), 0);
        EXPECT_EQ(bodies(m, 5, 2), pageRows(m));
        EXPECT_EQ(heads(m, 5), 1) << "deleting a page keeps the HEAD row";

        // Page 1 is put back so that deleting the sheet through page 2 has another page to leave
        // alone.
        ASSERT_EQ(m.addPage(5, 1, 0), 0);
        // The HEAD row goes whichever page is named, but BODY rows go only for that page. To
        // remove a whole sheet, a caller must delete its other pages separately.
        ASSERT_EQ(m.deleteSheet(5, 2, 0), 0);
        EXPECT_EQ(heads(m, 5), 0);
        EXPECT_EQ(bodies(m, 5, 2), 0);
        EXPECT_EQ(bodies(m, 5, 1), pageRows(m)) << "the other page of the same 管理番号 stays";
        EXPECT_EQ(heads(m, 6), 1);
        EXPECT_EQ(bodies(m, 6, 1), pageRows(m));
    }
}

// A second create of the same sheet is refused as a whole, not doubled.
TEST_F(Records, CreatingAnExistingSheetFailsAndKeepsIt)
{
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        ASSERT_EQ(m.create(3, 1, 0), 0);
        // Same number and page as before. Besides the error status, the counts below must show one
        // HEAD row and one page, so nothing of the second attempt may remain.
        EXPECT_NE(m.create(3, 1, 0), 0);
        EXPECT_EQ(heads(m, 3), 1);
        EXPECT_EQ(bodies(m, 3, 1), pageRows(m));
    }
}

TEST_F(Records, RegistryRunsTheOperationsOfEveryCode)
{
    using namespace Mod_SelectObject;
    // Registers explicitly, so the case does not depend on what an earlier test left in the
    // registry.
    roadbase::registerSheets();
    for (const auto& m : Modules) {
        SCOPED_TRACE(m.code);
        EXPECT_TRUE(isSheetRegistered(m.code));
        EXPECT_EQ(gfSelectObject(soCreateSheet, m.code, 40, 1, 0, ""), 0);
        // A code with a suffix, such as A010-001, must reach the same module as the bare code.
        EXPECT_EQ(gfSelectObject(soAddPage, std::string(m.code) + "-001", 40, 2, 0, ""), 0);
        EXPECT_EQ(bodies(m, 40, 2), pageRows(m));
        // Page 2 has to be deleted on its own, because the sheet deletion that follows names page
        // 1 and takes only that page's rows.
        EXPECT_EQ(gfSelectObject(soDeletePage, m.code, 40, 2, 0, ""), 0);
        EXPECT_EQ(gfSelectObject(soDeleteSheet, m.code, 40, 1, 0, ""), 0);
        EXPECT_EQ(heads(m, 40), 0);
        EXPECT_EQ(bodies(m, 40, 1), 0);
    }
}

// A030's record statements as the data file is given them, blanks included:
// the first of each kind (the rows after it differ only in カウンタ).
TEST_F(Records, A030StatementsAreWrittenAsTheyStand)
{
    std::vector<std::string> seen;
    // Runs one operation with SQLite's statement trace switched on and passes its status back.
    // Afterwards seen holds the texts of that operation alone, in the order in which the
    // statements started.
    const auto trace = [&](const std::function<long()>& op) {
        seen.clear();
        // SQLite takes a plain C function pointer here, so the lambda captures nothing and gets
        // the list through the context argument.
        sqlite3_trace_v2(
            Mod_DBIO::gAdoCon->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void* stmt, void*) {
                // The text belongs to the statement and goes away with it, so it is copied into a
                // string at once.
                static_cast<std::vector<std::string>*>(ctx)->push_back(
                    sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
                return 0;
            },
            &seen);
        const long status = op();
        // Switched off again so that later queries neither add to the list nor call back after the
        // list is gone.
        sqlite3_trace_v2(Mod_DBIO::gAdoCon->handle(), 0, nullptr, nullptr);
        return status;
    };
    // Searching backwards from position 0 can match only at the very start, so the leading blank
    // in the given text counts. When nothing matches, the marker text makes the failed comparison
    // readable.
    const auto first = [&](const std::string& start) {
        for (const auto& s : seen)
            if (s.rfind(start, 0) == 0)
                return s;
        return std::string("(none)");
    };
    // Using page 2 tells the numbers apart in the expected texts: VALUES(5,2,1 is 管理番号 5, page 2,
    // counter 1.
    ASSERT_EQ(trace([] { return modA030::gfCreateSheet(5, 2, 0); }), 0);
    EXPECT_EQ(first(" INSERT INTO T路盤工_舗装_HEAD"),
              " INSERT INTO T路盤工_舗装_HEAD( 管理番号,工事名,測定者,設計厚,下上区,工事規模,"
              "ブルーフローリング) VALUES(5,'','',Null,1,1,0)");
    EXPECT_EQ(first(" INSERT INTO T路盤工_舗装_BODY1"),
              " INSERT INTO T路盤工_舗装_BODY1( 管理番号,ページ番号,カウンタ,測点,追加距離,抜取個所,"
              "実測厚,差) VALUES(5,2,1,Null,Null,Null,Null,Null)");
    EXPECT_EQ(first(" INSERT INTO T路盤工_舗装_BODY2"),
              " INSERT INTO T路盤工_舗装_BODY2(管理番号,ページ番号,カウンタ,管理項目,土場名,設計数量,"
              "塑性指数,最大乾燥密度,最適含水比,修正CBR,フルイ分け試験) "
              "VALUES(5,2,1,Null,Null,Null,Null,Null,Null,Null,Null)");
    EXPECT_EQ(first(" INSERT INTO T路盤工_舗装_BODY3"),
              " INSERT INTO T路盤工_舗装_BODY3( 管理番号,ページ番号,カウンタ,測点,追加距離,抜取個所,"
              "基準密度,現場乾燥密度,締め固度) VALUES(5,2,1,Null,Null,Null,Null,Null,Null)");
    // Counting every insert catches extra or missing rows, which the comparison of first
    // statements alone would not notice.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& s) { return s.rfind(" INSERT", 0) == 0; }),
              34)
        << "the head and 20 + 4 + 9 rows";
    ASSERT_EQ(trace([] { return modA030::gfDeleteSheet(5, 2, 0); }), 0);
    EXPECT_EQ(first(" DELETE FROM T路盤工_舗装_HEAD"),
              " DELETE FROM T路盤工_舗装_HEAD WHERE  管理番号=5");
    EXPECT_EQ(first(" DELETE FROM T路盤工_舗装_BODY2"),
              " DELETE FROM T路盤工_舗装_BODY2 WHERE  管理番号=5 AND ページ番号=2");
}

// The entry forms' links and the reports read fields by position.
TEST_F(Records, SelectTextsGiveTheFieldsInTheirFixedOrder)
{
    // Only page 2 is created, so the last check can ask for page 1 and show that the page number
    // takes part in the filter.
    ASSERT_EQ(modA020::gfCreateSheet(8, 2, 0), 0);
    ASSERT_EQ(modA010::gfCreateSheet(8, 2, 0), 0);
    ASSERT_EQ(modA030::gfCreateSheet(8, 2, 0), 0);
    const SheetKey key{8, 2, 0};
    struct Row
    {
        const char* name;
        std::string sql;
        const char* fields;
        long rowCount;
    };
    // Names are compared as one joined list, so a moved, added or dropped field fails the case.
    // The order is that of the SELECT and can differ from the INSERT: A030's third body starts
    // with カウンタ, which its INSERT puts third.
    const Row cases[] = {
        {"A020 head", modA020::gfGetSqlHead(key), "管理番号,測定者", 1},
        {"A020 body", modA020::gfGetSqlBody(key),
         "測点,追加距離,左横断計画高,左横断実測高,左横断巾,左横断設計_,左横断差,縦断計画高,"
         "縦断実測高,縦断差,右横断計画高,"
         "右横断実測高,右横断巾,右横断設計_,右横断差,管理番号,ページ番号,カウンタ",
         20},
        {"A010 naiyo", modA010::gfGetSqlA010Naiyo(key), "管理番号,内容", 1},
        {"A010 body", modA010::gfGetSqlA010Body(key),
         "工種,種別,単位,設計,管理,差,備考,管理番号,カウンタ", 30},
        {"A030 head", modA030::gfGetSqlA030Head(key),
         "管理番号,測定者,設計厚,下上区,工事規模,ブルーフローリング", 1},
        {"A030 body1", modA030::gfGetSqlA030Body1(key),
         "測点,追加距離,抜取個所,実測厚,差,管理番号,ページ番号,カウンタ", 20},
        {"A030 body2", modA030::gfGetSqlA030Body2(key),
         "管理項目,土場名,設計数量,塑性指数,最大乾燥密度,最適含水比,修正CBR,フルイ分け試験,"
         "管理番号,ページ番号,カウンタ",
         4},
        {"A030 body3", modA030::gfGetSqlA030Body3(key),
         "カウンタ,測点,追加距離,抜取個所,基準密度,現場乾燥密度,締め固度,管理番号,ページ番号", 9},
    };
    for (const auto& c : cases) {
        Mod_DBIO::AdoRecordset rs;
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, c.sql, Mod_DBIO::gAdoCon), 0) << c.name;
        std::string names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names += (i ? "," : "") + rs->Fields(i).Name();
        EXPECT_EQ(names, c.fields) << c.name;
        long n = 0;
        for (; !rs->eof(); rs->MoveNext())
            ++n;
        EXPECT_EQ(n, c.rowCount) << c.name;
    }
    EXPECT_EQ(rows(modA020::gfGetSqlBody(SheetKey{8, 1, 0})), "") << "another page has no rows";
}

// The general list's header comes from the job through the report tree.
TEST_F(Records, GeneralListHeadReadsTheJobThroughTheTree)
{
    ASSERT_EQ(modA010::gfCreateSheet(12, 1, 0), 0);
    exec("UPDATE T総括表_HEAD SET 内容 = '舗装補修' WHERE 管理番号 = 12");
    EXPECT_EQ(rows(modA010::gfGetSqlA010Head(SheetKey{12, 1, 0})), "")
        << "no report-tree row: no head";
    // The tree row ties 管理番号 12 to a job. Name and site then come from that job, while 内容 comes
    // from the sheet's own HEAD row.
    treeRow(12, 1);
    EXPECT_EQ(rows(modA010::gfGetSqlA010Head(SheetKey{12, 1, 0})),
              "県道改良工事|北区一丁目|舗装補修");
    // Points the tree row at a job that does not exist. The head row is still returned, with its
    // job fields Null, whereas without a tree row there is no row at all.
    exec("UPDATE Tレポートツリー SET 工事番号 = 99 WHERE 管理番号 = 12");
    EXPECT_EQ(rows(modA010::gfGetSqlA010Head(SheetKey{12, 1, 0})), "||舗装補修")
        << "missing job: Null name and site";
}

} // namespace
