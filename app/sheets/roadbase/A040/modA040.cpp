/*
 * Builds and runs the SQL for one pavement layer of a sheet, kept as one HEAD row plus a fixed
 * block of numbered BODY rows per page. The create, delete and page operations wrap small
 * statement helpers in family::runInTransaction and hand its status back, 0 meaning success. The
 * two SELECT builders only return text for the caller to open. Thickness is read from HEAD, and
 * gfApplyAtuA040 uses a thickness to derive a lower layer's stations and centre heights from an
 * upper layer's BODY rows, paired by page and カウンタ.
 */
#include "sheets/roadbase/A040/modA040.h"

#include "ado/Recordset.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/LayerChain.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/WorkTable.h"
#include "vb/Conversions.h"

#include <vector>

namespace modA040 {

namespace {

const char* const Head = "T下層_表層_上層_HEAD";
const char* const Body = "T下層_表層_上層_BODY";

// Value columns handed to family::sqlInsertEmptyRow for a new BODY row. The key columns are left
// out because they are passed separately. The list is wider than gfGetSqlBody's: the 基準値 limits
// and the 変更フラグ columns are created here but not selected there.
const std::vector<std::string>& bodyValueColumns()
{
    static const std::vector<std::string> cols = {
        "測点",       "追加距離",   "甲乙区",     "左設計高",     "左実測高",     "左設計_",
        "左実測_",    "左設計巾",   "左実測巾",   "左値差",       "中心設計高",   "中心実測高",
        "中心値差",   "右設計高",   "右実測高",   "右設計_",      "右実測_",      "右設計巾",
        "右実測巾",   "右値差",     "簡易舗装区", "横断_カント区", "道路巾区",     "左基準値＋",
        "左基準値－", "中心基準値＋", "中心基準値－", "右基準値＋", "右基準値－", "変更フラグ左",
        "変更フラグ右"};
    return cols;
}

// 厚さ is not in the column list, so a new layer starts with the table's default for it;
// gfGetAtuA040 reads a Null there as 0.
long mfInsertHead(long sysId, long edaNo)
{
    return family::executeStatement(" INSERT INTO " + std::string(Head) +
                                    "( 管理番号,様式枝番号,工事名,測定者,下表上区) VALUES(" +
                                    std::to_string(sysId) + "," + std::to_string(edaNo) +
                                    ",'','',Null)");
}

long mfInsertBody(long sysId, long pageNo, long edaNo)
{
    const family::RowKey key{"様式枝番号", edaNo};
    // カウンタ runs from 1 to BodyRows on each page. The numbering must be the same in every layer,
    // since gfApplyAtuA040 matches rows by it. The first non-zero status ends the loop and reaches
    // the transaction wrapper.
    for (long i = 1; i <= BodyRows; ++i)
        if (const long status = family::executeStatement(
                family::sqlInsertEmptyRow(Body, bodyValueColumns(), sysId, pageNo, i, &key)))
            return status;
    return 0;
}

// Starts with AND, so it can only follow a statement that already has a WHERE clause. The delete
// builders are not given the layer number; this condition is what confines them to one layer.
std::string edaWhere(long edaNo)
{
    return " AND 様式枝番号=" + std::to_string(edaNo);
}

long mfDeleteHead(long sysId, long edaNo)
{
    return family::executeStatement(family::sqlDeleteHead(Head, sysId) + edaWhere(edaNo));
}

long mfDeleteBody(long sysId, long pageNo, long edaNo)
{
    return family::executeStatement(family::sqlDeletePage(Body, sysId, pageNo) + edaWhere(edaNo));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfInsertHead(sysId, edaNo); },
                                     [&] { return mfInsertBody(sysId, pageNo, edaNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfDeleteHead(sysId, edaNo); },
                                     [&] { return mfDeleteBody(sysId, pageNo, edaNo); }});
}

