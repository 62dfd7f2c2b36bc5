/*
 * Builds the SQL of the pile sheet's head and body rows and prepares the tables its report prints
 * from. Creating and deleting sheets and pages goes to the shared pile operations, which receive
 * the table names and the two insert builders through Tables. For printing, gfMakeReportWork
 * copies the page's piles into the row table and lays them out side by side in the line table,
 * which gfGetSqlReport then reads. pileColumns gives the one column order that the grid query, the
 * copy, the layout and the report query share.
 */
#include "sheets/river_bridge_pile/A230/modA230.h"

#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/river_bridge_pile/PileRecords.h"
#include "sheets/family/WorkTable.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <vector>

namespace modA230 {

namespace {

const char* const RowTable = "T基礎杭打工RW";
const char* const LineTable = "T基礎杭打工W";

// The printed columns of a pile, in the order of the row table after カウンタ.
const std::vector<std::string>& pileColumns()
{
    // 偏心方向 must stay last: mfCopyBodyToRW copies the last column as text and those before it as
    // numbers.
    static const std::vector<std::string> columns = {
        "杭番号", "a設計", "a実測", "a差", "b設計", "b実測", "b差", "偏心量規格値", "偏心量実測値",
        "偏心方向"};
    return columns;
}

// Begins with a space so that it can follow a table name directly. It holds numbers only, so
// nothing needs quoting.
std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

// The page's piles but its entry line, numbered 1, 2, ... in カウンタ order;
// numbers stay numbers (anything else becomes Null), the direction a text.
long mfCopyBodyToRW(const SheetKey& key)
{
    std::string select = "SELECT カウンタ";
    for (const auto& c : pileColumns())
        select += "," + c;
    // The entry line is the row with the highest カウンタ: of rows 1, 2 and 5 the first two are
    // copied. A page with nothing but its entry line copies no row and still succeeds.
    select += std::string(" FROM ") + BodyTable + pageWhere(key) +
              " AND カウンタ NOT IN  (SELECT MAX(カウンタ) FROM " + BodyTable + pageWhere(key) +
              ") ORDER BY カウンタ";
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, select, Mod_DBIO::gAdoCon))
        return status;
    std::string insert = std::string("INSERT INTO ") + RowTable + " (カウンタ";
    std::string marks = "?";
    for (const auto& c : pileColumns()) {
        insert += "," + c;
        marks += ",?";
    }
    insert += ") VALUES (" + marks + ")";
    long status = 0;
    try {
        std::vector<vb::Variant> values;
        // The new number comes from i and not from the source row, which closes gaps: rows 1, 3
        // and 4 become 1, 2 and 3. The first failing insert ends the loop and its status is
        // returned.
        for (long i = 1; !rs->eof() && status == 0; rs->MoveNext(), ++i) {
            values.clear();
            values.emplace_back(i);
            // Field 0 is カウンタ, so the pile columns are fields 1 to 10, and the index of the last
            // one equals the column count.
            const int direction = int(pileColumns().size());
            for (int c = 1; c < direction; ++c)
                values.push_back(Mod_ValCheck::numberOrNull(rs->Fields(c).Value()));
            values.emplace_back(Mod_ValCheck::gfNullToStr(rs->Fields(direction).Value()));
            status = family::executeBound(insert, values);
        }
    } catch (const vb::Error& e) {
        // An error carrying the number 0 would read as success, so it is returned as -1.
        status = e.number() ? e.number() : -1;
    }
    // Reached after a caught error too, so the recordset is closed on both ways out.
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

} // namespace

std::string mfInsertHeadSql(long sysId, const std::string& mamezuNo)
{
    auto values = family::initialValues({"工事名", "測定者"}, "''");
    values.insert(values.begin(), {"管理番号", std::to_string(sysId)});
    values.push_back({"工種番号", "Null"});
    values.push_back({"工種名称", "''"});
    values.push_back({"種別番号", "Null"});
    values.push_back({"種別名称", "''"});
    // The other values are fixed SQL literals or numbers; this text comes from the caller and has
    // to be turned into an SQL literal first.
    values.push_back({"豆図番号", Mod_ValCheck::gfSqlText(mamezuNo)});
    values.push_back({"豆図1", "''"});
    values.push_back({"豆図2", "''"});
    values.push_back({"杭径", "Null"});
    values.push_back({"杭長", "Null"});
    return family::sqlInsertRow(HeadTable, values);
}

