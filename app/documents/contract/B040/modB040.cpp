/*
 * Builds and runs the SQL for the row of TK施工体制台帳 that belongs to one 管理番号. Creating and deleting
 * each hand a single statement to the family's transaction runner and pass its status back. The
 * two SELECT builders only return text; opening the recordset is left to the caller.
 */
#include "documents/contract/B040/modB040.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB040 {

namespace {

// The INSERT and the entry form's SELECT share this list. The VALUES in mfInsertSekouTaisei follow
// its order, so a column added here needs a value at the same place there.
const char* const kColumns =
    "請負者コード,提出日付,事業所名,工事内容,発注者名,発注者郵便番号,発注者住所,契約日,"
    "元請契約名称,元請契約住所,下請契約名称,下請契約住所,発注監督員名,権限意見申出1,"
    "権限意見申出2,権限意見申出3,監督員名,専任,非専任,監理技術者名,資格内容,専門技術者名1,"
    "専門資格内容1,担当工事内容1,専門技術者名2,専門資格内容2,担当工事内容2";

long mfInsertSekouTaisei(long sysId)
{
    // After 管理番号 come 27 values: Null for 請負者コード, today for 提出日付, five empty texts, Null for 契約日,
    // nine empty texts, True and False for 専任 and 非専任, then eight empty texts.
    return Mod_DBIO::gfExecuteSQL(std::string("INSERT INTO TK施工体制台帳(管理番号,") + kColumns +
                                      ") VALUES(" + std::to_string(sysId) + ",Null,'" +
                                      vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") +
                                      "','','','','',''," + "Null,'','','','','','','','',''," +
                                      "True,False," + "'','','','','','','',''" + ")",
                                  Mod_DBIO::gAdoCon);
}

long mfDeleteSekouTaisei(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(
        " DELETE FROM TK施工体制台帳 WHERE  管理番号=" + std::to_string(sysId), Mod_DBIO::gAdoCon);
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertSekouTaisei(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteSekouTaisei(sysId); }});
}

std::string gfGetSqlSekouTaisei(long& sysId)
{
    return std::string("SELECT ") + kColumns +
           " FROM TK施工体制台帳 WHERE 管理番号=" + std::to_string(sysId);
}

std::string gfGetSqlSekouTaiseiReport(long& sysId)
{
    // The joins are inner ones, so a ledger without its tree row or its job gives no row at all.
    return "SELECT SD.請負者コード,SD.提出日付,SD.事業所名,SD.工事内容,SD.発注者名,"
           "SD.発注者郵便番号,SD.発注者住所,SD.契約日,SD.元請契約名称,SD.元請契約住所,"
           "SD.下請契約名称,SD.下請契約住所,SD.権限意見申出1,SD.権限意見申出2,SD.権限意見申出3,"
           "SD.監督員名,SD.専任,SD.非専任,SD.監理技術者名,SD.資格内容,SD.専門技術者名1,"
           "SD.専門資格内容1,SD.担当工事内容1,SD.専門技術者名2,SD.専門資格内容2,SD.担当工事内容2"
           ",KJ.工事名称,KJ.工期開始日,KJ.工期終了日,KJ.発注者小分類,KJ.監督員名,KJ.主任技術者名,"
           "KJ.現場代理人名"
           " FROM (TK施工体制台帳 AS SD INNER JOIN Tレポートツリー AS RP ON SD.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE SD.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB040
