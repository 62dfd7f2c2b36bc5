/*
 * Ties the shared height-sheet record operations to the two tables of A120. The four local
 * functions supply table names, columns and row count, Operations combines them into the create,
 * delete and page operations, and the two SELECT builders serve the form and the report.
 */
#include "sheets/river_bridge_pile/A120/modA120.h"

#include "sheets/river_bridge_pile/HeightSheetRecords.h"

namespace modA120 {

namespace {

const char* const Head = "T砂防_HEAD";
const char* const Body = "T砂防_BODY";

// A column added here must also go into gfGetSqlHead, or form and report cannot read it.
long mfInsertHead(long sysId)
{
    return heightsheet::insertHead(Head, {"タイトル名称", "工事名", "測定者"},
                                   {"BM", "勾配1実測値", "勾配1計画値", "勾配2実測値",
                                    "勾配2計画値", "勾配3実測値", "勾配3計画値", "勾配4実測値",
                                    "勾配4計画値"},
                                   sysId);
}

long mfInsertBody(long sysId, long pageNo)
{
    return heightsheet::insertBody(Body, sysId, pageNo, BodyRows);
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

// The branch number stays unnamed in all four operations, because A120's records are addressed by
// sheet and page alone.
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
    return "SELECT 管理番号,タイトル名称,工事名,測定者,BM,勾配1実測値,勾配1計画値,勾配2実測値,"
           "勾配2計画値,勾配3実測値,勾配3計画値,勾配4実測値,勾配4計画値 FROM " +
           std::string(Head) + " WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return heightsheet::sqlBody(Body, key, "  ");
}

} // namespace modA120
