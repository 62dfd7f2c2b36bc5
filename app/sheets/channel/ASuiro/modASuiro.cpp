/*
 * Builds the SQL texts for the channel sheet's six tables and runs the statements that add and
 * remove their rows. The length head table is keyed by 管理番号 alone, the other five by page as well.
 * The four record operations hand their steps to family::runInTransaction, each step stopping at
 * its first non-zero status, while the gfGetSql functions only return text for the caller to run.
 * Shared helpers for the WHERE clause, the join and the column lists keep the fragments in step.
 */
#include "sheets/channel/ASuiro/modASuiro.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modASuiro {

namespace {

std::string n(long v)
{
    return std::to_string(v);
}

// Starts with a blank and ends without a semicolon, so callers can join it straight to a table
// name and append further AND conditions or an ORDER BY.
std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号);
}

// The page's length rows with their master kind where the name is one of
// the master's: a kind typed rather than picked keeps its row (with no
// master code) and prints under its own name. A name of blanks is no kind,
// as on the form.
std::string keptPage(const SheetKey& key)
{
    // The text already holds its WHERE, so callers add conditions with AND. Typed kinds come back
    // with Null in the KG columns, which kindOrder and gfGetSqlEntyoKigou test for.
    return " FROM T水路工延長_BODY AS SR LEFT JOIN MT工種記号 AS KG ON KG.工種名 = SR.工種名"
           " WHERE SR.工種名 IS NOT NULL AND TRIM(SR.工種名) <> ''" +
           std::string(" AND 管理番号=") + n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号);
}

// The master's kinds in the order of their codes, the typed ones after them.
std::string kindOrder(const char* code)
{
    // A Null code gives 1 and a found one 0 as the first sort key, so codes 3, Null, 1 come out as
    // 1, 3, Null.
    return std::string("IIF(ISNULL(") + code + "),1,0)," + code;
}

// The six cross-section items a page of the kind starts with, each as
// its five values (項目, 項目単位, 規格値単位, 規格値上限, 規格値下限).
std::string oudanItems(long kind)
{
    // Kinds 1 to 4 carry the unit inside the item name and start with neither limit. Kinds 3 and 4
    // name four items and leave the last two blank, because six sets of values are still needed.
    static const char* const water[] = {"犬走り幅(右) (㎜)", "犬走り幅(左) (㎜)", "法高さ(右) (㎜)",
                                        "法高さ(左) (㎜)",   "目 地 (㎜)",        "敷 厚 (㎜)"};
    static const char* const field[] = {"幅(右) (㎜)", "幅(左) (㎜)", "最低高さ (㎜)",
                                        "目 地 (㎜)",  "",            ""};
    static const char* const trunk[] = {"水路幅(b1) (㎜)",  "水路高(h) (㎜)",   "天端幅(右) (㎜)",
                                        "天端幅(左) (㎜)", "※敷き幅(b2) (㎜)", "※敷き厚(t) (㎜)"};
    // Paired with trunk by index: 水路幅(b1) gets -20 and 天端幅(右) gets -50, with the upper limit left
    // Null.
    static const int trunkLower[] = {-20, -20, -50, -50, -20, -10};
    std::string s;
    for (int i = 0; i < OudanItems; ++i) {
        if (kind == 1 || kind == 2)
            s += ",'" + std::string(water[i]) + "','','',Null,Null";
        else if (kind == 3 || kind == 4)
            s += ",'" + std::string(field[i]) + "','','',Null,Null";
        else if (kind == 5 || kind == 6)
            s += ",'" + std::string(trunk[i]) + "','㎜','㎜',Null," + n(trunkLower[i]);
    }
    return s;
}

// Shared by the insert and the select. The 3 keys and 6 × 5 item columns make 33, which the insert
// must match in number and order: page gives 2 values, the counter 1 and oudanItems 30.
std::string oudanHeadColumns()
{
    std::string s = "管理番号,ページ番号,カウンタ";
    for (int i = 1; i <= OudanItems; ++i)
        s += ",項目" + n(i) + ",項目単位" + n(i) + ",規格値単位" + n(i) + ",規格値上限" + n(i) +
             ",規格値下限" + n(i);
    return s;
}

long exec(const std::string& sql)
{
    return family::executeStatement(sql);
}

long mfInsertEntyoHead(long sysId)
{
    return exec("INSERT INTO T水路工延長_HEAD(管理番号,タイトル名称,区分,測定者,路線名,型式)"
                " VALUES(" +
                n(sysId) + ",Null,1,'','','')");
}

