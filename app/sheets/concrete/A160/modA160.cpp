/*
 * Creates and deletes the records of a concrete sheet and builds the SELECT texts that read them.
 * The heading is keyed by 管理番号 alone and shared by the sheet's pages, while pours are keyed by
 * page too, so adding or deleting a page touches only the body table. Each operation hands its
 * statements to runInTransaction as one group.
 */
#include "sheets/concrete/A160/modA160.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modA160 {

namespace {

// One list serves both the insert and the select. The grid titles in frmA160::mfLoadBody follow
// the same order, so a change here must be made there too.
const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> columns = {
        "打設月日", "打設量", "スランプ", "空気量", "塩化物総量", "圧縮強度", "一週強度"};
    return columns;
}

long mfInsertConcreteHead(long sysId)
{
    // Values match the columns by position: texts start as '' and numbers as Null, so a limit not
    // yet chosen differs from a limit of 0.
    return family::executeStatement(
        std::string(" INSERT INTO Tコンクリート_HEAD(") + " 管理番号" + ",工事名" + ",測定者" +
        ",粗骨材最大寸法" + ",W_C" + ",強度基準値上限" + ",強度基準値下限" +
        ",スランプ基準値上限" + ",スランプ基準値下限" + ",スランプ備考" + ",空気基準値上限" +
        ",空気基準値下限" + ",空気備考" + ",塩化物基準値上限" + ",塩化物基準値下限" + ")" +
        " VALUES(" + std::to_string(sysId) + ",'',''" + ",Null,Null,Null,Null,Null,Null" +
        ",''" + ",Null,Null" + ",''" + ",Null,Null" + ")");
}

long mfInsertConcreteBody(long sysId, long pageNo)
{
    // The empty row gets counter 1. The form refuses to load a page that has no row at all.
    return family::executeStatement(
        family::sqlInsertEmptyRow(BodyTable, bodyColumns(), sysId, pageNo, 1));
}

long mfDeleteConcreteHead(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(HeadTable, sysId));
}

long mfDeleteConcreteBody(long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(BodyTable, sysId, pageNo));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertConcreteHead(sysId); },
                                     [&] { return mfInsertConcreteBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertConcreteBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteConcreteHead(sysId); },
                                     [&] { return mfDeleteConcreteBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteConcreteBody(sysId, pageNo); }});
}

std::string gfGetSqlConcreteHead(const SheetKey& key)
{
    // Fields bound by the form's controls must stay in this list.
    return std::string("SELECT") + " 管理番号" + ",測定者" + ",粗骨材最大寸法" + ",W_C" +
           ",強度基準値上限" + ",強度基準値下限" + ",スランプ基準値上限" +
           ",スランプ基準値下限" + ",スランプ備考" + ",空気基準値上限" + ",空気基準値下限" +
           ",空気備考" + ",塩化物基準値上限" + ",塩化物基準値下限" + " FROM" +
           " Tコンクリート_HEAD" + " WHERE" + " 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlConcreteBody(const SheetKey& key)
{
    return family::sqlSelectPage(BodyTable, bodyColumns(), key.管理番号, key.ページ番号);
}

std::string gfGetSqlConcreteKijunti(const SheetKey& key, const std::string& prefix)
{
    // The tree row supplies the department and sheet type that the reference values must match.
    // The LEFT JOIN keeps values whose unit number has no entry. A prefix of 強度 matches each item
    // beginning with that word.
    return std::string(" SELECT DISTINCTROW") + " KJ.項目" + ",TA.単位名称" + ",KJ.上限" +
           ",KJ.下限" + ",KJ.備考" + " FROM" + " (Tレポートツリー AS RP" +
           " INNER JOIN MT基準値 AS KJ ON (" + " KJ.発注先区分 = RP.発注先区分" +
           " AND KJ.様式番号 = RP.様式番号))" + " LEFT JOIN MT単位 TA ON TA.単位番号 = KJ.単位番号" +
           " WHERE" + " RP.管理番号 = " + std::to_string(key.管理番号) +
           " AND KJ.豆図番号='X000'" + " AND KJ.項目 Like '" + prefix + "%'" +
           " ORDER BY KJ.上限,KJ.開始日付 DESC";
}

} // namespace modA160
