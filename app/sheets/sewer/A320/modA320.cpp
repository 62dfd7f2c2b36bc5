/*
 * Builds and runs the SQL that creates, extends, deletes and reads the records of sheet A320. The
 * create, add and delete functions hand their statements as steps to family::runInTransaction,
 * while the two query functions only return text for the caller to open. bodyColumns() feeds both
 * the insert and the select, so the two keep one column order.
 */
#include "sheets/sewer/A320/modA320.h"

#include "sheets/family/SheetRecords.h"

namespace modA320 {

namespace {

const std::string Head = "T取付管施工_HEAD";
const std::string Body = "T取付管施工_BODY";

long mfInsertHead(long sysId)
{
    return family::executeStatement(family::sqlInsertRow(
        Head, {{"管理番号", std::to_string(sysId)}, {"測定者", "''"}}));
}

long mfInsertBody(long sysId, long pageNo)
{
    // The number and the marker start as empty texts, the rest as Null.
    const std::vector<std::string> initial = {"''", "''"};
    // The initial texts carry no column names: they stand for the first two entries of
    // bodyColumns(), 取付管No and プラスマイナス, so reordering that list would give them to other columns.
    return family::insertEmptyRows(Body, bodyColumns(), sysId, pageNo, BodyRows, &initial);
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

const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> columns = {
        "取付管No", "プラスマイナス", "取付管", "取付管左右", "距離",   "延長距離",
        "道路部分距離", "本管",      "桝",     "支管",       "直管L1", "直管L2",
        "曲管",     "止水キャップ"};
    return columns;
}

long gfCreateSheet(long sysId, long pageNo, long)
{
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
    // Only BODY rows are added here; the sheet's HEAD row comes from gfCreateSheet.
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者 FROM " + Head + " WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return family::sqlSelectPage(Body, bodyColumns(), key.管理番号, key.ページ番号, ";");
}

} // namespace modA320