// Makes a page's whole set of rows up front: 1 length row, 17 stations, 16 intervals, 1
// cross-section head and 13 positions, 48 in all. A failure part way leaves the earlier rows
// inserted, so callers run it inside a transaction.
long mfCreatePage(long sysId, long pageNo, long kind)
{
    const std::string page = n(sysId) + "," + n(pageNo);
    // The first length row has an empty 工種名, so the queries built on keptPage pass it over until a
    // kind is entered.
    if (const long s = exec("INSERT INTO T水路工延長_BODY(管理番号,ページ番号,カウンタ,区分,"
                            "工種コード,工種名,型式,記号,延長設計,延長管理,延長差) VALUES(" +
                            page + ",1,1,Null,'','','',Null,Null,Null)"))
        return s;
    for (int c = 1; c <= Stations; ++c)
        if (const long s = exec("INSERT INTO T水路工縦断_BODY1(管理番号,ページ番号,カウンタ,測点,"
                                "追加距離,実測敷高) VALUES(" +
                                page + "," + n(c) + ",'','',Null)"))
            return s;
    for (int c = 1; c <= Intervals; ++c)
        if (const long s = exec("INSERT INTO T水路工縦断_BODY2(管理番号,ページ番号,カウンタ,"
                                "実測距離,有効落差,実測勾配,計画勾配) VALUES(" +
                                page + "," + n(c) + ",Null,Null,'','')"))
            return s;
    // A kind outside 1-6 has no items: the statement's values fall short
    // of its columns and it fails, so no such page is made.
    if (const long s = exec("INSERT INTO T水路工横断_HEAD(" + oudanHeadColumns() + ") VALUES(" +
                            page + ",7" + oudanItems(kind) + ")"))
        return s;
    std::string nulls;
    // Three values (design, measured, difference) for each of six items: 18 Nulls to match the 18
    // columns named below.
    for (int i = 0; i < 3 * OudanItems; ++i)
        nulls += ",Null";
    std::string columns = "管理番号,ページ番号,カウンタ,測点,追加距離";
    for (int i = 1; i <= OudanItems; ++i)
        columns += ",設計値" + n(i) + ",実測値" + n(i) + ",差" + n(i);
    for (int c = 1; c <= Positions; ++c)
        if (const long s = exec("INSERT INTO T水路工横断_BODY(" + columns + ") VALUES(" + page +
                                "," + n(c) + ",'',''" + nulls + ")"))
            return s;
    return 0;
}

long mfDeletePageRows(long sysId, long pageNo)
{
    // The length head is left out because it belongs to the sheet, not to a page; gfDeleteSheet
    // removes it in a step of its own.
    for (const char* t : {EntyoBody, JudanBody1, JudanBody2, OudanHead, OudanBody})
        if (const long s = exec(family::sqlDeletePage(t, sysId, pageNo)))
            return s;
    return 0;
}

} // namespace

// The head row is inserted only here; gfAddPage relies on it being there and makes just the page
// rows.
long gfCreateSheet(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfInsertEntyoHead(sysId); },
                                     [&] { return mfCreatePage(sysId, pageNo, edaNo); }});
}

long gfAddPage(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfCreatePage(sysId, pageNo, edaNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return exec(family::sqlDeleteHead(EntyoHead, sysId)); },
         [&] { return mfDeletePageRows(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeletePageRows(sysId, pageNo); }});
}

std::string gfGetSqlEntyoHead(const SheetKey& key)
{
    return "SELECT 管理番号,タイトル名称,区分,測定者,路線名,型式 FROM T水路工延長_HEAD"
           " WHERE 管理番号=" +
           n(key.管理番号) + ";";
}

std::string gfGetSqlEntyoBody(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,工種コード,工種名,型式,記号,延長設計,延長管理,"
           "延長差 FROM T水路工延長_BODY" +
           pageWhere(key) + " ORDER BY カウンタ";
}

std::string gfGetSqlJudanBody1(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,測点,追加距離,実測敷高 FROM T水路工縦断_BODY1" +
           pageWhere(key) + " ORDER BY カウンタ";
}

std::string gfGetSqlJudanBody2(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,実測距離,有効落差,実測勾配,計画勾配 FROM "
           "T水路工縦断_BODY2" +
           pageWhere(key) + " ORDER BY カウンタ";
}

std::string gfGetSqlOudanHead(const SheetKey& key)
{
    return "SELECT " + oudanHeadColumns() + " FROM T水路工横断_HEAD" + pageWhere(key) +
           " ORDER BY カウンタ";
}

std::string gfGetSqlOudanBody(const SheetKey& key)
{
    std::string columns = "管理番号,ページ番号,カウンタ,測点,追加距離";
    for (int i = 1; i <= OudanItems; ++i)
        columns += ",設計値" + n(i) + ",実測値" + n(i) + ",差" + n(i);
    return "SELECT " + columns + " FROM T水路工横断_BODY" + pageWhere(key) + " ORDER BY カウンタ";
}

