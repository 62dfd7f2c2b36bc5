/*
 * Builds the SQL of the pile-head sheet and passes the sheet and page operations on to the shared
 * pile record functions. Tables gives those functions the table names and the insert builders of
 * this sheet. The form and the report read the body through the column list in valueColumns, whose
 * order is part of the contract.
 */
#include "sheets/river_bridge_pile/A240/modA240.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/river_bridge_pile/PileRecords.h"

namespace modA240 {

namespace {

std::string selectColumns()
{
    std::string sql = "SELECT ";
    // The values come first and the keys last, so that a value's place in the result is its place
    // in valueColumns().
    for (const auto& c : valueColumns())
        sql += c + ",";
    return sql + "管理番号,ページ番号,カウンタ FROM T基礎杭頭_BODY";
}

std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

} // namespace

const std::vector<std::string>& valueColumns()
{
    // The form and the report address these by index, 0 for 杭番号 and 19 for 備考, so an inserted or
    // moved name shifts their columns too.
    static const std::vector<std::string> columns = {
        "杭番号", "杭長設計", "杭長実測", "杭長差", "H設計",   "H実測",    "H差",
        "H1設計", "H1実測",   "H1差",     "H2設計", "H2実測",  "H2差",     "H3設計",
        "H3実測", "H3差",     "杭高設計", "杭高実測", "杭高差", "備考"};
    return columns;
}

std::string mfInsertHeadSql(long sysId, const std::string& mamezuNo)
{
    // The sketch number goes in quoted: it names a master, never SQL.
    return " INSERT INTO T基礎杭頭_HEAD( 管理番号,工事名,測定者,工種番号,工種名称,種別番号,"
           "種別名称,豆図番号,豆図1,豆図2,豆図3,杭径,杭長) VALUES(" +
           std::to_string(sysId) + ",'','',Null,'',Null,''," + Mod_ValCheck::gfSqlText(mamezuNo) +
           ",'','','',Null,Null)";
}

std::string mfInsertBodySql(long sysId, long pageNo)
{
    // One initial value per column: Null for the first nineteen and an empty string for 備考.
    std::vector<std::string> initial(valueColumns().size() - 1, "Null");
    initial.push_back("''");
    return family::sqlInsertEmptyRow(BodyTable, valueColumns(), sysId, pageNo, 1, nullptr,
                                     &initial);
}

namespace {
const river_bridge_pile::PileTables Tables = {HeadTable, BodyTable, mfInsertHeadSql, mfInsertBodySql,
                                              false};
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

std::string gfGetSqlHead(const SheetKey& key)
{
    // Selected by 管理番号 alone, since the pages of a sheet share one head row.
    return "SELECT 管理番号,測定者,工種番号,工種名称,種別番号,種別名称,豆図番号,豆図1,杭径,杭長 "
           "FROM T基礎杭頭_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return selectColumns() + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlBodyReport(const SheetKey& key)
{
    // With counters 1, 2 and 3 on the page, rows 1 and 2 are returned. The subquery repeats both
    // keys because the highest カウンタ has to be that of this page. A page holding only its entry row
    // gives an empty result, which rptA240 prints as blank lines.
    return selectColumns() + pageWhere(key) +
           " AND カウンタ NOT IN  (SELECT MAX(カウンタ) FROM T基礎杭頭_BODY WHERE  管理番号 = " +
           std::to_string(key.管理番号) + " AND ページ番号=" + std::to_string(key.ページ番号) +
           ") ORDER BY カウンタ;";
}

} // namespace modA240
