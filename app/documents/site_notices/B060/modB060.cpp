/*
 * Supplies the SQL that creates, deletes and reads a notice's head record and its item rows, both
 * keyed by 管理番号, and leaves running it to the shared record functions or the form.
 */
#include "documents/site_notices/B060/modB060.h"

#include "documents/site_notices/SiteNoticeRecords.h"

namespace modB060 {

namespace {

// The quantity starts as Null, the texts as empty strings.
std::string mfInsertBody(long sysId, int counter)
{
    return " INSERT INTO TK保安施設設置_BODY( 管理番号,カウンタ,種類,数量,単位,備考) VALUES(" +
           std::to_string(sysId) + "," + std::to_string(counter) + ",'',Null,'','')";
}

} // namespace

// Makes all kBodyRows item rows at once, since the form later only updates them.
long gfCreateSheet(long sysId, long, long)
{
    return sitenotices::createRecord(
        " INSERT INTO TK保安施設設置_HEAD( 管理番号,提出日付,監督員,現場代理人名,責任者,確認済日付)"
        " VALUES(" +
            std::to_string(sysId) + "," + sitenotices::sqlToday() + ",'','','',Null)",
        kBodyRows, mfInsertBody, sysId);
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord("TK保安施設設置_HEAD", "TK保安施設設置_BODY", sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey("提出日付,監督員,現場代理人名,責任者,確認済日付",
                                       "TK保安施設設置_HEAD", sysId);
}

std::string gfGetSqlBody(long sysId)
{
    // Sorted by カウンタ so that the rows come in grid order.
    return sitenotices::sqlSelectByKey("管理番号,カウンタ,種類,数量,単位,備考",
                                       "TK保安施設設置_BODY", sysId) +
           " ORDER BY カウンタ";
}

} // namespace modB060
