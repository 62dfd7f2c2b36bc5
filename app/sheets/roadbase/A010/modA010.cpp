/*
 * Creates and deletes the records of the general list and builds the SELECT texts that callers run
 * themselves. HEAD is keyed by sheet and BODY by sheet and page, so adding or deleting a page
 * touches BODY alone. Each operation hands its steps to family::runInTransaction as lambdas
 * returning a status.
 */
#include "sheets/roadbase/A010/modA010.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modA010 {

namespace {

const char* const Head = "T総括表_HEAD";
const char* const Body = "T総括表_BODY";

// The texts start as empty strings. The SELECTs below take the job's name and place from T工事, not
// from these HEAD columns.
long insertHead(long sysId)
{
    return family::executeStatement(" INSERT INTO " + std::string(Head) +
                                      "( 管理番号,工事名,工事場所,内容) VALUES(" +
                                      std::to_string(sysId) + ",'','','')");
}

// A page gets all its blank rows at once, so each of the form's 30 lines has a record to store
// into.
long insertBody(long sysId, long pageNo)
{
    static const std::vector<std::string> cols = {"工種", "種別", "単位", "設計",
                                                  "管理", "差",   "備考"};
    return family::insertEmptyRows(Body, cols, sysId, pageNo, BodyRows);
}

long deleteHead(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(Head, sysId));
}

long deleteBody(long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(Body, sysId, pageNo));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return insertHead(sysId); }, [&] { return insertBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return deleteHead(sysId); }, [&] { return deleteBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return insertBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return deleteBody(sysId, pageNo); }});
}

// The LEFT JOIN keeps the sheet's row when its job is gone: name and place are then null, and 内容
// is still returned.
std::string gfGetSqlA010Head(const SheetKey& key)
{
    return "SELECT KJ.工事名称,KJ.工事箇所,SH.内容 FROM (Tレポートツリー AS RP INNER JOIN "
           "T総括表_HEAD AS SH ON "
           "RP.管理番号=SH.管理番号) LEFT JOIN T工事 AS KJ ON RP.工事番号=KJ.CON_RECNO WHERE "
           "RP.管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlA010Naiyo(const SheetKey& key)
{
    return "SELECT 管理番号,内容 FROM T総括表_HEAD WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlA010Place(const SheetKey& key)
{
    return "SELECT CON_RECNO,工事箇所 FROM T工事 WHERE CON_RECNO=(SELECT 工事番号 FROM "
           "Tレポートツリー WHERE 管理番号=" +
           std::to_string(key.管理番号) + ")";
}

std::string gfGetSqlA010Body(const SheetKey& key)
{
    // カウンタ fixes the line order, so the form and the report show the rows alike.
    return "SELECT 工種,種別,単位,設計,管理,差,備考,管理番号,カウンタ FROM T総括表_BODY WHERE "
           "管理番号=" +
           std::to_string(key.管理番号) + " AND ページ番号=" + std::to_string(key.ページ番号) +
           " ORDER BY カウンタ;";
}

} // namespace modA010
