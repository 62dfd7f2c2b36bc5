/*
 * Creates, deletes and selects the one row that a site-status sheet has in TK工事現場状況, keyed by
 * 管理番号. The create and delete entry points wrap a single statement each in a transaction, while
 * the two SELECT builders only return text for the form or report to open.
 */
#include "documents/contract/B020/modB020.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB020 {

namespace {

long mfInsertGenbaJoukyou(long sysId)
{
    // A new row starts with today's date, empty orderer texts and a Null amount. For sysId 12 the
    // list is 12, today's date, '', '', Null.
    return Mod_DBIO::gfExecuteSQL(
        "INSERT INTO TK工事現場状況(管理番号,提出日付,発注者職名,発注者名,請負代金額) VALUES(" +
            std::to_string(sysId) + ",'" + vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") +
            "','','',Null)",
        Mod_DBIO::gAdoCon);
}

long mfDeleteGenbaJoukyou(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(
        "DELETE FROM TK工事現場状況 WHERE 管理番号=" + std::to_string(sysId), Mod_DBIO::gAdoCon);
}

} // namespace

// The two unnamed numbers are ignored, since sysId alone identifies the row.
long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertGenbaJoukyou(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteGenbaJoukyou(sysId); }});
}

std::string gfGetSqlGenbaJoukyou(long& sysId)
{
    return "SELECT 提出日付,発注者職名,発注者名,請負代金額 FROM TK工事現場状況 WHERE 管理番号=" +
           std::to_string(sysId);
}

std::string gfGetSqlGenbaJoukyouReport(long& sysId)
{
    // Both joins are inner: a sheet without its tree row, or whose tree row has no matching job,
    // yields no row at all.
    return "SELECT KG.提出日付,KG.発注者職名,KG.発注者名,KG.請負代金額,KJ.工事名称,KJ.工事箇所,"
           "KJ.工期開始日,KJ.工期終了日,KJ.請負金額"
           " FROM (TK工事現場状況 AS KG INNER JOIN Tレポートツリー AS RP ON KG.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE KG.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB020
