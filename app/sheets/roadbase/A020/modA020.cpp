/*
 * Creates, deletes and reads the HEAD and BODY records of the sheet. The four public operations
 * combine the small insert and delete steps inside a transaction, and the two SELECT builders
 * serve both the entry form and the report.
 */
#include "sheets/roadbase/A020/modA020.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modA020 {

namespace {

const char* const Head = "T路盤工_砂利_HEAD";
const char* const Body = "T路盤工_砂利_BODY";

// The INSERT lists the slope before the width; the SELECT the other way.
const std::vector<std::string>& bodyValueColumns()
{
    static const std::vector<std::string> cols = {
        "測点",         "追加距離",     "左横断計画高", "左横断実測高", "左横断設計_",
        "左横断巾",     "左横断差",     "縦断計画高",   "縦断実測高",   "縦断差",
        "右横断計画高", "右横断実測高", "右横断設計_",  "右横断巾",     "右横断差"};
    return cols;
}

long mfInsertHead(long sysId)
{
    // The name fields start as empty strings rather than null.
    return family::executeStatement(" INSERT INTO " + std::string(Head) +
                                      "( 管理番号,工事名,測定者) VALUES(" + std::to_string(sysId) +
                                      ",'','')");
}

long mfInsertBody(long sysId, long pageNo)
{
    // Creates the page's full set of rows at once, so the form has a record behind each of its 20
    // station columns.
    return family::insertEmptyRows(Body, bodyValueColumns(), sysId, pageNo, BodyRows);
}

long mfDeleteHead(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(Head, sysId));
}

long mfDeleteBody(long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(Body, sysId, pageNo));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    // One transaction for both steps, so a failed body insert does not leave a head without rows.
    return family::runInTransaction(
        {[&] { return mfInsertHead(sysId); }, [&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfDeleteHead(sysId); }, [&] { return mfDeleteBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    // HEAD is keyed by 管理番号 alone and serves all pages of the sheet, so a new page adds body rows
    // only.
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者 FROM T路盤工_砂利_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号) + ";";
}

std::string gfGetSqlBody(const SheetKey& key)
{
    // Sorting by カウンタ ties record n to station n in the grids and on the printed page.
    return "SELECT "
           "測点,追加距離,左横断計画高,左横断実測高,左横断巾,左横断設計_,左横断差,縦断計画高,"
           "縦断実測高,縦断差,"
           "右横断計画高,右横断実測高,右横断巾,右横断設計_,右横断差,管理番号,ページ番号,カウンタ "
           "FROM T路盤工_砂利_BODY "
           "WHERE 管理番号=" +
           std::to_string(key.管理番号) + " AND ページ番号=" + std::to_string(key.ページ番号) +
           " ORDER BY カウンタ;";
}

} // namespace modA020
