/*
 * Stores and removes the head and triangle rows of a sheet, and turns one page of them into print
 * lines. The create, add and delete functions run small SQL helpers inside
 * family::runInTransaction. Printing takes two stages: mfFillHeronRW() picks the printable rows
 * into the row table, then area::writeLineTable() lays them out four to a line. Both work tables
 * are emptied at the start of a run, and the query that reads the lines has no sheet condition, so
 * they hold one page's print at a time.
 */
#include "sheets/area/A200/modA200.h"

#include "ado/Recordset.h"
#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/area/AreaWorkTables.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"

#include <cmath>

namespace modA200 {

namespace {

const char* const RowTable = "T面積ヘロンRW";
const char* const LineTable = "T面積ヘロンW";

std::string n(long v)
{
    return std::to_string(v);
}

long mfInsertHead(long sysId)
{
    return family::executeStatement(
        " INSERT INTO T面積ヘロン_HEAD( 管理番号,工事名,測定者,工種番号,工種名称,種別番号,"
        "種別名称,豆図1,区分,設計面積,実測面積,差,備考) VALUES(" +
        n(sysId) + ",'','',Null,'',Null,'','','',Null,Null,Null,'')");
}

// The row gets カウンタ 1, cleared flags and Null sides, so a fresh page starts with its entry row in
// place.
long mfInsertBody(long sysId, long pageNo)
{
    return family::executeStatement(
        " INSERT INTO T面積ヘロン_BODY( 管理番号,ページ番号,カウンタ,控除,除外,表示,位置,辺a,辺b,"
        "辺c,面積,接辺対,接辺自,接点) VALUES(" +
        n(sysId) + "," + n(pageNo) + ",1,0,0,0,Null,Null,Null,Null,Null,'','','')");
}

long mfDeleteHead(long sysId)
{
    return family::executeStatement(" DELETE FROM T面積ヘロン_HEAD WHERE  管理番号=" + n(sysId));
}

long mfDeleteBody(long sysId, long pageNo)
{
    return family::executeStatement(" DELETE FROM T面積ヘロン_BODY WHERE  管理番号=" + n(sysId) +
                                    " AND ページ番号=" + n(pageNo));
}

// Null counts as not set.
bool flag(const vb::Variant& v)
{
    const vb::Variant d = Mod_ValCheck::numberOrNull(v);
    return !d.isNull() && vb::CDbl(d) != 0;
}

// Both print stages take this one description, so the columns written and read stay in step. A
// block column is the name plus the block number, as 辺a1 to 辺a4.
area::LineLayout layout()
{
    area::LineLayout l;
    l.rowTable = RowTable;
    l.lineTable = LineTable;
    l.textColumns = {"位置"};
    l.numberColumns = {"辺a", "辺b", "辺c", "面積"};
    l.blockColumn = [](const std::string& c, int b) { return c + std::to_string(b); };
    l.blocks = Blocks;
    l.lines = LinesPerPage;
    l.emptyFirstPage = true;
    return l;
}

// The page's rows that print: not hidden, less the entry row, in カウンタ
// order; a deducted or excluded triangle prints that word as its position.
long mfFillHeronRW(const SheetKey& key)
{
    // Used in the outer query and in the MAX subquery, so the entry row is sought on this page
    // alone. With カウンタ 1 to 5 and row 3 hidden, rows 1, 2 and 4 print.
    const std::string where =
        " WHERE  管理番号 = " + n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号);
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs,
            " SELECT 位置,控除,除外,辺a,辺b,辺c,面積 FROM T面積ヘロン_BODY" + where +
                " AND 表示=0  AND カウンタ NOT IN  (SELECT MAX(カウンタ) FROM T面積ヘロン_BODY" +
                where + ") ORDER BY カウンタ",
            Mod_DBIO::gAdoCon))
        return status;
    std::vector<area::PrintRow> rows;
    if (const long status = area::readRows(
            rs,
            [](ado::Recordset& r, area::PrintRow& row) {
                // 控除 is tested first and wins when both flags are set.
                const std::string x = flag(r.value("控除")) ? "控除"
                                      : flag(r.value("除外"))
                                          ? "除外"
                                          : Mod_ValCheck::gfNullToStr(r.value("位置"));
                row.texts = {x};
                // Same order as numberColumns in layout(), since the row carries values without
                // names.
                for (const char* c : {"辺a", "辺b", "辺c", "面積"})
                    row.numbers.push_back(area::numberOrNull(r.value(c)));
                return true;
            },
            rows))
        return status;
    return area::writeRowTable(layout(), rows);
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertHead(sysId); }, [&] { return mfInsertBody(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfDeleteHead(sysId); }, [&] { return mfDeleteBody(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBody(sysId, pageNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,工種名称,種別名称,区分,設計面積,実測面積,差,備考 FROM "
           "T面積ヘロン_HEAD WHERE 管理番号=" +
           n(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,控除,除外,表示,位置,辺a,辺b,辺c,面積,接辺対,接辺自,"
           "接点 FROM T面積ヘロン_BODY WHERE 管理番号 = " +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ;";
}

std::string gfGetSqlHeronW()
{
    return " SELECT * FROM T面積ヘロンW ORDER BY カウンタ;";
}

double gfCalcHeronArea(double a, double b, double c)
{
    // NaN passes both tests, as its comparisons are false; isfinite() below turns it into -1.
    if (a <= 0 || b <= 0 || c <= 0)
        return -1;
    if (a + b <= c || b + c <= a || a + c <= b)
        return -1;
    // Sides 3, 4 and 5 give s = 6, a product of 36 and a result of about 6.000025.
    const double s = (a + b + c) / 2;
    const double r = std::sqrt(s * (s - a) * (s - b) * (s - c) + 0.0003);
    return std::isfinite(r) ? r : -1;
}

long gfMakeHeronWorkTables(const SheetKey& key)
{
    // The lines are built from the row table, so it must be emptied and refilled first.
    return family::runInTransaction({[] { return MOD_ADO::gfDeleteAllRows(LineTable); },
                                     [] { return MOD_ADO::gfDeleteAllRows(RowTable); },
                                     [&] { return mfFillHeronRW(key); },
                                     [] { return area::writeLineTable(layout()); }});
}

} // namespace modA200
