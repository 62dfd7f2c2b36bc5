/*
 * Keeps the records of one sheet kind by handing its calls to one shared SheetTables description,
 * which builds the SQL and runs the transactions. The third number of the create, delete and page
 * calls stays unnamed because nothing here depends on it.
 */
#include "sheets/landlevel/A360/modA360.h"

#include "sheets/landlevel/SheetTables.h"

namespace modA360 {

namespace {

const landlevel::SheetTables& tables()
{
    // Column names and initial literals pair up by position, ten of each, so a new column needs an
    // entry at the same place in both lists.
    static const landlevel::SheetTables t{
        "T表土_管理_HEAD",
        "T表土_管理_BODY",
        BodyRows,
        {{"測定者", "''"}, {"ほ区", "''"}, {"豆図番号", ""}, {"豆図", "''"}},
        {"測点", "説明", "位置", "表土設計", "表土管理", "表土差", "耕作設計", "耕作管理", "耕作差",
         "備考"},
        {"''", "''", "''", "Null", "Null", "Null", "Null", "Null", "Null", "''"},
        true};
    return t;
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long, const std::string& mamezuNo)
{
    return tables().create(sysId, pageNo, mamezuNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return tables().deleteSheet(sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return tables().addPage(sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return tables().deletePage(sysId, pageNo);
}

std::string gfGetSqlA360Head(long sysId)
{
    return tables().sqlSelectHead(sysId);
}

std::string gfGetSqlA360Body(long sysId, long pageNo)
{
    return tables().sqlSelectPage(sysId, pageNo);
}

} // namespace modA360
