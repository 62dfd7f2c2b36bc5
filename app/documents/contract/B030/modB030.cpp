/*
 * Builds the SQL that creates, deletes and reads the one record a sheet keeps in TK下請負人事項.
 * Creation and deletion each hand a single step to family::runInTransaction and return its status,
 * while the two SELECT builders return text for the caller to open. The record is addressed by
 * 管理番号 throughout.
 */
#include "documents/contract/B030/modB030.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB030 {

namespace {

long mfInsertSitaukeJikou(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(
        " INSERT INTO TK下請負人事項( 管理番号,請負者コード,契約日,工事内容,現場代理人名,"
        "権限意見申出,専任区分,主任技術者名,主任資格内容,安全責任者名,安全推進者名,"
        "雇用責任者名,専門技術者名,専門資格内容,担当工事内容) VALUES(" +
            std::to_string(sysId) + ",Null,'" + vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") +
            "','','','',0,'','','','','','','','')",
        Mod_DBIO::gAdoCon);
}

long mfDeleteSitaukeJikou(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(
        " DELETE FROM TK下請負人事項 WHERE  管理番号=" + std::to_string(sysId), Mod_DBIO::gAdoCon);
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertSitaukeJikou(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteSitaukeJikou(sysId); }});
}

std::string gfGetSqlSitaukeJikou(long& sysId)
{
    return "SELECT 請負者コード,契約日,工事内容,現場代理人名,権限意見申出,専任区分,主任技術者名,"
           "主任資格内容,安全責任者名,安全推進者名,雇用責任者名,専門技術者名,専門資格内容,"
           "担当工事内容 FROM TK下請負人事項 WHERE 管理番号=" +
           std::to_string(sysId);
}

std::string gfGetSqlSitaukeJikouReport(long& sysId)
{
    // RP leads from the sheet's 管理番号 to a 工事番号, which picks the job through CON_RECNO.
    return "SELECT SJ.契約日,SJ.請負者コード,SJ.工事内容,SJ.現場代理人名,SJ.権限意見申出,"
           "SJ.専任区分,SJ.主任技術者名,SJ.主任資格内容,SJ.安全責任者名,SJ.安全推進者名,"
           "SJ.雇用責任者名,SJ.専門技術者名,SJ.専門資格内容,SJ.担当工事内容"
           ",KJ.工事名称,KJ.工期開始日,KJ.工期終了日"
           " FROM (TK下請負人事項 AS SJ INNER JOIN Tレポートツリー AS RP ON SJ.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE SJ.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB030
