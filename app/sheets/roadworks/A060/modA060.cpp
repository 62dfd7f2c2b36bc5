/*
 * Creates, deletes and reads the A060 records, keeps the stored differences in step with the
 * sheet's unit, and fills the two print work tables. The head is keyed by sheet number alone, the
 * body by sheet and page, so a change of unit reaches all pages while page operations touch one.
 * Writes are handed to family::runInTransaction as ordered steps that each return 0 or a status.
 * For printing, data goes from the body table through mfFillA060RowTable into the row table, and
 * from there through gfLayOutWorkTable into the line table.
 */
#include "sheets/roadworks/A060/modA060.h"

#include <cmath>

#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/WorkTable.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cmath>
#include <optional>
#include <vector>

namespace modA060 {

namespace {

const char* const Head = "T延長_幅員_HEAD";
const char* const RowTable = "T延長_幅員RW";
const char* const LineTable = "T延長_幅員W";

// The printed columns, in the order of the row table after カウンタ.
const std::vector<std::string>& printedColumns()
{
    // The order is relied on elsewhere: mfFillA060RowTable reads fields 2 to 7 by position as
    // numbers, and mfInsertA060Body lists its initial values in parallel. A column inserted or
    // moved here needs both changed.
    static const std::vector<std::string> columns = {"測点",       "追加距離", "延長設計値",
                                                     "延長管理値", "延長差引", "幅員設計値",
                                                     "幅員管理値", "幅員差引", "備考"};
    return columns;
}

long mfInsertA060Head(long sysId)
{
    return family::executeStatement(
        " INSERT INTO T延長_幅員_HEAD( 管理番号,工区番号,工事名称,測定者,"
        "差単位) VALUES(" +
        std::to_string(sysId) + ",'','','','㎜')");
}

long mfInsertA060Body(long sysId, long pageNo)
{
    // Empty text goes into 測点, 追加距離 and 備考, Null into the six numbers, so a number not yet entered
    // stays distinct from a typed 0.
    static const std::vector<std::string> initial = {"''",   "''",   "Null", "Null", "Null",
                                                     "Null", "Null", "Null", "''"};
    return family::executeStatement(family::sqlInsertEmptyRow(BodyTable, printedColumns(), sysId,
                                                              pageNo, 1, nullptr, &initial));
}

std::string keyWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

vb::Variant number(const vb::Variant& v)
{
    return Mod_ValCheck::numberOrNull(v);
}

// The page's rows but its entry line, numbered 1, 2, ... (a blank row 0
// when there are none), then the total row of the length columns.
long mfFillA060RowTable(const SheetKey& key)
{
    std::string select = "SELECT ";
    for (std::size_t c = 0; c < printedColumns().size(); ++c)
        select += (c ? "," : "") + printedColumns()[c];
    // The entry line is recognised by having the highest カウンタ: a page with counters 1, 2 and 3
    // yields rows 1 and 2, and a page with one row yields none.
    select += " FROM " + std::string(BodyTable) + keyWhere(key) +
              " AND カウンタ<(SELECT MAX(カウンタ) FROM " + BodyTable + keyWhere(key) +
              ") ORDER BY カウンタ";
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, select, Mod_DBIO::gAdoCon))
        return status;
    const std::string insert = "INSERT INTO T延長_幅員RW (カウンタ,測点,追加距離,延長設計値,"
                               "延長管理値,延長差引,幅員設計値,幅員管理値,幅員差引,備考) VALUES "
                               "(?,?,?,?,?,?,?,?,?,?)";
    // A length column without a single number stays unset and is totalled as Null, not as 0.
    std::optional<double> sums[3];
    long counter = 0;
    long status = 0;
    try {
        // A failed insert ends the loop; its status is returned only after the recordset has been
        // closed.
        for (; !rs->eof() && status == 0; rs->MoveNext()) {
            std::vector<vb::Variant> values;
            values.emplace_back(++counter);
            values.emplace_back(Mod_ValCheck::gfNullToStr(rs->value("測点")));
            values.emplace_back(printedDistance(Mod_ValCheck::gfNullToStr(rs->value("追加距離"))));
            // Fields 2, 3 and 4 are the length columns and add to sums[0], sums[1] and sums[2]; 5
            // to 7 are widths and are only copied. A Null is copied as Null and skipped in the
            // sum, so 5, Null, 3 totals 8.
            for (int c = 2; c <= 7; ++c) {
                values.push_back(number(rs->Fields(c).Value()));
                if (c <= 4 && !values.back().isNull())
                    sums[c - 2] = sums[c - 2].value_or(0.0) + vb::CDbl(values.back());
            }
            values.emplace_back(Mod_ValCheck::gfNullToStr(rs->value("備考")));
            status = family::executeBound(insert, values);
        }
    } catch (const vb::Error& e) {
        // An error that carries no number must still count as a failure, hence -1.
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    if (status)
        return status;
    // The blank row takes counter 0 and leaves counter unchanged, so the total row after it is
    // numbered 1.
    if (counter == 0) {
        std::vector<vb::Variant> blank = {vb::Variant(0L), vb::Variant(std::string()),
                                          vb::Variant(std::string())};
        for (int c = 0; c < 6; ++c)
            blank.push_back(vb::Variant::null());
        blank.emplace_back(std::string());
        if ((status = family::executeBound(insert, blank)))
            return status;
    }
    // Three stations are numbered 1 to 3 and the total row 4. The insert names no width column, so
    // widths get no total.
    std::vector<vb::Variant> total = {vb::Variant(counter + 1), vb::Variant(std::string(" 合 計"))};
    for (const auto& s : sums)
        total.push_back(s ? vb::Variant(*s) : vb::Variant::null());
    return family::executeBound("INSERT INTO T延長_幅員RW (カウンタ,測点,延長設計値,延長管理値,"
                                "延長差引) VALUES (?,?,?,?,?)",
                                total);
}

} // namespace

