/*
 * Builds and runs the SQL behind a Schmidt-hammer sheet: one head row per 管理番号 and a block of
 * reading rows for each page. The create, add and delete operations run their statements through
 * family::runInTransaction, while the gfGetSql functions only return text for the caller to
 * execute. When a reading changes, the three UPDATE texts belong in the order reading, deviations,
 * adoption, since each works on what the one before it stored.
 */
#include "sheets/concrete/A220/modA220.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <vector>

namespace modA220 {

namespace {

// The value columns of a new reading row; 管理番号 and ページ番号 are not listed because insertEmptyRows
// gets them as arguments of their own.
const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> columns = {"測定", "偏差", "採用", "結果", "備考"};
    return columns;
}

// Limits an update to one page. The text ends without a space, so whatever a caller appends must
// start with one.
std::string keyWhere(const SheetKey& key)
{
    return std::string(" WHERE ") + " 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

// The values are SQL text: strings carry their own quotes and Null stands bare. No page number is
// stored, so pages added later share this one row.
long mfInsertSchmidtHead(long sysId)
{
    // Taken once so that 試験日 and 打設日 start at the same moment. In VB formats nn is the minutes, mm
    // the month.
    const std::string now = "'" + vb::Format(vb::Variant(vb::Now()), "yyyy/mm/dd hh:nn:ss") + "'";
    std::vector<family::InitialValue> values = {{"管理番号", std::to_string(sysId)},
                                                {"工事名", "''"},
                                                {"測定者", "''"},
                                                {"工種番号", "Null"},
                                                {"工種名称", "''"},
                                                {"種別番号", "Null"},
                                                {"種別名称", "''"},
                                                {"設計強度", "Null"},
                                                {"管理強度", "Null"},
                                                {"試験強度", "Null"},
                                                {"傾斜角度", "''"},
                                                {"試験日", now},
                                                {"打設日", now},
                                                {"材令", "Null"},
                                                {"測定数", "Null"},
                                                {"測定値合計", "Null"},
                                                {"採用数", "Null"},
                                                {"採用値合計", "Null"},
                                                {"写真", "Null"},
                                                {"備考", "''"}};
    return family::executeStatement(family::sqlInsertRow(HeadTable, values));
}

long mfInsertSchmidtBody(long sysId, long pageNo)
{
    return family::insertEmptyRows(BodyTable, bodyColumns(), sysId, pageNo, Readings);
}

long mfDeleteSchmidtBody(long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(BodyTable, sysId, pageNo));
}

} // namespace

// Head and readings go in as one transaction, so that a failure does not leave a head without its
// reading rows.
long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertSchmidtHead(sysId); },
                                     [&] { return mfInsertSchmidtBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertSchmidtBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(HeadTable, sysId)); },
         [&] { return mfDeleteSchmidtBody(sysId, pageNo); }});
}

// The head row stays, as it belongs to the sheet and not to one page.
long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteSchmidtBody(sysId, pageNo); }});
}

// rptA220 reads this row by position, with 管理番号 as column 0. Adding or moving a column here means
// changing the enum in its ActiveReport_ReportStart too.
std::string gfGetSqlSchmidtHead(const SheetKey& key)
{
    return std::string("SELECT") + " 管理番号" + ",測定者" + ",工種名称" + ",設計強度" +
           ",管理強度" + ",試験強度" + ",傾斜角度" + ",試験日" + ",打設日" + ",材令" +
           ",測定数" + ",測定値合計" + ",採用数" + ",採用値合計" + ",備考" + " FROM" +
           " Tシュミット_HEAD" + " WHERE" + " 管理番号=" + std::to_string(key.管理番号);
}

