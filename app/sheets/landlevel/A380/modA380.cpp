#include "sheets/landlevel/A380/modA380.h"

#include "sheets/landlevel/SheetTables.h"

namespace modA380 {

namespace {

const landlevel::SheetTables& tables()
{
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

std::string n(long v)
{
    return std::to_string(v);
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
    return "SELECT 管理番号,測定者,豆図番号,豆図 FROM T現況地盤工_HEAD WHERE 管理番号=" +
           n(key.管理番号);
}

std::string gfGetSqlGenkyoBody(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,測点,説明,番号,計画高,丁張仮,丁張高,H,現況地盤高,"
           "切盛 FROM T現況地盤工_BODY WHERE 管理番号=" +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ";
}

} // namespace modA380
