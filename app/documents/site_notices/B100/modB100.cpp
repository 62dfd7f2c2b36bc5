/*
 * Adds, removes and reads the single row of a training report, with the photo left to the
 * stored-photo calls.
 */
#include "documents/site_notices/B100/modB100.h"

#include "documents/site_notices/SiteNoticeRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace modB100 {

long gfCreateSheet(long sysId, long, long)
{
    // A report made in April starts with month 04 and the kind 主任; training day, times and photos
    // start as Null.
    return sitenotices::createRecord(
        " INSERT INTO TK安全訓練( 管理番号,月,提出日付,監督員,技術者種類,実施日,実施開始時間,"
        "実施終了時間,実施内容,写真1,写真2) VALUES(" +
        std::to_string(sysId) + ",'" + vb::Format(vb::Variant(vb::Today()), "mm") + "'," +
        sitenotices::sqlToday() + ",'','主任',Null,Null,Null,'',Null,Null)");
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord(kTable, nullptr, sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey("管理番号,月,提出日付,監督員,技術者種類,主任技術者名,実施日,"
                                       "実施開始時間,実施終了時間,実施内容",
                                       kTable, sysId);
}

} // namespace modB100