std::string printedDistance(const std::string& stored)
{
    std::string s = stored;
    // NULs go first so that blanks in front of them count as trailing too: " 12 " followed by a
    // NUL becomes "12". Only the ordinary blank is trimmed, not the full-width one.
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertA060Head(sysId); }, [&] { return mfInsertA060Body(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(Head, sysId)); },
         [&] {
             return family::executeStatement(family::sqlDeletePage(BodyTable, sysId, pageNo));
         }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertA060Body(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] {
        return family::executeStatement(family::sqlDeletePage(BodyTable, sysId, pageNo));
    }});
}

std::string gfSqlA060Head(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,差単位 FROM T延長_幅員_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfSqlA060Unit()
{
    return "SELECT 単位番号,単位名称 FROM MT単位 WHERE 単位名称='㎝' OR 単位名称='㎜'";
}

std::string gfSqlA060Body(const SheetKey& key)
{
    return family::sqlSelectPage(BodyTable, printedColumns(), key.管理番号, key.ページ番号);
}

std::string gfSqlA060Rescale(const SheetKey& key, long factor, int decimals)
{
    const std::string f = std::to_string(factor), d = std::to_string(decimals);
    // Works from the stored values, not from the old differences, so repeated unit changes do not
    // pile up rounding. Design 5 and measured 4.95 give -50 with factor 1000 and -5 with factor
    // 100. If either value is Null, the difference is Null.
    return "UPDATE T延長_幅員_BODY SET 延長差引=ROUND((延長管理値-延長設計値)*" + f + "," + d +
           "),幅員差引=ROUND((幅員管理値-幅員設計値)*" + f + "," + d +
           ") WHERE 管理番号=" + std::to_string(key.管理番号);
}

long gfDiffFactorA060(const std::string& unit)
{
    // Any text other than "㎜" is treated as centimetres. gfDiffDecimalsA060 tests the same way,
    // and the two must agree.
    return unit == "㎜" ? 1000 : 100;
}

int gfDiffDecimalsA060(const std::string& unit)
{
    return unit == "㎜" ? 0 : 1;
}

double gfDifferenceA060(double design, double measured, const std::string& unit)
{
    // Scaling before std::round keeps the wanted decimals: in ㎝ the scale is 10, so about
    // -4.99999999999998 becomes -50 after rounding and -5 after the division. In ㎜ the scale is 1.
    const double scale = std::pow(10.0, gfDiffDecimalsA060(unit));
    return std::round((measured - design) * double(gfDiffFactorA060(unit)) * scale) / scale;
}

long gfChangeUnitA060(const SheetKey& key, const std::string& unit)
{
    return family::runInTransaction(
        {[&] {
             return family::executeStatement(
                 "UPDATE T延長_幅員_HEAD SET 差単位=" + Mod_ValCheck::gfSqlText(unit) +
                 " WHERE 管理番号=" + std::to_string(key.管理番号));
         },
         [&] {
             return family::executeStatement(gfSqlA060Rescale(
                 key, gfDiffFactorA060(unit), gfDiffDecimalsA060(unit)));
         }});
}

long gfMakeA060PrintTables(const SheetKey& key)
{
    family::WorkTableLayout layout;
    layout.rowTable = RowTable;
    layout.lineTable = LineTable;
    layout.columns = printedColumns();
    // Two blocks of 28 lines put 56 rows of the row table on one printed page.
    layout.blocks = Halves;
    layout.lines = LinesPerHalf;
    // The order matters: both tables are emptied before the rows are filled, and the lines are
    // laid out from the rows just written.
    return family::runInTransaction({[] { return MOD_ADO::gfDeleteAllRows(LineTable); },
                                     [] { return MOD_ADO::gfDeleteAllRows(RowTable); },
                                     [&] { return mfFillA060RowTable(key); },
                                     [&] { return family::gfLayOutWorkTable(layout); }});
}

std::string gfSqlA060PrintLines()
{
    return "SELECT * FROM T延長_幅員W ORDER BY カウンタ";
}

} // namespace modA060
