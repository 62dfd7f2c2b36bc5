/*
 * Builds the SQL for one sheet's records and runs its inserts and deletes: a head row keyed by
 * 管理番号 alone, and rows in seven section tables keyed by 管理番号 and ページ番号. The list in sections()
 * drives page inserts, page deletes and the selects of all sections but the fourth. The four
 * create, delete, add and remove entry points hand their steps to family::runInTransaction, while
 * the gfGetSql functions only return text. gfBodyColumn reads column names back out of that text,
 * so its answers follow the selects.
 */
#include "sheets/paving/A170/modA170.h"

#include "sheets/family/SheetRecords.h"
#include "vb/Format.h"
#include "vb/DateTime.h"

#include <algorithm>
#include <vector>

namespace modA170 {

namespace {

// gfGetSqlHosouHead spells this table name out itself, so a rename has to be made there too.
const char* const Head = "T舗装工事_HEAD";

// A section's table: its value columns after the keys, the literal each
// row starts with (per row where rows differ), and the rows of a page.
struct Section
{
    const char* table;
    long rows; // 0: one row per page without カウンタ
    // Matched by position with the literals in initial, so both lists need the same order and
    // length.
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> initial; // per row, or one for all
};

const std::vector<Section>& sections()
{
    // The order is fixed: section n sits at index n - 1. The initial values are SQL text pasted in
    // as they stand, so text literals carry their own quotes.
    static const std::vector<Section> s = {
        {"T舗装工事_BODY1",
         4,
         {"管理番号R", "ページ番号R", "管理項目", "土場名", "設計数量", "そ性指数", "最大乾燥密度",
          "修正CBR", "フルイ分試験1", "フルイ分試験2", "配合設計"},
         {{"Null", "Null", "''", "''", "Null", "''", "Null", "Null", "Null", "Null", "Null"}}},
        {"T舗装工事_BODY2",
         2,
         {"フルイの種類", "項目1", "項目2", "項目3", "摘要"},
         {{"'2.36㎜'", "Null", "Null", "Null", "''"}, {"'0.075㎜'", "Null", "Null", "Null", "''"}}},
        {"T舗装工事_BODY3",
         3,
         {"管理番号R", "ページ番号R", "名称", "密度_実際", "密度_理論", "AS量", "空隙率", "飽和度",
          "安定度", "フロー値", "製造会社名"},
         {{"Null", "Null", "''", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "''"}}},
        {"T舗装工事_BODY4",
         0,
         {"名称1", "名称2", "名称3", "基準密度1", "基準密度2", "基準密度3", "摘要"},
         {{"''", "''", "''", "Null", "Null", "Null", "''"}}},
        {"T舗装工事_BODY5",
         3,
         {"名称", "厚さ_設計", "厚さ_実施", "厚さ_結果", "密度_設計", "密度_実施", "密度_結果", "摘要"},
         {{"''", "Null", "Null", "Null", "Null", "Null", "Null", "''"}}},
        {"T舗装工事_BODY6",
         3,
         {"名称", "アスファルト量", "骨材通過率_2_36", "骨材通過率_0_075", "摘要"},
         {{"''", "Null", "Null", "Null", "''"}}},
        {"T舗装工事_BODY7",
         3,
         {"品名", "針入度", "製造会社", "納入会社", "摘要"},
         {{"''", "''", "''", "''", "''"}}},
    };
    return s;
}

long mfInsertHosouHead(long sysId)
{
    // The period columns start as the moment of creation, written as a date
    // the data layer reads back unchanged.
    const std::string now = "'" + vb::Format(vb::Variant(vb::Now()), "yyyy/mm/dd hh:nn:ss") + "'";
    return family::executeStatement(
        " INSERT INTO " + std::string(Head) +
        "( 管理番号,工事名,測定者,工事名称,工事箇所,工期開始日,工期終了日,請負者名,監督員,摘要,"
        "名称1,名称2,名称3) VALUES(" +
        std::to_string(sysId) + ",'','','',''," + now + "," + now + ",'','','','','','')");
}

long mfInsertSection(const Section& s, long sysId, long pageNo)
{
    // This table has no カウンタ, so the INSERT is put together here with the two keys only, and just
    // the first list of initial is used.
    if (s.rows == 0) {
        std::string sql = " INSERT INTO " + std::string(s.table) + "( 管理番号,ページ番号";
        for (const auto& c : s.columns)
            sql += "," + c;
        sql += ") VALUES(" + std::to_string(sysId) + "," + std::to_string(pageNo);
        for (const auto& v : s.initial[0])
            sql += "," + v;
        return family::executeStatement(sql + ")");
    }
    for (long i = 1; i <= s.rows; ++i) {
        // A single list serves every row; otherwise there must be one list per row. For
        // T舗装工事_BODY2, row 2 takes initial[1] and starts with '0.075㎜'; for T舗装工事_BODY1, row 4
        // still takes initial[0].
        const auto& initial = s.initial[s.initial.size() == 1 ? 0 : i - 1];
        // A nonzero status ends the loop and goes up to the caller; rows already inserted are not
        // removed here.
        if (const long status = family::executeStatement(
                family::sqlInsertEmptyRow(s.table, s.columns, sysId, pageNo, i, nullptr, &initial)))
            return status;
    }
    return 0;
}

long mfInsertHosouPage(long sysId, long pageNo)
{
    for (const auto& s : sections())
        if (const long status = mfInsertSection(s, sysId, pageNo))
            return status;
    return 0;
}

long mfDeleteHosouHead(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(Head, sysId));
}

long mfDeleteHosouPage(long sysId, long pageNo)
{
    for (const auto& s : sections())
        if (const long status = family::executeStatement(family::sqlDeletePage(s.table, sysId, pageNo)))
            return status;
    return 0;
}

std::string pageWhere(const SheetKey& key, bool ordered)
{
    // Pass ordered as false for the fourth section, which has no カウンタ to sort by.
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号) + (ordered ? " ORDER BY カウンタ" : "");
}