long gfAddPage(long sysId, long pageNo, long edaNo)
{
    // Only BODY rows are added, because HEAD is held per layer and not per page.
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo, edaNo); }});
}

long gfDeletePage(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo, edaNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,様式枝番号,測定者,下表上区,厚さ FROM T下層_表層_上層_HEAD WHERE "
           "管理番号=" +
           std::to_string(key.管理番号) + " AND 様式枝番号=" + std::to_string(key.様式枝番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    // The column order is a contract: the header documents the fields by position, so a new column
    // belongs at the end. ORDER BY カウンタ makes the record order match the row numbers given by
    // mfInsertBody.
    return "SELECT 管理番号,様式枝番号,ページ番号,カウンタ,測点,追加距離,甲乙区,左設計高,左実測高,"
           "左設計_,左実測_,左設計巾,左実測巾,左値差,中心設計高,中心実測高,中心値差,右設計高,"
           "右実測高,右設計_,右実測_,右設計巾,右実測巾,右値差,簡易舗装区,横断_カント区,道路巾区 "
           "FROM T下層_表層_上層_BODY WHERE 管理番号=" +
           std::to_string(key.管理番号) + " AND 様式枝番号=" + std::to_string(key.様式枝番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号) + " ORDER BY カウンタ;";
}

long gfGetNextEdaNo(long sysId, long edaNo, bool previous)
{
    return family::gfGetNextEdaNo(sysId, edaNo, previous);
}

double gfGetAtuA040(const SheetKey& key)
{
    double thickness = 0;
    return gfGetAtuA040(key, thickness) == 0 ? thickness : 0.0;
}

long gfGetAtuA040(const SheetKey& key, double& thickness)
{
    thickness = 0;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT 厚さ FROM T下層_表層_上層_HEAD WHERE 管理番号=" + std::to_string(key.管理番号) +
                " AND 様式枝番号=" + std::to_string(key.様式枝番号),
            Mod_DBIO::gAdoCon))
        return status;
    // A missing HEAD row is not an error: the status is 0 and the thickness stays 0. The same
    // holds for a Null, empty or non-numeric 厚さ, which must be filtered out before vb::CDbl
    // converts it.
    if (!rs->eof()) {
        const vb::Variant v = rs->value("厚さ");
        if (!v.isNull() && vb::IsNumeric(v) && !Mod_ValCheck::gfNullToStr(v).empty())
            thickness = vb::CDbl(v);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

std::string gfApplyAtuA040(const SheetKey& key, double thickness, long upperEdaNo)
{
    // The table is joined to itself: TB1 is the layer written, TB2 the upper layer read. With an
    // upper centre height of 12.500 and a thickness of 0.150, TB1 gets 12.350. No page is fixed,
    // so all pages present in both layers are updated, and TB1 rows without a partner keep their
    // values.
    const std::string sql =
        "UPDATE T下層_表層_上層_BODY AS TB1,T下層_表層_上層_BODY AS TB2 SET  TB1.測点=TB2.測点,"
        "TB1.追加距離=TB2.追加距離,TB1.中心設計高=TB2.中心設計高-?"
        ",TB1.簡易舗装区=TB2.簡易舗装区,TB1.横断_カント区=TB2.横断_カント区,"
        "TB1.道路巾区=TB2.道路巾区 WHERE TB1.管理番号=TB2.管理番号 AND "
        "TB1.ページ番号=TB2.ページ番号 AND TB1.カウンタ=TB2.カウンタ AND TB1.管理番号=" +
        std::to_string(key.管理番号) + " AND TB1.様式枝番号=" + std::to_string(key.様式枝番号) +
        " AND TB2.様式枝番号=" + std::to_string(upperEdaNo);
    const long status =
        // The thickness is bound, never written into the text: a negative one
        // would make "--", which ends the statement as a comment.
        family::runInTransaction({[&] { return family::executeBound(sql, {vb::Variant(thickness)}); }});
    return std::to_string(status);
}

} // namespace modA040
