/*
 * Builds and runs the SQL for one status record, keyed by 管理番号. Creating and deleting each run
 * their single statement through family::runInTransaction, and the two SELECT builders only return
 * text for the form and the report to open.
 */
#include "documents/contract/B010/modB010.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB010 {

namespace {

long mfInsertSekouJoukyou(long sysId)
{
    // A new record gets today's date and empty orderer texts; the choices, copies and amounts
    // start as Null, which readers must handle.
    return Mod_DBIO::gfExecuteSQL(
        " INSERT INTO TK施工状況( 管理番号,提出日付,発注者職名,発注者名,請負代金額,技術者選択,"
        "文選択,部数,合計額) VALUES(" +
            std::to_string(sysId) + ",'" + vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") +
            "','','',Null,Null,Null,Null,Null)",
        Mod_DBIO::gAdoCon);
}

long mfDeleteSekouJoukyou(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(
        " DELETE FROM TK施工状況 WHERE  管理番号=" + std::to_string(sysId), Mod_DBIO::gAdoCon);
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertSekouJoukyou(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteSekouJoukyou(sysId); }});
}

std::string gfGetSqlSekouJoukyou(long& sysId)
{
    return "SELECT 提出日付,発注者職名,発注者名,請負代金額,技術者選択,文選択,部数,合計額"
           " FROM TK施工状況 WHERE 管理番号=" +
           std::to_string(sysId);
}

// Goes from the sheet over its tree row to the job. With inner joins, a sheet lacking either gives
// no row at all.
std::string gfGetSqlSekouJoukyouReport(long& sysId)
{
    return "SELECT SI.提出日付,SI.発注者職名,SI.発注者名,SI.請負代金額,SI.技術者選択,SI.文選択,"
           "SI.部数,SI.合計額,KJ.工事名称,KJ.工期開始日,KJ.工期終了日,KJ.請負金額"
           " FROM (TK施工状況 AS SI INNER JOIN Tレポートツリー AS RP ON SI.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE SI.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB010