std::string selectAll(int n, const SheetKey& key)
{
    // n runs from 1 to 7 and is not checked. Section 4 must not come here, because the select
    // names カウンタ.
    const Section& s = sections()[std::size_t(n - 1)];
    std::string sql = "SELECT 管理番号,ページ番号,カウンタ";
    for (const auto& c : s.columns)
        sql += "," + c;
    return sql + " FROM " + s.table + pageWhere(key, true);
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertHosouHead(sysId); }, [&] { return mfInsertHosouPage(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfDeleteHosouHead(sysId); }, [&] { return mfDeleteHosouPage(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    // Adds section rows only, since the head row is shared by the pages of a 管理番号.
    return family::runInTransaction({[&] { return mfInsertHosouPage(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteHosouPage(sysId, pageNo); }});
}

std::string gfGetSqlHosouHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,工事名称,工事箇所,工期開始日,工期終了日,請負者名,監督員,摘要,"
           "名称1,名称2,名称3 FROM T舗装工事_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlHosouBody1(const SheetKey& key) { return selectAll(1, key); }
std::string gfGetSqlHosouBody2(const SheetKey& key) { return selectAll(2, key); }
std::string gfGetSqlHosouBody3(const SheetKey& key) { return selectAll(3, key); }

std::string gfGetSqlHosouBody4(const SheetKey& key)
{
    // Leaves out カウンタ, which the table lacks, and its 名称1 to 名称3, so 基準密度1 is the third column
    // here.
    return "SELECT 管理番号,ページ番号,基準密度1,基準密度2,基準密度3,摘要 FROM T舗装工事_BODY4" +
           pageWhere(key, false);
}

std::string gfGetSqlHosouBody5(const SheetKey& key) { return selectAll(5, key); }
std::string gfGetSqlHosouBody6(const SheetKey& key) { return selectAll(6, key); }
std::string gfGetSqlHosouBody7(const SheetKey& key) { return selectAll(7, key); }

std::string gfGetSqlHosouBody(int n, const SheetKey& key)
{
    return n == 4 ? gfGetSqlHosouBody4(key) : selectAll(n, key);
}

// Returns the column at a position counted from 1, keys included: for n = 5, index 4 gives 名称; for
// n = 4, index 3 gives 基準密度1. An index below 1 or past the last column gives an empty string. The
// default key affects only the WHERE clause, which is never reached.
std::string gfBodyColumn(int n, long index)
{
    // The names between SELECT and FROM, as the grids bind them.
    const std::string sql = gfGetSqlHosouBody(n, SheetKey{});
    // The parsing relies on the selects being plain names separated by commas without spaces, with
    // one space before FROM.
    const std::size_t from = sql.find(" FROM ");
    std::size_t at = std::string("SELECT ").size();
    for (long k = 1; at < from; ++k) {
        // The last name has no comma after it, so the minimum stops it at FROM; the next step then
        // moves past from and ends the loop.
        const std::size_t end = std::min(sql.find(',', at), from);
        if (k == index)
            return sql.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

} // namespace modA170
