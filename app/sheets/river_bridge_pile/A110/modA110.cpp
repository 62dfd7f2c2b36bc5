/*
 * Supplies the record operations and SELECT texts for one HEAD row per sheet and 20 BODY rows per
 * page. The four local functions bind the table and column names, and Ops combines them into the
 * create, delete and page operations that the public functions forward to.
 */
#include "sheets/river_bridge_pile/A110/modA110.h"

#include "sheets/family/SheetRecords.h"
#include "sheets/river_bridge_pile/HeightSheetRecords.h"

#include <vector>

namespace modA110 {

namespace {

const char* const Head = "T河川砂防_HEAD";
const char* const Body = "T河川砂防_BODY";

// The order fixes the field positions the grids rely on: after three key fields, entry 7 (護岸計画高)
// is field 10, the first revetment row.
const std::vector<std::string>& bodyValueColumns()
{
    static const std::vector<std::string> cols = {
        "測点",         "追加距離",     "築堤計画高", "築堤左実測高", "築堤右実測高",
        "築堤左差",     "築堤右差",     "護岸計画高", "護岸左実測高", "護岸右実測高",
        "護岸左差",     "護岸右差",     "河床計画高", "河床実測高",   "河床差"};
    return cols;
}

long mfInsertHead(long sysId)
{
    return heightsheet::insertHead(Head, {"工事名", "測定者"}, {"BM", "区分"}, sysId);
}

long mfInsertBody(long sysId, long pageNo)
{
    // Every point gets its row up front, empty.
    return family::insertEmptyRows(Body, bodyValueColumns(), sysId, pageNo, BodyRows);
}

long mfDeleteHead(long sysId)
{
    return heightsheet::deleteHead(Head, sysId);
}

long mfDeleteBody(long sysId, long pageNo)
{
    return heightsheet::deleteBody(Body, sysId, pageNo);
}

} // namespace

using Ops = heightsheet::Operations<mfInsertHead, mfInsertBody, mfDeleteHead, mfDeleteBody>;

// The branch number is left unnamed because it plays no part here: both branches use the same
// tables.
long gfCreateSheet(long sysId, long pageNo, long)
{
    return Ops::create(sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return Ops::remove(sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return Ops::addPage(sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return Ops::removePage(sysId, pageNo);
}

std::string gfGetSqlHead(const SheetKey& key)
{
    // Selects by 管理番号 alone, as the HEAD row is shared by all pages of the sheet.
    return "SELECT 管理番号,工事名,測定者,BM,区分 FROM " + std::string(Head) +
           " WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    // The page condition and the order keep every point in its own column,
    // whatever order the file returns rows in and however many pages share
    // the sheet's number.
    return family::sqlSelectPage(Body, bodyValueColumns(), key.管理番号, key.ページ番号, ";");
}

} // namespace modA110