std::string gfGetSqlEntyoHanrei(const SheetKey& key)
{
    // 記号 is part of the grouping, so one kind entered with two symbols gives two legend entries,
    // while repeated rows with the same symbol give one.
    return std::string("SELECT") + " KG.工種コード" + ",SR.工種名" + ",SR.記号" + keptPage(key) +
           " AND SR.延長管理 IS NOT NULL" + " GROUP BY KG.工種コード,SR.工種名,SR.記号" +
           " ORDER BY " + kindOrder("KG.工種コード");
}

std::string gfGetSqlEntyoSum(const SheetKey& key)
{
    // 総差 refers to aliases of the same SELECT, which the database has to allow. Without a GROUP BY
    // one row comes back even when no length row matches, its sums then Null; the difference is
    // Null as soon as either sum is.
    return std::string("SELECT") + " SUM(延長設計) AS 総設計" + ",SUM(延長管理) AS 総管理" +
           ",総管理-総設計 AS 総差" + " FROM T水路工延長_BODY" + pageWhere(key) +
           " AND 工種名 IS NOT NULL";
}

std::string gfGetSqlEntyoSyukei(const SheetKey& key)
{
    const std::string where = pageWhere(key);
    // A kind and type may have only a design or only a measured length, so both groups are taken
    // and UNION drops the pairs found in both.
    auto group = [&](const char* column) {
        return " SELECT KG.工種コード,SR.工種名,SR.型式 " + keptPage(key) + " AND SR." + column +
               " IS NOT Null " + " GROUP BY KG.工種コード,SR.工種名,SR.型式";
    };
    // Counts and sums one length column by name and type. The text ends in ON, so the join
    // condition must follow it directly.
    auto side = [&](const char* column, const char* sum, const char* alias) {
        return std::string(" (SELECT") + " 工種名" + ",型式" + ",COUNT(工種名) AS 箇所" + ",SUM(" +
               column + ") AS " + sum + " FROM T水路工延長_BODY" + where +
               " AND 工種名 IS NOT NULL" + " AND " + column + " IS NOT NULL" +
               " GROUP BY 工種名,型式) AS " + alias + " ON";
    };
    // Design rows of 10.00 and 5.00 and one measured row of 15.20 of the same kind and type give
    // counts 2 and 1, sums 15.00 and 15.20 and a difference of 0.20. A side without rows stays
    // Null and makes the difference Null. The ISNULL pairs are needed because Null = Null does not
    // hold in SQL, so rows without a type would lose their sums.
    return std::string("SELECT QMG.工種コード") + ",QMG.工種名" + ",QMG.型式" +
           ",SEKEI.箇所 AS 設計箇所" + ",SEKEI.設計" + ",KANRI.箇所 AS 管理箇所" + ",KANRI.管理" +
           ",KANRI.管理-SEKEI.設計 AS 差" + " FROM ((" + group("延長設計") + " UNION" +
           group("延長管理") + ") AS QMG" + " LEFT JOIN" + side("延長設計", "設計", "SEKEI") +
           " QMG.工種名=SEKEI.工種名" + " AND (QMG.型式 = SEKEI.型式 " +
           " OR (ISNULL(QMG.型式) AND ISNULL(SEKEI.型式))))" + " LEFT JOIN" +
           side("延長管理", "管理", "KANRI") + " QMG.工種名=KANRI.工種名" +
           " AND (QMG.型式 = KANRI.型式" + " OR (ISNULL(QMG.型式) AND ISNULL(KANRI.型式)))" +
           " ORDER BY " + kindOrder("QMG.工種コード") + ",QMG.工種名,QMG.型式";
}

// Rows are not grouped, so a kind laid in two stretches gives two items. 上下FLG is 1 where the name
// contains 開渠 at any place, else 0.
std::string gfGetSqlEntyoKigou(const SheetKey& key)
{
    // A master kind shows the master's symbol, a typed one the row's own.
    return std::string("SELECT") + " IIF(ISNULL(KG.工種名),SR.記号,KG.記号) AS 記号" +
           ",SR.工種名" + ",SR.延長管理 AS 値" + ",IIF(SR.工種名 LIKE '%開渠%',1,0) AS 上下FLG" +
           keptPage(key) + " AND SR.延長管理 IS NOT NULL" + " ORDER BY SR.カウンタ";
}

std::string gfGetSqlEntyoKanriSum(const SheetKey& key)
{
    // Uses the same filter as gfGetSqlEntyoKigou so that the total equals the sum of the items
    // listed there; change the two together.
    return std::string("SELECT") + " SUM(SR.延長管理) AS 管理値合計" + keptPage(key) +
           " AND SR.延長管理 IS NOT NULL";
}

} // namespace modASuiro
