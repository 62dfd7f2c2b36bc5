/*
 * Keeps a layered sheet in two tables, with one head row for a layer and a block of numbered body
 * rows for a page of that layer. Creating, deleting and adding pages run as lists of steps inside
 * one transaction, each step reporting 0 for success. The query builders only return SQL text for
 * their callers to open. The transfer walks the layers from the first one upward and fills each
 * from the one before it: heights first, then the thicknesses computed from those stored heights.
 * The report choice at the end depends on a layer's place in the sequence and its last filled row.
 */
#include "sheets/roadbase/A390/modA390.h"

#include "ado/Recordset.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/LayerChain.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/WorkTable.h"
#include "sheets/roadbase/A390/rptA390.h"
#include "forms/MsgBox.h"
#include "shell/Mod_SelectObject.h"
#include "shell/SketchServices.h"
#include "vb/Conversions.h"

#include <vector>

namespace modA390 {

namespace {

// Several statements below spell the table names out, so a renamed table has to be changed there
// too.
const char* const Head = "T路床工_HEAD";
const char* const Body = "T路床工_BODY";

// Gives 23 names: two positions, then design, measured and difference for items 1 to 7. The order
// matters because bodyInitialValues pairs its entries with these by index.
const std::vector<std::string>& bodyValueColumns()
{
    static const std::vector<std::string> cols = [] {
        std::vector<std::string> c = {"測定位置1", "測定位置2"};
        for (int n = 1; n <= 7; ++n)
            for (const char* p : {"設計値", "実測値", "差"})
                c.push_back(p + std::to_string(n));
        return c;
    }();
    return cols;
}

// The positions are created as empty texts, the values Null.
const std::vector<std::string>& bodyInitialValues()
{
    static const std::vector<std::string> values = [] {
        // Only the first two entries are written out; resize fills the other 21 with Null. A
        // column put ahead of the positions would therefore receive the empty text.
        std::vector<std::string> v = {"''", "''"};
        v.resize(bodyValueColumns().size(), "Null");
        return v;
    }();
    return values;
}

std::string n(long v)
{
    return std::to_string(v);
}

long mfInsertHead(long sysId, long edaNo)
{
    return family::executeStatement(" INSERT INTO " + std::string(Head) +
                                    "( 管理番号,様式枝番号,測定者,種別名称,厚さ,FH) VALUES(" +
                                    n(sysId) + "," + n(edaNo) + ",'','',Null,Null)");
}

// The master sketch of the layer's position becomes its own; a copy that
// fails fails the creation.
long mfRegistSketch(long sysId, long edaNo)
{
    // The layer's place in the sequence, not its number, picks the master: the third layer takes
    // "X393". A place outside 1 to 6 has no master and counts as success, so the layer is created
    // without a sketch.
    const long k = family::gfGetEdaSeqNo(sysId, edaNo);
    if (k < 1 || k > 6)
        return 0;
    long eda = edaNo;
    return shell::sketchServices().gfCopyMasterMamezu(sysId, "X39" + n(k), Head, "豆図", eda);
}

long mfInsertBody(long sysId, long pageNo, long edaNo)
{
    const family::RowKey key{"様式枝番号", edaNo};
    // Rows are numbered from 1 in カウンタ, which later orders them and pairs them with the same row
    // of another layer. The first failing insert ends the loop and its status goes back to the
    // transaction.
    for (long i = 1; i <= BodyRows; ++i)
        if (const long status = family::executeStatement(family::sqlInsertEmptyRow(
                Body, bodyValueColumns(), sysId, pageNo, i, &key, &bodyInitialValues())))
            return status;
    return 0;
}

long mfDeleteBody(long sysId, long pageNo, long edaNo)
{
    // The layer condition is appended to the page statement, so that text must end in an open
    // WHERE clause. Without the addition the page's rows of the other layers would go as well.
    return family::executeStatement(family::sqlDeletePage(Body, sysId, pageNo) +
                                    " AND 様式枝番号=" + n(edaNo));
}

// A first layer taken away leaves its next layer without a previous one:
// the next layer's thickness items go. A failing lookup or statement fails
// the operation.
long mfClearNextThickness(long sysId, long edaNo)
{
    const long previous = family::gfGetNextEdaNo(sysId, edaNo, true);
    if (previous == -1)
        return -1;
    // A layer still lying below means the next layer keeps a previous one, so its thickness items
    // stay.
    if (family::isLayerBelow(previous, edaNo))
        return 0;
    const long next = family::gfGetNextEdaNo(sysId, edaNo, false);
    if (next < 0)
        return -1;
    // Items 5 to 7 are the thickness items that gfSetA390DesignThickness fills. The condition
    // names no page, so the next layer is cleared on all its pages.
    return family::executeStatement(
        "UPDATE T路床工_BODY SET 設計値5 = Null  ,実測値5 = Null  ,差5 = Null  ,設計値6 = Null  "
        ",実測値6 = Null  ,差6 = Null  ,設計値7 = Null  ,実測値7 = Null  ,差7 = Null  WHERE "
        "管理番号 = " +
        n(sysId) + " AND 様式枝番号 = " + n(next));
}

std::string bodyWhere(const SheetKey& key)
{
    // Ends with ORDER BY, so it must be the last part of a query; no further condition can be
    // added behind it.
    return " FROM T路床工_BODY WHERE 管理番号=" + n(key.管理番号) +
           " AND ページ番号=" + n(key.ページ番号) + " AND 様式枝番号=" + n(key.様式枝番号) +
           " ORDER BY カウンタ";
}

std::string itemColumns(long first, long last)
{
    // Each name brings its own leading comma, so the result follows a column list directly: 5 to 6
    // gives ",設計値5,実測値5,差5,設計値6,実測値6,差6". A first above last gives an empty text.
    std::string s;
    for (long i = first; i <= last; ++i)
        s += ",設計値" + n(i) + ",実測値" + n(i) + ",差" + n(i);
    return s;
}

std::string pairWhere(const SheetKey& key, long previousEdaNo)
{
    // RS1 is the layer being filled and RS2 the one before it, joined on sheet, page and row
    // number. A row without a partner in the previous layer is not updated. The key's page is not
    // used, so all pages are covered.
    return "RS1.管理番号=RS2.管理番号 AND RS1.ページ番号=RS2.ページ番号 AND "
           "RS1.カウンタ=RS2.カウンタ AND RS1.管理番号=" +
           n(key.管理番号) + " AND RS1.様式枝番号=" + n(key.様式枝番号) +
           " AND RS2.様式枝番号=" + n(previousEdaNo);
}

std::string runAsText(const std::string& sql)
{
    // The status travels as decimal text, "0" for success, which gfTransferA390 turns back into a
    // number.
    return n(family::runInTransaction({[&] { return family::executeStatement(sql); }}));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long edaNo)
{
    // The head goes in first because the sketch is then copied to that table under the same sheet
    // and layer numbers.
    return family::runInTransaction({[&] { return mfInsertHead(sysId, edaNo); },
                                     [&] { return mfRegistSketch(sysId, edaNo); },
                                     [&] { return mfInsertBody(sysId, pageNo, edaNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction(
        {[&] {
             return family::executeStatement(family::sqlDeleteHead(Head, sysId) +
                                             " AND 様式枝番号=" + n(edaNo));
         },
         [&] { return mfDeleteBody(sysId, pageNo, edaNo); },
         [&] { return mfClearNextThickness(sysId, edaNo); }});
}

long gfAddPage(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo, edaNo); }});
}

long gfDeletePage(long sysId, long pageNo, long edaNo)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo, edaNo); },
                                     [&] { return mfClearNextThickness(sysId, edaNo); }});
}

