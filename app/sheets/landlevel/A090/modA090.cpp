/*
 * Writes the rows that make up one sheet and builds the SELECT texts that read them back. A sheet
 * has one row in each plot table and one HEAD row, keyed by 管理番号 alone, while its topsoil and
 * levee BODY rows are keyed by ページ番号 too; so creating a sheet writes both kinds, and adding a page
 * writes BODY rows only. The record operations pass their statements as steps to runInTransaction,
 * each step returning a status with 0 for success. The query functions only return text and run
 * nothing.
 */
#include "sheets/landlevel/A090/modA090.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modA090 {

namespace {

const char* const Kiban = "T整地工_基盤整地";
const char* const Seichi = "T整地工_整地";
const char* const Head = "T整地工_表土厚_畦畔工_HEAD";
const char* const Topsoil = "T整地工_表土厚_BODY";
const char* const Levee = "T整地工_畦畔工_BODY";

std::string n(long v)
{
    return std::to_string(v);
}

const char* plotTable(bool flag)
{
    return flag ? Seichi : Kiban;
}

// Gives ",FS1,FS2" and so on up to ",FS36". Because of the leading comma it has to follow at least
// one named column in a SELECT list.
std::string foresights()
{
    std::string s;
    for (int i = 1; i <= ForesightCount; ++i)
        s += ",FS" + n(i);
    return s;
}

// The plot row: the texts empty, every number Null.
std::string sqlInsertPlot(const char* table, long sysId)
{
    // Each value is a piece of SQL, which is why an empty text is written as two quotes while Null
    // stands bare.
    std::vector<family::InitialValue> v = {{"管理番号", n(sysId)},
                                           {"工事名", "''"},
                                           {"耕区番号", "''"},
                                           {"面積", "Null"},
                                           {"測定者", "''"}};
    for (const auto& c : family::initialValues(
             {"BMORTPCH", "BS", "IH", "FS合計", "n_", "FS平均", "仕上高", "長辺方向", "短辺方向"},
             "Null"))
        v.push_back(c);
    for (int i = 1; i <= ForesightCount; ++i)
        v.push_back({"FS" + n(i), "Null"});
    return family::sqlInsertRow(table, v);
}

// This row has no page number, so the design thickness and the topsoil mean belong to the sheet as
// a whole and not to a page.
std::string sqlInsertHead(long sysId)
{
    std::vector<family::InitialValue> v = {{"管理番号", n(sysId)}, {"設計厚", "Null"}};
    for (int i = 1; i <= 3; ++i) {
        v.push_back({"項目" + n(i), "''"});
        v.push_back({"規格値上限" + n(i), "Null"});
        v.push_back({"規格値下限" + n(i), "Null"});
    }
    v.push_back({"表土厚平均", "Null"});
    return family::sqlInsertRow(Head, v);
}

// Stops at the first non-zero status. A failure at the levee rows comes after the topsoil rows are
// in, so callers run this inside runInTransaction.
long insertBodies(long sysId, long pageNo)
{
    if (const long s =
            family::insertEmptyRows(Topsoil, {"測点", "表土厚"}, sysId, pageNo, TopsoilRows))
        return s;
    return family::insertEmptyRows(Levee, {"設計値", "実測値", "差"}, sysId, pageNo, LeveeRows);
}

long deleteBodies(long sysId, long pageNo)
{
    if (const long s = family::executeStatement(family::sqlDeletePage(Topsoil, sysId, pageNo)))
        return s;
    return family::executeStatement(family::sqlDeletePage(Levee, sysId, pageNo));
}

long deleteHead(const char* table, long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(table, sysId));
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(sqlInsertPlot(Seichi, sysId)); },
         [&] { return family::executeStatement(sqlInsertPlot(Kiban, sysId)); },
         [&] { return family::executeStatement(sqlInsertHead(sysId)); },
         [&] { return insertBodies(sysId, pageNo); }});
}

// Plot and HEAD rows go by sheet number, BODY rows only for the given page.
long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return deleteHead(Seichi, sysId); }, [&] { return deleteHead(Kiban, sysId); },
         [&] { return deleteHead(Head, sysId); }, [&] { return deleteBodies(sysId, pageNo); }});
}

// The plot and HEAD rows are left alone here: gfCreateSheet has written them once for all pages.
long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return insertBodies(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return deleteBodies(sysId, pageNo); }});
}

std::string gfGetSqlSeichiHead(const SheetKey& key, bool flag)
{
    return "SELECT 管理番号,耕区番号,面積,測定者,BMORTPCH,BS,IH,FS合計,n_,FS平均,仕上高,長辺方向,"
           "短辺方向 FROM " +
           std::string(plotTable(flag)) + " WHERE 管理番号=" + n(key.管理番号);
}

std::string gfGetSqlSeichiFS(const SheetKey& key, bool flag)
{
    return "SELECT 管理番号" + foresights() + " FROM " + plotTable(flag) +
           " WHERE 管理番号=" + n(key.管理番号);
}

// Particulars and foresights in one row, so that the report needs a single recordset for each
// plot.
std::string gfGetSqlSeichiAll(const SheetKey& key, bool flag)
{
    return "SELECT 耕区番号,面積,測定者,BMORTPCH,BS,IH,FS合計,n_,FS平均,仕上高,長辺方向,短辺方向" +
           foresights() + " FROM " + plotTable(flag) + " WHERE 管理番号=" + n(key.管理番号);
}

// ORDER BY カウンタ decides which row is which station: the report numbers the rows as they arrive.
std::string gfGetSqlHyodoBody(const SheetKey& key)
{
    return "SELECT 測点,表土厚,管理番号,ページ番号,カウンタ FROM T整地工_表土厚_BODY WHERE "
           "管理番号=" +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ";
}

std::string gfGetSqlHyodoKeihanHead(const SheetKey& key)
{
    return "SELECT 設計厚,項目1,項目2,項目3,表土厚平均,管理番号 FROM T整地工_表土厚_畦畔工_HEAD "
           "WHERE 管理番号=" +
           n(key.管理番号);
}

std::string gfGetSqlKeihanBody(const SheetKey& key)
{
    return "SELECT 設計値,実測値,差,管理番号,ページ番号,カウンタ FROM T整地工_畦畔工_BODY WHERE "
           "管理番号=" +
           n(key.管理番号) + " AND ページ番号=" + n(key.ページ番号) + " ORDER BY カウンタ";
}

} // namespace modA090
