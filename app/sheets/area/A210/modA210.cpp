/*
 * Holds the database side of the area sheet: creating and deleting sheets and pages, the queries
 * the entry form binds to, and the work tables for printing. A sheet has one head record, and a
 * page has rows in two body tables, stations and triangles. For printing, gfMakeHeikinWorkTables
 * empties the work tables, joins both kinds of row into one list, stores it in the row table and
 * then lays it out in blocks in the line table. The functions return a status in which 0 means
 * success.
 */
#include "sheets/area/A210/modA210.h"

#include "ado/Recordset.h"
#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/area/AreaWorkTables.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"

namespace modA210 {

namespace {

const char* const RowTable = "T面積平均法RW";
const char* const LineTable = "T面積平均法W";

// The values put into the statements are whole numbers, so they need no quoting.
std::string n(long v)
{
    return std::to_string(v);
}

long mfInsertHead(long sysId)
{
    return family::executeStatement(
        " INSERT INTO T面積平均法_HEAD( 管理番号,タイトル名称,工事名,測定者,工種番号,工種名称,"
        "種別番号,種別名称,豆図1,区分,設計面積,実測面積,面積差,設計距離,実測距離,補正距離,距離差,"
        "平均法面積,ヘロン面積,備考) VALUES(" +
        n(sysId) +
        ",'','','',Null,'',Null,'','','',Null,Null,Null,Null,Null,Null,Null,Null,Null,'')");
}

// Gives the page its entry row with counter 1. The width starts as Null and not 0, so the form has
// no width to form a mean from until one is entered.
long mfInsertBody1(long sysId, long pageNo)
{
    return family::executeStatement(
        " INSERT INTO T面積平均法_BODY1( 管理番号,ページ番号,カウンタ,控除,除外,測点1,測点2,距離,"
        "幅員,A平均幅員,面積) VALUES(" +
        n(sysId) + "," + n(pageNo) + ",1,'0','0','','',0.000,Null,0.000,0.00)");
}

// The triangle's entry row starts without sides and area.
long mfInsertBody2(long sysId, long pageNo)
{
    return family::executeStatement(
        " INSERT INTO T面積平均法_BODY2( 管理番号,ページ番号,カウンタ,控除,除外,位置,辺a,辺b,辺c,"
        "面積) VALUES(" +
        n(sysId) + "," + n(pageNo) + ",1,0,0,Null,Null,Null,Null,Null)");
}

long mfInsertBody(long sysId, long pageNo)
{
    const long status = mfInsertBody1(sysId, pageNo);
    return status ? status : mfInsertBody2(sysId, pageNo);
}

long mfDeleteBody(long sysId, long pageNo)
{
    const std::string where = " WHERE  管理番号=" + n(sysId) + " AND ページ番号=" + n(pageNo);
    const long status = family::executeStatement(" DELETE FROM T面積平均法_BODY1" + where);
    return status ? status : family::executeStatement(" DELETE FROM T面積平均法_BODY2" + where);
}

// The ticks are inserted as '0' in one body table and as 0 in the other, so they are compared as
// numbers. Null counts as not ticked.
bool flag(const vb::Variant& v)
{
    const vb::Variant d = Mod_ValCheck::numberOrNull(v);
    return !d.isNull() && vb::CDbl(d) != 0;
}

area::LineLayout layout()
{
    area::LineLayout l;
    l.rowTable = RowTable;
    l.lineTable = LineTable;
    // The order of these names is the order in which the two fill functions add texts and numbers
    // to a row, and has to change together with them.
    l.textColumns = {"測点1", "測点2"};
    l.numberColumns = {"距離", "幅員", "A平均幅員", "面積"};
    // 測点1 of block 2 is 測点1_2; the numbers take the bare block number.
    l.blockColumn = [](const std::string& c, int b) {
        // In block 3, 測点2 becomes 測点2_3 and 距離 becomes 距離3. Without the underscore the station's
        // own digit and the block number would run together as 測点23.
        return c.rfind("測点", 0) == 0 ? c + "_" + std::to_string(b) : c + std::to_string(b);
    };
    l.blocks = Blocks;
    l.lines = LinesPerPage;
    return l;
}

// The page's condition, used twice in the triangle query: for the rows and for the highest counter
// within the same page.
std::string keyWhere(const SheetKey& key)
{
    return " WHERE  管理番号 = " + n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号);
}

// Every station row of the page, the entry row at its foot included.
long mfFillHeikinRW1(const SheetKey& key, std::vector<area::PrintRow>& rows)
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT 控除,除外,測点1,測点2,距離,幅員,A平均幅員,面積 FROM T面積平均法_BODY1" +
                keyWhere(key) + " ORDER BY カウンタ",
            Mod_DBIO::gAdoCon))
        return status;
    return area::readRows(
        rs,
        [](ado::Recordset& r, area::PrintRow& row) {
            // The word for a tick prints in place of 測点1, while 測点2 stays. 控除 is asked first and
            // wins if both are set.
            const std::string x = flag(r.value("控除")) ? "控除"
                                  : flag(r.value("除外"))
                                      ? "除外"
                                      : Mod_ValCheck::gfNullToStr(r.value("測点1"));
            row.texts = {x, Mod_ValCheck::gfNullToStr(r.value("測点2"))};
            for (const char* c : {"距離", "幅員", "A平均幅員", "面積"})
                row.numbers.push_back(area::numberOrNull(r.value(c)));
            return true;
        },
        rows);
}

