/*
 * Keeps the records of one sheet kind by handing its calls to one shared SheetTables description.
 * The two queries take the whole SheetKey, which lets frmA380 name them directly in its
 * description without a lambda.
 */
#include "sheets/landlevel/A380/modA380.h"

#include "sheets/landlevel/SheetTables.h"

namespace modA380 {

namespace {

const landlevel::SheetTables& tables()
{
    // The nine names and nine literals pair up by position. Their order also fixes the column
    // letters that frmA380's formulas use, so a column added or moved here changes those too.
    static const landlevel::SheetTables t{
        "T現況地盤工_HEAD",
        "T現況地盤工_BODY",
        BodyRows,
        {{"測定者", "''"}, {"豆図番号", ""}, {"豆図", "''"}},
        {"測点", "説明", "番号", "計画高", "丁張仮", "丁張高", "H", "現況地盤高", "切盛"},
        {"Null", "''", "Null", "Null", "Null", "Null", "Null", "Null", "Null"},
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

std::string gfGetSqlGenkyoHead(const SheetKey& key)
{
    return tables().sqlSelectHead(key.管理番号);
}

std::string gfGetSqlGenkyoBody(const SheetKey& key)
{
    return tables().sqlSelectPage(key.管理番号, key.ページ番号);
}

} // namespace modA380
