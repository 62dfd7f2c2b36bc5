/*
 * Creates, deletes and updates the database records behind sheet A030 and builds the SELECT texts
 * that read them back. One table list drives both the inserts and the deletes, so the two cover
 * the same BODY tables. The exported record operations hand their steps to
 * family::runInTransaction as callbacks; a step returns 0 to go on or a status that ends it early.
 * HEAD is found by 管理番号 alone, BODY rows by 管理番号 and ページ番号.
 */
#include "sheets/roadbase/A030/modA030.h"

#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/WorkTable.h"

#include <vector>

namespace modA030 {

namespace {

const char* const Head = "T路盤工_舗装_HEAD";

// One BODY table with the rows a page gets and the data columns handed to the insert builder;
// sheet, page and row number go in as separate arguments.
struct BodyTable
{
    const char* name;
    long rows;
    std::vector<std::string> columns;
    bool tight = false; // its INSERT has no blank after the opening bracket
};

const std::vector<BodyTable>& bodies()
{
    static const std::vector<BodyTable> tables = {
        {"T路盤工_舗装_BODY1", Body1Rows, {"測点", "追加距離", "抜取個所", "実測厚", "差"}},
        {"T路盤工_舗装_BODY2",
         Body2Rows,
         {"管理項目", "土場名", "設計数量", "塑性指数", "最大乾燥密度", "最適含水比", "修正CBR",
          "フルイ分け試験"},
         true},
        {"T路盤工_舗装_BODY3",
         Body3Rows,
         {"測点", "追加距離", "抜取個所", "基準密度", "現場乾燥密度", "締め固度"}},
    };
    return tables;
}

long mfInsertHead(long sysId)
{
    // A new sheet starts with empty names, a Null design thickness, 工事規模 1 and ブルーフローリング 0, so
    // until edited it counts as medium scale with proof rolling done.
    return family::executeStatement(" INSERT INTO " + std::string(Head) +
                                    "( 管理番号,工事名,測定者,設計厚,下上区,工事規模,"
                                    "ブルーフローリング) VALUES(" +
                                    std::to_string(sysId) + ",'','',Null,1,1,0)");
}

long mfInsertBody(long sysId, long pageNo)
{
    for (const auto& t : bodies())
        for (long i = 1; i <= t.rows; ++i) {
            std::string sql = family::sqlInsertEmptyRow(t.name, t.columns, sysId, pageNo, i);
            // Turns "( x" into "(x". The text must contain "( ": without a match find returns
            // npos, npos + 1 wraps to 0, and the first character of the statement would go
            // instead.
            if (t.tight)
                sql.erase(sql.find("( ") + 1, 1);
            // The first non-zero status leaves both loops; rows already inserted are left to the
            // surrounding transaction.
            if (const long status = family::executeStatement(sql))
                return status;
        }
    return 0;
}

long mfDeleteHead(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(Head, sysId));
}

long mfDeleteBody(long sysId, long pageNo)
{
    for (const auto& t : bodies())
        if (const long status = family::executeStatement(family::sqlDeletePage(t.name, sysId, pageNo)))
            return status;
    return 0;
}

std::string pageWhere(const SheetKey& key)
{
    // The report puts the n-th record into table column n, so the order is part of the result and
    // not a nicety.
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号) + " ORDER BY カウンタ;";
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertHead(sysId); }, [&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfDeleteHead(sysId); }, [&] { return mfDeleteBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo); }});
}

std::string gfGetSqlA030Head(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,設計厚,下上区,工事規模,ブルーフローリング FROM "
           "T路盤工_舗装_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlA030Body1(const SheetKey& key)
{
    return "SELECT 測点,追加距離,抜取個所,実測厚,差,管理番号,ページ番号,カウンタ FROM "
           "T路盤工_舗装_BODY1" +
           pageWhere(key);
}

std::string gfGetSqlA030Body2(const SheetKey& key)
{
    return "SELECT 管理項目,土場名,設計数量,塑性指数,最大乾燥密度,最適含水比,修正CBR,"
           "フルイ分け試験,管理番号,ページ番号,カウンタ FROM T路盤工_舗装_BODY2" +
           pageWhere(key);
}

std::string gfGetSqlA030Body3(const SheetKey& key)
{
    return "SELECT カウンタ,測点,追加距離,抜取個所,基準密度,現場乾燥密度,締め固度,管理番号,"
           "ページ番号 FROM T路盤工_舗装_BODY3" +
           pageWhere(key);
}

long gfUpdateHead(const SheetKey& key, const vb::Variant& design, long scale, long proofRolling)
{
    // The values are bound in the order of the question marks, with the key last. A change to the
    // SET list needs the same change in the value list.
    return family::runInTransaction({[&] {
        return family::executeBound(
            "UPDATE T路盤工_舗装_HEAD SET 設計厚=?,工事規模=?,ブルーフローリング=? WHERE 管理番号=?",
            {Mod_ValCheck::numberOrNull(design), vb::Variant(scale), vb::Variant(proofRolling),
             vb::Variant(key.管理番号)});
    }});
}

} // namespace modA030
