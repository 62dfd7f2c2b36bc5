/*
 * Describes the three tables of this sheet once and passes that description to the shared manhole
 * record operations, which do the work. The two name lists serve as column names for these
 * operations and also give the entry form and the report the names of their fields and totals.
 */
#include "sheets/manhole/A330/modA330.h"

#include "sheets/manhole/QuantityRecords.h"

namespace modA330 {

namespace {

// Built on the first call and kept until the program ends, so the reference stays valid. The lists
// it needs come from functions with statics of their own and are therefore ready whenever this is
// called.
const manhole::QuantityTables& tables()
{
    static const std::vector<std::string> initial = [] {
        // 規格 starts as an empty text, every other column as Null.
        std::vector<std::string> v(bodyColumns().size(), "Null");
        // Entry 1 is 規格 in bodyColumns(); a column inserted before it would move the empty text to
        // the wrong place. The values are SQL literals, hence the quotes inside the string.
        v[1] = "''";
        return v;
    }();
    // Filled by position, so the order of the members of QuantityTables matters. The INSERT text
    // ends after the opening bracket and is only the beginning of a statement.
    static const manhole::QuantityTables t = {
        "T塩化ビニル_HEAD",
        "T塩化ビニル_BODY",
        "T塩化ビニル_FOOT",
        " INSERT INTO T塩化ビニル_HEAD( 管理番号,測定者) VALUES(",
        1,
        BodyRows,
        bodyColumns,
        footTotals,
        initial,
        std::vector<std::string>(footTotals().size(), "Null"),
        false,
    };
    return t;
}

} // namespace

// The order is that of grid columns 4-35, and code elsewhere relies on the index. The names are
// used in SQL and must keep their spelling: 止水ギャップ although the caption reads 止水キャップ, and 自在継ぎ手
// and 自在継手 are two different columns.
const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> columns = {
        "人孔番号",
        "規格",
        "人孔深",
        "鉄蓋",
        "内蓋",
        "中間点1",
        "合流点片側1",
        "合流点両側1",
        "起点1",
        "ドロップ1",
        "自在継ぎ手1",
        "止水ギャップ1",
        "立上管1",
        "自在継手1",
        "中間点2",
        "合流点片側2",
        "合流点両側2",
        "起点2",
        "ドロップ2",
        "自在継ぎ手2",
        "止水ギャップ2",
        "立上管2",
        "自在継手2",
        "中間点3",
        "合流点片側3",
        "合流点両側3",
        "起点3",
        "ドロップ3",
        "自在継ぎ手3",
        "止水ギャップ3",
        "立上管3",
        "自在継手3"
    };
    return columns;
}

// Nine totals by size class come first, then 16 for each of the three classes: 9 + 3 * 16 = 57. In
// 範囲2_1計 the first number is the riser length class and the second the size class.
const std::vector<std::string>& footTotals()
{
    static const std::vector<std::string> columns = {
        "合計1",
        "合計2",
        "合計3",
        "鉄蓋1計",
        "鉄蓋2計",
        "鉄蓋3計",
        "内蓋1計",
        "内蓋2計",
        "内蓋3計",
        "中間点1計",
        "合流点片側1計",
        "合流点両側1計",
        "起点1計",
        "ドロップ1計",
        "自在継ぎ手1計",
        "止水ギャップ1計",
        "直管1計",
        "自在継手1計",
        "桝設置工1計",
        "範囲1_1計",
        "範囲2_1計",
        "範囲3_1計",
        "範囲4_1計",
        "立上管1計",
        "立上管1計算計",
        "中間点2計",
        "合流点片側2計",
        "合流点両側2計",
        "起点2計",
        "ドロップ2計",
        "自在継ぎ手2計",
        "止水ギャップ2計",
        "直管2計",
        "自在継手2計",
        "桝設置工2計",
        "範囲1_2計",
        "範囲2_2計",
        "範囲3_2計",
        "範囲4_2計",
        "立上管2計",
        "立上管2計算計",
        "中間点3計",
        "合流点片側3計",
        "合流点両側3計",
        "起点3計",
        "ドロップ3計",
        "自在継ぎ手3計",
        "止水ギャップ3計",
        "直管3計",
        "自在継手3計",
        "桝設置工3計",
        "範囲1_3計",
        "範囲2_3計",
        "範囲3_3計",
        "範囲4_3計",
        "立上管3計",
        "立上管3計算計"
    };
    return columns;
}

// The third number is accepted but not used, here and in the three operations below: a page is
// identified by sysId and pageNo alone.
long gfCreateSheet(long sysId, long pageNo, long)
{
    return manhole::createSheet(tables(), sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return manhole::deleteSheet(tables(), sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return manhole::addPage(tables(), sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return manhole::deletePage(tables(), sysId, pageNo);
}

// The HEAD row is selected without a page number, so all pages under one 管理番号 share the same
// measurer.
std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者 FROM T塩化ビニル_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return manhole::sqlBody(tables(), key);
}

std::string gfGetSqlFoot(const SheetKey& key)
{
    return manhole::sqlFoot(tables(), key);
}

} // namespace modA330
