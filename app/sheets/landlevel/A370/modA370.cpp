/*
 * Keeps the records of one sheet kind by handing its calls to one shared SheetTables description,
 * which builds the SQL and runs the transactions. Here the plot number is a BODY column, so it can
 * differ from row to row.
 */
#include "sheets/landlevel/A370/modA370.h"

#include "sheets/landlevel/SheetTables.h"

namespace modA370 {

namespace {

const landlevel::SheetTables& tables()
{
    // The 13 names and 13 literals pair up by position. Their order is also the order of the
    // selected columns, on which the column letters in frmA370's formulas and the column pairing
    // of its print check depend, so a change here must be followed there.
    static const landlevel::SheetTables t{"T表土_検査_HEAD",
                                          "T表土_検査_BODY",
                                          BodyRows,
                                          {{"測定者", "''"}, {"豆図番号", ""}, {"豆図", "''"}},
                                          {"ほ区番号", "測点", "説明", "位置", "表土設計",
                                           "表土管理", "表土検査", "表土差", "耕作設計", "耕作管理",
                                           "耕作検査", "耕作差", "備考"},
                                          {"''", "''", "''", "''", "Null", "Null", "Null", "Null",
                                           "Null", "Null", "Null", "Null", "''"},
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

std::string gfGetSqlA370Head(long sysId)
{
    return tables().sqlSelectHead(sysId);
}

std::string gfGetSqlA370Body(long sysId, long pageNo)
{
    return tables().sqlSelectPage(sysId, pageNo);
}

} // namespace modA370
