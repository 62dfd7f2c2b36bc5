/*
 * Describes the four page tables once, in `bodies()`, and derives the sheet's record operations
 * and most of its SQL from that description. Creating, deleting and paging hand the list to the
 * shared `roadworks` helpers, while the single-table SELECTs pick an entry by its position. The
 * HEAD row belongs to the sheet, not to a page, so page operations leave it out. Only the length
 * totals are written here directly, by counter value.
 */
#include "sheets/roadworks/A050/modA050.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/WorkTable.h"
#include "sheets/roadworks/BodyTables.h"

#include <vector>

namespace modA050 {

namespace {

// Used for deletion only; the HEAD INSERT and SELECT spell the table name out themselves, so a
// rename must reach all three.
const char* const Head = "T道路_敷砂利HEAD";

using roadworks::BodyTable;

// A table of `rows` new rows: '' in the text columns, Null in the others.
BodyTable table(const char* name, long rows, std::vector<std::string> columns,
                std::initializer_list<const char*> texts)
{
    std::vector<std::string> initial;
    for (const auto& c : columns) {
        bool text = false;
        // A name in `texts` that matches no column is silently ignored, and the misspelt column
        // then starts as Null.
        for (const char* t : texts)
            text = text || c == t;
        initial.push_back(text ? "''" : "Null");
    }
    return {name, std::move(columns),
            std::vector<std::vector<std::string>>(std::size_t(rows), initial)};
}

// The order is a contract: 0 length, 1 road, 2 gravel, 3 joints, as the SELECT functions index by
// these numbers. Inserting a table anywhere but at the end shifts them.
const std::vector<BodyTable>& bodies()
{
    static const std::vector<BodyTable> tables = {
        table("T道路_敷砂利延長", EnchoRows,
              {"延長",         "号型1",          "号型2",        "号型3",      "敷砂利厚",
               "敷砂利延長",   "舗装工型",       "舗装工延長",   "舗装工平積", "道路側溝型",
               "道路側溝延長", "道路側溝甲蓋",   "横断工型",     "横断工か所", "横断工延長",
               "ブロック型",   "ブロック基礎長", "ブロック平積", "ガード型",   "ガード延長"},
              {"舗装工型", "道路側溝型", "横断工型", "ブロック型", "ガード型"}),
        table("T道路_敷砂利道路工", DouRows,
              {"測定位置1", "測定位置2", "B設計値", "B実測値", "B差", "c実測値", "d実測値",
               "e実測値", "f実測値", "地耐力設計値", "地耐力実測値", "地耐力差"},
              {"測定位置1", "測定位置2"}),
        table("T道路_敷砂利敷砂利工", ShikiRows,
              {"測定位置1", "測定位置2", "b設計値", "b実測値", "b差", "路肩巾設計値", "g実測値",
               "g差", "h実測値", "h差", "厚設計値", "左実測値", "左差", "中心実測値", "中心差",
               "右実測値", "右差", "平坪実測値", "平坪差"},
              {"測定位置1", "測定位置2"}),
        table("T道路_敷砂利目地_BODY", MokutiRows,
              {"測定位置1", "測定位置2", "設計値", "実測値", "差"}, {"測定位置1", "測定位置2"}),
    };
    return tables;
}

std::string sqlInsertHead(long sysId)
{
    return " INSERT INTO T道路_敷砂利HEAD( 管理番号,地区名,工事名,測定者,路線名,巾員,cdef設計値) "
           "VALUES(" +
           std::to_string(sysId) + ",'','','','',Null,Null)";
}

// `alias` must carry its own dot: "DO." gives "DO.管理番号=...", and the default leaves the names
// bare.
std::string pageWhere(const SheetKey& key, const char* alias = "")
{
    const std::string a(alias);
    return " WHERE " + a + "管理番号=" + std::to_string(key.管理番号) + " AND " + a +
           "ページ番号=" + std::to_string(key.ページ番号) + " ORDER BY " + a + "カウンタ";
}

std::string select(int k, const SheetKey& key)
{
    const BodyTable& t = bodies().at(std::size_t(k));
    return family::sqlSelectPage(t.name, t.columns, key.管理番号, key.ページ番号);
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return roadworks::createSheet(sqlInsertHead(sysId), bodies(), sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return roadworks::deleteSheet(Head, bodies(), sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return roadworks::addPage(bodies(), sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return roadworks::removePage(bodies(), sysId, pageNo);
}

std::string gfGetSqlA050Head(const SheetKey& key)
{
    return "SELECT 管理番号,地区名,工事名,測定者,路線名,巾員,cdef設計値 FROM T道路_敷砂利HEAD "
           "WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlA050Encho(const SheetKey& key)
{
    return select(0, key);
}

std::string gfGetSqlA050Dou(const SheetKey& key)
{
    return select(1, key);
}

std::string gfGetSqlA050Shiki(const SheetKey& key)
{
    return select(2, key);
}

std::string gfGetSqlA050Mokuti(const SheetKey& key)
{
    return select(3, key);
}

// Both tables have 測定位置1 and 測定位置2, so each column needs its prefix. The result has 3 key columns,
// 12 road columns and 19 gravel columns.
std::string gfGetSqlA050DouShiki(const SheetKey& key)
{
    std::string sql = "SELECT DO.管理番号,DO.ページ番号,DO.カウンタ";
    for (const auto& c : bodies()[1].columns)
        sql += ",DO." + c;
    for (const auto& c : bodies()[2].columns)
        sql += ",SI." + c;
    // The LEFT JOIN keeps a road row without a gravel partner, its SI columns being Null;
    // filtering on DO rather than SI preserves such rows.
    return sql +
           " FROM T道路_敷砂利道路工 AS DO LEFT JOIN T道路_敷砂利敷砂利工 AS SI ON "
           "(DO.管理番号=SI.管理番号) AND (DO.ページ番号=SI.ページ番号) AND "
           "(DO.カウンタ=SI.カウンタ)" +
           pageWhere(key, "DO.");
}

long gsUpdateEntyo(const SheetKey& key, std::optional<double> design,
                   std::optional<double> measured)
{
    // Values bind by position, so their order must follow the question marks. An empty optional
    // overwrites an earlier total with Null.
    auto update = [&](long counter, std::optional<double> value) {
        return family::executeBound(
            "UPDATE T道路_敷砂利延長 SET 延長=? WHERE 管理番号=? AND ページ番号=? AND カウンタ=?",
            {Mod_ValCheck::numberOrNull(value ? vb::Variant(*value) : vb::Variant::null()),
             vb::Variant(key.管理番号), vb::Variant(key.ページ番号), vb::Variant(counter)});
    };
    // Counters 1 and 2 are the design and measured rows; the difference row, 3, is left untouched.
    return family::runInTransaction(
        {[&] { return update(1, design); }, [&] { return update(2, measured); }});
}

} // namespace modA050
