/*
 * Builds the SQL texts for one HEAD row and its five BODY rows, all keyed by 管理番号. Creation and
 * deletion hand theirs to the shared helpers, which run each in one transaction; the SELECT texts
 * are only returned for the caller to open.
 */
#include "documents/site_notices/B130/modB130.h"

#include "documents/site_notices/SiteNoticeRecords.h"

namespace modB130 {

namespace {

// The date starts as null while the text columns start as empty strings. The counter is the row
// number, which createRecord counts from 1.
std::string mfInsertBody(long sysId, int counter)
{
    return " INSERT INTO TK段階確認表_BODY( 管理番号,カウンタ,段階確認項目,確認年月日,確認箇所,合格,"
           "不合格,備考) VALUES(" +
           std::to_string(sysId) + "," + std::to_string(counter) + ",'',null,'','','','')";
}

} // namespace

// The two unnamed arguments are ignored: sysId alone keys the sheet.
long gfCreateSheet(long sysId, long, long)
{
    return sitenotices::createRecord(" INSERT INTO TK段階確認表_HEAD( 管理番号,記事覧,ダミー項目)"
                                     " VALUES(" +
                                         std::to_string(sysId) + ",'','')",
                                     kBodyRows, mfInsertBody, sysId);
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord("TK段階確認表_HEAD", "TK段階確認表_BODY", sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey("記事覧,ダミー項目", "TK段階確認表_HEAD", sysId);
}

std::string gfGetSqlBody(long sysId)
{
    return sitenotices::sqlSelectByKey(
               "管理番号,カウンタ,段階確認項目,確認年月日,確認箇所,合格,不合格,備考",
               "TK段階確認表_BODY", sysId) +
           " ORDER BY カウンタ";
}

// Both joins are inner, so a sheet without its tree row or its job gives no row at all, not a row
// with an empty name.
std::string gfGetSqlReportHead(long sysId)
{
    return "SELECT DK.記事覧,KJ.工事名称 FROM (TK段階確認表_HEAD AS DK INNER JOIN Tレポートツリー AS RP"
           " ON DK.管理番号 = RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE DK.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB130
