/*
 * Builds the SQL for the sheet's table: the insert of an empty record, the delete, and one select
 * each for the form and the report. The insert and both selects share one column list, so a column
 * added there reaches all three.
 */
#include "documents/site_notices/B110/modB110.h"

#include "documents/site_notices/SiteNoticeRecords.h"

namespace modB110 {

namespace {

// The order must match the values in gfCreateSheet one for one: twenty names here, twenty values
// there after 管理番号, with Null falling on the two dates.
const char* const kColumns[] = {"印覧1",     "印覧2",      "印覧3",        "印覧4",
                                "項目1指示", "項目1承諾",  "項目1協議",    "項目1提出",
                                "発議年月日", "監督員1",    "現場代理人名1", "監督員2",
                                "現場代理人名2", "メモ",   "対応年月日",   "項目2承諾",
                                "項目2不承諾", "項目2回答", "項目2受理",    "理由"};

std::string columns(const char* prefix)
{
    std::string out;
    for (const char* c : kColumns)
        out += (out.empty() ? "" : ",") + std::string(prefix) + c;
    return out;
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    return sitenotices::createRecord(" INSERT INTO TK工事打合せ書( 管理番号," + columns("") +
                                     ") VALUES(" + std::to_string(sysId) +
                                     ",'','','','',False,False,False,False,Null,'','','','','',"
                                     "Null,False,False,False,False,'')");
}

long gfDeleteSheet(long sysId, long, long)
{
    return sitenotices::deleteRecord(kTable, nullptr, sysId);
}

std::string gfGetSqlHead(long sysId)
{
    return sitenotices::sqlSelectByKey(columns("").c_str(), kTable, sysId);
}

std::string gfGetSqlReportHead(long sysId)
{
    // Both joins are inner, so a sheet without a tree row, or whose tree row has no job, yields no
    // record.
    return "SELECT " + columns("KU.") +
           ",KJ.工事名称,KJ.工事箇所,KJ.河川路線名等,KJ.現場代理人名"
           " FROM (TK工事打合せ書 AS KU INNER JOIN Tレポートツリー AS RP"
           " ON KU.管理番号 = RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE KU.管理番号=" +
           std::to_string(sysId);
}

} // namespace modB110
