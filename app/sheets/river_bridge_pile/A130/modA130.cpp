/*
 * Ties the shared height-sheet record operations to the three tables of A130: one head and two
 * bodies, the first for the abutment and the second for the pier. Both bodies are created and
 * deleted together under the same sheet and page number, while each has its own SELECT because the
 * form shows them in separate grids.
 */
#include "sheets/river_bridge_pile/A130/modA130.h"

#include "sheets/river_bridge_pile/HeightSheetRecords.h"

namespace modA130 {

namespace {

const char* const Head = "T橋梁_橋台橋脚_HEAD";
const char* const Body1 = "T橋梁_橋台橋脚_BODY1";
const char* const Body2 = "T橋梁_橋台橋脚_BODY2";

long mfInsertHead(long sysId)
{
    return heightsheet::insertHead(Head, {"工事名", "測定者"}, {"BM橋台", "BM橋脚"}, sysId);
}

long mfInsertBody1(long sysId, long pageNo)
{
    return heightsheet::insertBody(Body1, sysId, pageNo, Body1Rows);
}

long mfInsertBody2(long sysId, long pageNo)
{
    return heightsheet::insertBody(Body2, sysId, pageNo, Body2Rows);
}

// Operations takes a single insert function for the body, so both tables are joined here. The
// second is tried only when the first returned 0; otherwise the first status goes back to the
// caller.
long mfInsertBody(long sysId, long pageNo)
{
    if (const long status = mfInsertBody1(sysId, pageNo))
        return status;
    return mfInsertBody2(sysId, pageNo);
}

long mfDeleteHead(long sysId)
{
    return heightsheet::deleteHead(Head, sysId);
}

// Same rule as the insert: a failure on the first table leaves the second untouched.
long mfDeleteBody(long sysId, long pageNo)
{
    if (const long status = heightsheet::deleteBody(Body1, sysId, pageNo))
        return status;
    return heightsheet::deleteBody(Body2, sysId, pageNo);
}

} // namespace

using Ops = heightsheet::Operations<mfInsertHead, mfInsertBody, mfDeleteHead, mfDeleteBody>;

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

// The column names must match those the form binds its bench-mark boxes to, BM橋台 and BM橋脚.
std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,BM橋台,BM橋脚 FROM " + std::string(Head) +
           " WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlBody1(const SheetKey& key)
{
    return heightsheet::sqlBody(Body1, key);
}

std::string gfGetSqlBody2(const SheetKey& key)
{
    return heightsheet::sqlBody(Body2, key);
}

} // namespace modA130
