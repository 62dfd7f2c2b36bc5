/*
 * Builds the SQL for a notice's record, keyed by 管理番号 alone, and leaves creating and deleting to
 * the shared notice functions.
 */
#include "documents/site_notices/B070/modB070.h"

#include "documents/site_notices/SiteNoticeRecords.h"

namespace modB070 {

long gfCreateSheet(long sysId, long, long)
{
    // A new record starts with today's date, an empty supervisor and both photo columns Null.
    return sitenotices::createRecord(" INSERT INTO TK建設業許可( 管理番号,提出日付,監督員,写真1,写真2)"
                                     " VALUES(" +
                                     std::to_string(sysId) + "," + sitenotices::sqlToday() +
                                     ",'',Null,Null)");
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord(kTable, nullptr, sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey("提出日付,監督員", kTable, sysId);
}

} // namespace modB070