// Both bounds are included, so 1 and 20 give a whole page. The sort matters: the report numbers
// its cells by the order in which the rows arrive.
std::string gfGetSqlSchmidtBody(const SheetKey& key, long first, long last)
{
    return std::string("SELECT") + " 管理番号" + ",ページ番号" + ",カウンタ" + ",測定" +
           ",偏差" + ",'' AS DUMMY" + ",結果" + " FROM" + " Tシュミット_BODY" + " WHERE" +
           " 管理番号=" + std::to_string(key.管理番号) + " AND ページ番号=" +
           std::to_string(key.ページ番号) + " AND カウンタ BETWEEN " + std::to_string(first) +
           " AND " + std::to_string(last) + " ORDER BY カウンタ";
}

// The key's 管理番号 leads to the 発注先区分 of its report, and that picks the MT基準値 rows offered.
std::string gfGetSqlPlanKyodoList(const SheetKey& key)
{
    return std::string("SELECT") + " BS.項目 AS 項目" + ",BS.上限 AS 上限" + " FROM" +
           " (Tレポートツリー AS RP INNER JOIN MT基準値 AS BS" +
           " ON RP.発注先区分=BS.発注先区分)" + " WHERE" + " BS.様式番号=16" +
           " AND BS.豆図番号='X000'" + " AND BS.項目 Like '強度%'" +
           " AND RP.管理番号=" + std::to_string(key.管理番号) + " ORDER BY BS.項目";
}

std::string gfGetSqlSokuteiUpdate(const SheetKey& key, const vb::Variant& cell, long counter)
{
    std::string sql = " UPDATE Tシュミット_BODY SET";
    // The text test keeps an empty cell out of CLng, so that it is stored as Null and not as a
    // reading of 0. A cell of 32.5 is stored as 32, one of 33.5 as 34.
    if (vb::IsNumeric(cell) && !Mod_ValCheck::gfNullToStr(cell).empty())
        sql += " 測定 = " + std::to_string(vb::CLng(cell));
    else
        sql += " 測定 = Null";
    return sql + keyWhere(key) + " AND カウンタ=" + std::to_string(counter);
}

// A row without a reading gets a Null deviation even when the mean is not 0, because Null divided
// by a number stays Null.
std::string gfGetSqlHensaUpdate(const SheetKey& key, double mean)
{
    std::string sql = " UPDATE Tシュミット_BODY SET";
    if (mean != 0)
        // Rounded to 12 decimals so that the binary remainder of the division
        // decides nothing: 36 over a mean of 30 is exactly 0.2 (not adopted),
        // and 33 and 27 tie at 0.1.
        sql += " 偏差 = Round((測定 / " + family::numberText(mean).toStdString() + ")-1.0,12)";
    else
        sql += " 偏差 = Null";
    // gfGetSqlSaiyoUpdate only sets marks, so they are cleared here; otherwise a reading adopted
    // earlier would stay OK after the mean has moved.
    return sql + ",採用 = 0" + ",結果 = ' '" + keyWhere(key);
}

// With a mean of 30, the readings 30, 33, 27 and 36 deviate by 0, 0.1, -0.1 and 0.2; a count of 2
// adopts 30 and whichever of 33 and 27 has the lower カウンタ.
std::string gfGetSqlSaiyoUpdate(const SheetKey& key, long count)
{
    const std::string k = " 管理番号=" + std::to_string(key.管理番号) +
                          " AND ページ番号=" + std::to_string(key.ページ番号);
    // The page condition k is needed twice: カウンタ values repeat from page to page, so without the
    // outer one the same numbers would be marked on other pages as well.
    return std::string(" UPDATE Tシュミット_BODY SET") + " 採用 = -1" + ",結果 = '" + "OK" + "'" +
           " WHERE " + " カウンタ IN" + " (SELECT TOP " + std::to_string(count) + " カウンタ" +
           " FROM Tシュミット_BODY" + " WHERE" + "    " + k +
           " AND Abs([偏差]) Is Not Null" + " AND Abs([偏差])<0.2 ORDER BY Abs([偏差]),カウンタ )" +
           " AND" + k;
}

} // namespace modA220