std::string mfInsertBodySql(long sysId, long pageNo)
{
    // Nine Nulls for the number columns, then two empty texts for 偏心方向 and 備考. The eleven entries
    // must match the column list below in number and order.
    std::vector<std::string> initial(9, "Null");
    initial.push_back("''");
    initial.push_back("''");
    std::vector<std::string> columns = pileColumns();
    columns.push_back("備考");
    return family::sqlInsertEmptyRow(BodyTable, columns, sysId, pageNo, 1, nullptr, &initial);
}

namespace {
const river_bridge_pile::PileTables Tables = {HeadTable, BodyTable, mfInsertHeadSql, mfInsertBodySql,
                                              true};
} // namespace

long gfCreateSheet(long sysId, long pageNo, long, const std::string& mamezuNo)
{
    return river_bridge_pile::createSheet(Tables, sysId, pageNo, mamezuNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return river_bridge_pile::deleteSheet(Tables, sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return river_bridge_pile::addPage(Tables, sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return river_bridge_pile::deletePage(Tables, sysId, pageNo);
}

// There is no page number in the condition, because the head row belongs to the whole sheet and is
// shared by its pages.
std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,工種番号,工種名称,種別番号,種別名称,杭径,杭長,豆図番号,豆図1 "
           "FROM T基礎杭打工_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

// The key columns come after the pile columns, so that the pile columns are grid columns 1 to 10,
// the numbers the form works with.
std::string gfGetSqlBody(const SheetKey& key)
{
    std::string sql = "SELECT ";
    for (const auto& c : pileColumns())
        sql += c + ",";
    return sql + "管理番号,ページ番号,カウンタ FROM " + BodyTable + pageWhere(key) +
           " ORDER BY カウンタ;";
}

long gfUpdateHensinKikaku(const SheetKey& key, const std::string& allowed)
{
    // The allowed value comes from a box the user typed into: it is bound,
    // and only a number is taken (anything else is Null).
    const std::string sql = "UPDATE T基礎杭打工_BODY SET 偏心量規格値=? WHERE 管理番号 = ? AND "
                            "ページ番号 = ? AND NOT ISNULL(a差) AND NOT ISNULL(b差)";
    // The order follows the three marks in the statement. An empty allowed text becomes Null,
    // which clears the value in the complete rows; rows lacking a difference, such as a blank
    // entry line, are not touched.
    const std::vector<vb::Variant> values{Mod_ValCheck::numberOrNull(vb::Variant(allowed)),
                                          vb::Variant(key.管理番号), vb::Variant(key.ページ番号)};
    return family::runInTransaction({[&] { return family::executeBound(sql, values); }});
}

long gfMakeReportWork(const SheetKey& key)
{
    family::WorkTableLayout layout;
    layout.rowTable = RowTable;
    layout.lineTable = LineTable;
    layout.columns = pileColumns();
    layout.blocks = Halves;
    layout.lines = LinesPerHalf;
    return family::runInTransaction({[] { return MOD_ADO::gfDeleteAllRows(LineTable); },
                                     [] { return MOD_ADO::gfDeleteAllRows(RowTable); },
                                     [&] { return mfCopyBodyToRW(key); },
                                     [&] { return family::gfLayOutWorkTable(layout); }});
}

std::string gfGetSqlReport()
{
    std::string sql = "SELECT カウンタ";
    // The half's number is appended to each name, as in 杭番号1 and 杭番号2, giving 21 columns with
    // カウンタ.
    for (int half = 1; half <= Halves; ++half)
        for (const auto& c : pileColumns())
            sql += "," + c + std::to_string(half);
    return sql + " FROM T基礎杭打工W ORDER BY カウンタ;";
}

} // namespace modA230
