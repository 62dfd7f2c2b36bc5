/*
 * Keeps one row of TK下請施工状況変更届 for each sheet created, keyed by 管理番号. Creation inserts a nearly
 * blank row and deletion removes it, while the two SELECT builders only return SQL text, which the
 * caller opens.
 */
#include "documents/contract/B120/modB120.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB120 {

namespace {

long mfInsertSitaukeHenkou(long sysId)
{
    // The submission date starts as today; the earlier report's date starts as Null, which rptB120
    // prints as a blank date.
    return Mod_DBIO::gfExecuteSQL(
        "INSERT INTO TK下請施工状況変更届(管理番号,提出日付,発注者職名,発注者名,請負代金額,"
        "報告日付,変更事項) VALUES(" +
            std::to_string(sysId) + ",'" + vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") +
            "','','',Null,Null,'')",
        Mod_DBIO::gAdoCon);
}

long mfDeleteSitaukeHenkou(long sysId)
{
    return Mod_DBIO::gfExecuteSQL("DELETE FROM TK下請施工状況変更届 WHERE 管理番号=" +
                                      std::to_string(sysId),
                                  Mod_DBIO::gAdoCon);
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertSitaukeHenkou(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteSitaukeHenkou(sysId); }});
}

std::string gfGetSqlSitaukeHenkou(long& sysId)
{
    return "SELECT 提出日付,発注者職名,発注者名,請負代金額,報告日付,変更事項"
           " FROM TK下請施工状況変更届 WHERE 管理番号=" +
           std::to_string(sysId);
}

std::string gfGetSqlSitaukeHenkouReport(long& sysId)
{
    // Inner joins reach the job through the sheet's tree entry: if either is lacking, no row comes
    // back and rptB120 fills in nothing.
    return "SELECT SH.提出日付,SH.発注者職名,SH.発注者名,SH.請負代金額,SH.報告日付,SH.変更事項,"
           "KJ.工事名称,KJ.工期開始日,KJ.工期終了日,KJ.請負金額"
           " FROM (TK下請施工状況変更届 AS SH INNER JOIN Tレポートツリー AS RP ON SH.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE SH.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB120