std::string gfGetSqlA390Head(const SheetKey& key)
{
    return "SELECT 管理番号,様式枝番号,測定者,種別名称,厚さ,FH FROM T路床工_HEAD WHERE 管理番号=" +
           n(key.管理番号) + " AND 様式枝番号=" + n(key.様式枝番号);
}

std::string gfGetSqlA390BodyPos(const SheetKey& key, bool)
{
    return " SELECT 管理番号,ページ番号,様式枝番号,カウンタ,測定位置1,測定位置2" + bodyWhere(key);
}

std::string gfGetSqlA390Body(const SheetKey& key, bool)
{
    return " SELECT 管理番号,ページ番号,様式枝番号,カウンタ,測定位置1,測定位置2" +
           itemColumns(1, 7) + bodyWhere(key);
}

std::string gfGetSqlA390BodyRpt(const SheetKey& key, bool)
{
    return " SELECT 管理番号,ページ番号,様式枝番号,カウンタ,測定位置1,測定位置2" +
           itemColumns(1, 7) + ",'' AS ダミー1,'' AS ダミー2,'' AS ダミー3" + bodyWhere(key);
}

std::string gfGetSqlA390BodyItems(const SheetKey& key, long firstItem, long lastItem)
{
    return "SELECT 管理番号,ページ番号,様式枝番号,カウンタ,測定位置1,測定位置2" +
           itemColumns(firstItem, lastItem) + bodyWhere(key);
}