// The page's triangle rows less the entry row; their sides print in the
// distance, width and mean-width columns.
long mfFillHeikinRW2(const SheetKey& key, std::vector<area::PrintRow>& rows)
{
    Mod_DBIO::AdoRecordset rs;
    // The entry row is the one with the highest counter: of counters 1, 2 and 3, the first two are
    // read. A page with nothing but its entry row gives no triangles.
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT 控除,除外,位置,辺a,辺b,辺c,面積 FROM T面積平均法_BODY2" + keyWhere(key) +
                " AND カウンタ NOT IN  (SELECT MAX(カウンタ) FROM T面積平均法_BODY2" +
                keyWhere(key) + ") ORDER BY カウンタ",
            Mod_DBIO::gAdoCon))
        return status;
    return area::readRows(
        rs,
        [](ado::Recordset& r, area::PrintRow& row) {
            // A ticked triangle prints the word alone; otherwise position 3 prints as "ﾍﾛﾝ 3" with
            // "辺a,b,c" beside it.
            if (flag(r.value("控除")))
                row.texts = {"控除", ""};
            else if (flag(r.value("除外")))
                row.texts = {"除外", ""};
            else
                row.texts = {"ﾍﾛﾝ " + Mod_ValCheck::gfNullToStr(r.value("位置")), "辺a,b,c"};
            for (const char* c : {"辺a", "辺b", "辺c", "面積"})
                row.numbers.push_back(area::numberOrNull(r.value(c)));
            return true;
        },
        rows);
}

// Both fills append to the same list, so the triangles follow straight after the last station row.
// If either read fails, nothing is written.
long mfFillHeikinRW(const SheetKey& key)
{
    std::vector<area::PrintRow> rows;
    if (const long status = mfFillHeikinRW1(key, rows))
        return status;
    if (const long status = mfFillHeikinRW2(key, rows))
        return status;
    return area::writeRowTable(layout(), rows);
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertHead(sysId); }, [&] { return mfInsertBody(sysId, pageNo); }});
}

// Adds body rows only, as the head made by gfCreateSheet serves the further pages too.
long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] {
                                         return family::executeStatement(
                                             " DELETE FROM T面積平均法_HEAD WHERE  管理番号=" +
                                             n(sysId));
                                     },
                                     [&] { return mfDeleteBody(sysId, pageNo); }});
}

// The head stays, since it belongs to the sheet and not to the page.
long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,タイトル名称,工事名,測定者,工種番号,工種名称,種別番号,種別名称,豆図1,"
           "区分,設計面積,実測面積,面積差,設計距離,実測距離,補正距離,距離差,平均法面積,ヘロン面積,"
           "備考 FROM T面積平均法_HEAD WHERE 管理番号=" +
           n(key.管理番号);
}

// The field order sets the column numbers used in frmA210.
std::string gfGetSqlBody1(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,控除,除外,測点1,測点2,距離,幅員,A平均幅員,面積 "
           "FROM T面積平均法_BODY1 WHERE 管理番号 = " +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ;";
}

std::string gfGetSqlBody2(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,控除,除外,位置,辺a,辺b,辺c,面積 FROM "
           "T面積平均法_BODY2 WHERE 管理番号 = " +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ;";
}

std::string gfGetSqlHeikinW()
{
    return " SELECT * FROM T面積平均法W ORDER BY カウンタ;";
}

// The order matters: the old rows must be gone before new ones are written, and the line table
// comes last because it is made from the stored rows. Running it as one transaction keeps a failed
// run from leaving the tables half filled.
long gfMakeHeikinWorkTables(const SheetKey& key)
{
    return family::runInTransaction({[] { return MOD_ADO::gfDeleteAllRows(LineTable); },
                                     [] { return MOD_ADO::gfDeleteAllRows(RowTable); },
                                     [&] { return mfFillHeikinRW(key); },
                                     [] { return area::writeLineTable(layout()); }});
}

} // namespace modA210
