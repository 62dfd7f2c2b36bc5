/*
 * Supplies the column lists and the select statements for sheet A400; nothing is executed here.
 * The total columns are derived from the body columns, so both lists and the report that walks
 * them follow one table order.
 */
#include "sheets/sewer/A400/modA400.h"

#include "sheets/family/SheetRecords.h"

namespace modA400 {

const std::vector<std::string>& bodyColumns()
{
    // 人孔番号 must stay first: footColumns() and the report skip it by starting at index 1, not by
    // its name.
    static const std::vector<std::string> columns = {
        "人孔番号",     "箇所数",         "距離",           "本管掘幅",     "延長距離",
        "道路距離",     "掘削深本管",     "掘削深桐",       "掘削深平均",   "掘削幅上部",
        "掘削幅平均",   "舗装切断",       "舗装厚",         "取壊運搬",     "全土量",
        "機械掘削",     "路盤厚",         "道路復旧",       "基礎床付",     "小計",
        "埋戻工",       "空白1",          "山砂基礎",       "残土処理",     "切込砕石長",
        "切込砕石体積", "立上管長",       "取付管布設工長", "支管本管管種管径", "支管数量",
        "継ぎ手",       "直管",           "曲管",           "止水キャップ", "止水チューブ",
        "砕石長",       "砕石体積",       "アスコン厚",     "アスコン影響幅", "アスコン体積",
        "仮復旧長",     "仮復旧体積"};
    return columns;
}

const std::vector<std::string>& footColumns()
{
    // Built once on first use. 距離 becomes 距離合計, and a column added to bodyColumns() is also
    // expected in the FOOT table.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c;
        for (std::size_t i = 1; i < bodyColumns().size(); ++i)
            c.push_back(bodyColumns()[i] + "合計");
        return c;
    }();
    return columns;
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者 FROM T取付管_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return family::sqlSelectPage("T取付管_BODY", bodyColumns(), key.管理番号, key.ページ番号, ";");
}

std::string gfGetSqlFoot(const SheetKey& key)
{
    return family::sqlSelectPage("T取付管_FOOT", footColumns(), key.管理番号, key.ページ番号, ";");
}

} // namespace modA400