long gfGetNextEdaNo(long sysId, long edaNo, bool previous)
{
    return family::gfGetNextEdaNo(sysId, edaNo, previous);
}

long gfGetEdaSeqNo(long sysId, long edaNo)
{
    return family::gfGetEdaSeqNo(sysId, edaNo);
}

long gfGetA390Thickness(const SheetKey& key, double& thickness)
{
    thickness = 0;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT 厚さ FROM T路床工_HEAD WHERE 管理番号=" + n(key.管理番号) +
                " AND 様式枝番号=" + n(key.様式枝番号),
            Mod_DBIO::gAdoCon))
        return status;
    // A missing head row, a Null or a text that is no number leaves the thickness at 0 with status
    // 0, so the heights are then carried up unchanged.
    if (!rs->eof()) {
        const vb::Variant v = rs->value("厚さ");
        if (!v.isNull() && vb::IsNumeric(v))
            thickness = vb::CDbl(v);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

std::string gfSetA390DesignHeight(const SheetKey& key, double thickness, long previousEdaNo)
{
    // The thickness is bound at each mark, never written into the text: a
    // negative one would make "--", which ends the statement as a comment.
    // Values are kept to the millimetre: the subtractions' binary remainders
    // are not stored.
    std::string set = "RS1.測定位置1=RS2.測定位置1,RS1.測定位置2=RS2.測定位置2";
    std::vector<vb::Variant> values;
    // Previous design height 0.500 with thickness 0.150 stores 0.350.
    for (int i = 2; i <= 4; ++i) {
        set += ",RS1.設計値" + n(i) + "=Round(RS2.設計値" + n(i) + "-?,3)";
        values.emplace_back(thickness);
    }
    // The difference repeats the subtraction from RS2 instead of reading the design value set in
    // the same statement. With 0.356 measured against 0.350 it stores 0.006. Together the loops
    // make six marks, and values needs one entry for each.
    for (int i = 2; i <= 4; ++i) {
        set += ",RS1.差" + n(i) + "=Round(RS1.実測値" + n(i) + "-(RS2.設計値" + n(i) + "-?),3)";
        values.emplace_back(thickness);
    }
    const std::string sql = "UPDATE T路床工_BODY AS RS1,T路床工_BODY AS RS2 SET  " + set +
                            " WHERE " + pairWhere(key, previousEdaNo);
    return n(family::runInTransaction({[&] { return family::executeBound(sql, values); }}));
}

std::string gfSetA390DesignThickness(const SheetKey& key, double, long previousEdaNo)
{
    // A height that is not there makes no thickness (it is not taken as 0).
    std::string set;
    // Item 4+j is the previous layer's height 1+j less this layer's: 0.500 and 0.350 give 0.150,
    // and 0.148 measured gives a difference of -0.002. This reads the stored heights, so
    // gfSetA390DesignHeight has to run first. Rows with an empty first position are left out.
    for (int j = 1; j <= 3; ++j) {
        const std::string design = "(RS2.設計値" + n(1 + j) + "-RS1.設計値" + n(1 + j) + ")";
        set += std::string(j > 1 ? "," : "") + "RS1.設計値" + n(4 + j) + "=Round(" + design +
               ",3),RS1.差" + n(4 + j) + "=Round(RS1.実測値" + n(4 + j) + "-" + design + ",3)";
    }
    return runAsText("UPDATE T路床工_BODY AS RS1,T路床工_BODY AS RS2 SET  " + set +
                     " WHERE RS1.測定位置1<>'' AND " + pairWhere(key, previousEdaNo));
}

long gfTransferA390(long sysId)
{
    // The two setters call runInTransaction themselves, so it is entered again while this
    // transaction is open.
    return family::runInTransaction({[&]() -> long {
        long g = gfGetNextEdaNo(sysId, 0, false);
        for (;;) {
            // A failed lookup ends the chain as a failure, never as its end.
            if (g < 0)
                return -1;
            const long h = gfGetNextEdaNo(sysId, g, false);
            if (h < 0)
                return -1;
            // The lookup gives back the number it was asked about when no further layer follows,
            // which ends the walk. Layers 1, 3 and 4 give the pairs 1 to 3 and 3 to 4.
            if (h == g)
                return 0;
            // Page 1 only fills the key; none of the three calls below looks at the page.
            const SheetKey key{sysId, 1, h};
            double t = 0;
            if (const long s = gfGetA390Thickness(key, t))
                return s;
            if (const long s = std::stol(gfSetA390DesignHeight(key, t, g)))
                return s;
            if (const long s = std::stol(gfSetA390DesignThickness(key, t, g)))
                return s;
            g = h;
        }
    }});
}

// Returns the highest row number holding a first position or an item value, not the number of such
// rows: rows 1, 2 and 5 filled give 5. An empty layer gives 0 and a failed query -1. A row with
// only 測定位置2 filled does not count.
long gfGetA390Kcnt(long sysId, long edaNo)
{
    std::string sql = "SELECT MAX(カウンタ) AS KCNT FROM T路床工_BODY WHERE 管理番号=" + n(sysId) +
                      " AND 様式枝番号=" + n(edaNo) +
                      " AND ((測定位置1<>'' AND 測定位置1 Is Not Null)";
    for (int i = 1; i <= 7; ++i)
        sql += " OR 設計値" + n(i) + " Is Not Null OR 実測値" + n(i) + " Is Not Null OR 差" + n(i) +
               " Is Not Null";
    sql += ")";
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return -1;
    long kcnt = 0;
    if (!rs->eof()) {
        const vb::Variant v = rs->value("KCNT");
        kcnt = v.isNull() ? 0 : vb::CLng(v);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return kcnt;
}

const LayerCaption* layerCaption(long edaNo)
{
    static const LayerCaption layers[6] = {{"路　床", "路 盤"}, {"置　換", "路 盤"},
                                           {"下　層", "路 盤"}, {"上　層", "路 盤"},
                                           {"基　層", "舗 装"}, {"表　層", "舗 装"}};
    // The table is static, so the pointer stays valid and the caller must not delete it. Numbers
    // outside 1 to 6 give nullptr, which callers have to test.
    return edaNo >= 1 && edaNo <= 6 ? &layers[edaNo - 1] : nullptr;
}

long gfSelectReport(long sysId, long, long edaNo)
{
    long kcnt = 0;
    if (gfGetEdaSeqNo(sysId, edaNo) > 1) {
        kcnt = gfGetA390Kcnt(sysId, edaNo);
        if (kcnt < 0) {
            forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します",
                              "項目見出し件数取得エラー");
            return -1;
        }
    } else {
        // A value above 4 leads the first layer to rptA390 without counting its rows.
        kcnt = 5;
    }
    // A later layer filled up to row 4 gets rptA390Child; from row 5 on it gets rptA390. After a
    // failed count the function has already returned, leaving the current report as it was.
    if (kcnt <= 4)
        Mod_SelectObject::gCurReport = std::make_unique<rptA390Child>();
    else
        Mod_SelectObject::gCurReport = std::make_unique<rptA390>();
    return 0;
}

} // namespace modA390
