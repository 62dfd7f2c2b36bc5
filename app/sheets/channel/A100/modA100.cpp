/*
 * Builds and runs the SQL for the sheet's two tables. The head holds one row per sheet, keyed by
 * 管理番号 alone, while the body holds the numbered lines of each page. Creating and deleting
 * functions pass their statements to family::runInTransaction; the query functions only return
 * text for the form and the report to open.
 */
#include "sheets/channel/A100/modA100.h"

#include "sheets/family/SheetRecords.h"

namespace modA100 {

namespace {

std::string n(long v)
{
    return std::to_string(v);
}

std::string pageWhere(const SheetKey& key)
{
    // Ends without a separator, so whatever is appended has to start with a space.
    return " WHERE" + std::string(" 管理番号=") + n(key.管理番号) + " AND ページ番号=" +
           n(key.ページ番号);
}

// The conditions that a row holds nothing a user typed.
std::string emptyRowCondition()
{
    // Text columns may hold Null, an empty string or blanks, and all three count as empty. Number
    // columns are tested for Null only, so a 0 counts as typed.
    std::string c = " AND Trim(Nz(ほ区,''))=''";
    for (const char* col : {"路線番号", "口径"})
        c += std::string(" AND ") + col + " Is Null";
    for (int i = 1; i <= 7; ++i)
        for (const char* stem : {"設計値", "実測値", "差"})
            c += std::string(" AND ") + stem + n(i) + " Is Null";
    for (const char* col : {"設計値8", "実測値8", "備考"})
        c += std::string(" AND Trim(Nz(") + col + ",''))=''";
    return c;
}

} // namespace

long mfInsertAnkyoHead(long sysId)
{
    std::string sql = std::string(" INSERT INTO T暗渠排水_HEAD(") + " 管理番号" + ",工事名" +
                      ",測定者";
    for (int i = 1; i <= 8; ++i)
        sql += ",項目" + n(i) + ",規格値上限" + n(i) + ",規格値下限" + n(i);
    sql += std::string(",断面") + ")" + " VALUES(" + n(sysId) + ",''" + ",''";
    // The values must follow the column list exactly: one text and two limits for each of the
    // eight items, then 断面.
    for (int i = 1; i <= 8; ++i)
        sql += std::string(",''") + ",Null" + ",Null";
    sql += std::string(",Null") + ")";
    return family::executeStatement(sql);
}

long mfInsertAnkyoBody(long sysId, long pageNo)
{
    std::string sql = std::string(" INSERT INTO T暗渠排水_BODY(") + " 管理番号" + ",ページ番号" +
                      ",カウンタ" + ",ほ区" + ",路線番号" + ",口径";
    for (int i = 1; i <= 7; ++i)
        sql += ",設計値" + n(i) + ",実測値" + n(i) + ",差" + n(i);
    sql += std::string(",設計値8") + ",実測値8" + ")" + " VALUES(" + n(sysId) + "," + n(pageNo) +
           ",1" + ",''";
    // Covers 路線番号, 口径 and the 7 × 3 item columns: 2 + 21 = 23. A changed column list needs this
    // count changed too.
    for (int i = 0; i < 23; ++i)
        sql += ",Null";
    sql += std::string(",''") + ",''" + ")";
    return family::executeStatement(sql);
}

long mfDeleteAnkyoHead(long sysId)
{
    return family::executeStatement(std::string(" DELETE FROM T暗渠排水_HEAD") + " WHERE " +
                                    " 管理番号=" + n(sysId));
}

long mfDeleteAnkyoBody(long sysId, long pageNo)
{
    return family::executeStatement(std::string(" DELETE FROM T暗渠排水_BODY") + " WHERE " +
                                    " 管理番号=" + n(sysId) + " AND ページ番号=" + n(pageNo));
}

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertAnkyoHead(sysId); }, [&] { return mfInsertAnkyoBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfDeleteAnkyoHead(sysId); }, [&] { return mfDeleteAnkyoBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertAnkyoBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    // The head row stays, since the sheet's other pages share it.
    return family::runInTransaction({[&] { return mfDeleteAnkyoBody(sysId, pageNo); }});
}

std::string gfGetSqlAnkyoHead(const SheetKey& key)
{
    return std::string("SELECT") + " 測定者" + ",断面" + " FROM" + " T暗渠排水_HEAD" + " WHERE" +
           " 管理番号=" + n(key.管理番号);
}

std::string gfGetSqlAnkyoBody(const SheetKey& key)
{
    // The form addresses grid columns by number, such as 3 for the counter, so the order of the
    // table's columns matters.
    return std::string(" SELECT") + " *" + " FROM" + " T暗渠排水_BODY" + pageWhere(key) +
           " ORDER BY" + " カウンタ;";
}

std::string gfGetSqlAnkyoBodyNoLast(const SheetKey& key)
{
    return std::string(" SELECT") + " *" + " FROM" + " T暗渠排水_BODY" + pageWhere(key) +
           " AND カウンタ NOT IN " + " (SELECT カウンタ FROM T暗渠排水_BODY" + pageWhere(key) +
           " AND カウンタ=(SELECT MAX(カウンタ)" + " FROM T暗渠排水_BODY" + pageWhere(key) + ")" +
           emptyRowCondition() + ") ORDER BY" + " カウンタ;";
}

} // namespace modA100
