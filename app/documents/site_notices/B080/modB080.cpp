/*
 * Adds, removes and reads the single row behind a notice. One column list serves both the insert
 * and the select, so the two name the same columns in the same order.
 */
#include "documents/site_notices/B080/modB080.h"

#include "documents/site_notices/SiteNoticeRecords.h"

namespace modB080 {

namespace {

const char* const kColumns = "管理番号,提出日付,受入先,現場代理人名,工事概要,工事発注機関名,監督員,"
                             "連絡先機関,連絡先電話番号,請負業者名,担当者,担当者電話番号,運搬業者名,"
                             "受入先名等,受入先住所,搬出開始日,搬出終了日,土質,搬出量";

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    std::string texts;
    // Thirteen empty texts fill 受入先 to 受入先住所, after the key and the date. With the four values at
    // the end they make 19, one for each name in kColumns.
    for (int i = 0; i < 13; ++i)
        texts += ",''";
    return sitenotices::createRecord(std::string(" INSERT INTO TK建設発生土運搬( ") + kColumns +
                                     ") VALUES(" + std::to_string(sysId) + "," +
                                     sitenotices::sqlToday() + texts + ",Null,Null,'',Null)");
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord(kTable, nullptr, sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey(kColumns, kTable, sysId);
}

} // namespace modB080
