/*
 * Ties the shared landlevel table operations to this sheet's HEAD and BODY tables and builds the
 * SELECT texts for both. The create, delete and page functions forward to one static description
 * and ignore their third argument. HEAD is selected by 管理番号 alone, BODY by 管理番号 and ページ番号.
 */
#include "sheets/landlevel/A350/modA350.h"

#include "sheets/landlevel/SheetTables.h"

namespace modA350 {

namespace {

const landlevel::SheetTables& tables()
{
    // The two BODY lists run in parallel, sixteen entries each: 管理点 starts as an empty text, the
    // fifteen numbers as Null. A column added to one list needs its literal at the same place in
    // the other.
    static const landlevel::SheetTables t{
        "T畑整地_HEAD",
        "T畑整地_BODY",
        BodyRows,
        {{"測定者", "''"},
         {"ほ区番号", "''"},
         {"表土厚", "Null"},
         {"耕作土厚", "Null"},
         {"表土面平均", "Null"},
         {"耕土高平均", "Null"},
         {"基盤高平均", "Null"},
         {"表土厚平均", "Null"},
         {"耕土厚平均", "Null"}},
        {"管理点", "表土面設計", "表土面管理", "表土面差", "耕土高設計", "耕土高管理", "耕土高差",
         "基盤高設計", "基盤高管理", "基盤高差", "表土厚設計", "表土厚管理", "表土厚差",
         "耕土厚設計", "耕土厚管理", "耕土厚差"},
        {"''", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null",
         "Null", "Null", "Null", "Null", "Null"},
        false};
    return t;
}

std::string n(long v)
{
    return std::to_string(v);
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return tables().create(sysId, pageNo);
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

std::string gfGetSqlA350Head(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,ほ区番号,表土厚,耕作土厚,表土面平均,耕土高平均,基盤高平均,"
           "表土厚平均,耕土厚平均 FROM T畑整地_HEAD WHERE 管理番号=" +
           n(key.管理番号);
}

std::string gfGetSqlA350Body(const SheetKey& key)
{
    // The order by カウンタ decides which point a row becomes, because the report numbers the rows as
    // they arrive.
    return "SELECT 管理番号,ページ番号,カウンタ,管理点,説明,表土面設計,表土面管理,表土面差,"
           "耕土高設計,耕土高管理,耕土高差,基盤高設計,基盤高管理,基盤高差,表土厚設計,表土厚管理,"
           "表土厚差,耕土厚設計,耕土厚管理,耕土厚差 FROM T畑整地_BODY WHERE 管理番号=" +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ";
}

} // namespace modA350
