/*
 * Turns a PipeTables into SQL text and runs the record operations with it. Each operation hands
 * its steps to family::runInTransaction as lambdas that return 0 or a failure status, so a failing
 * step takes back the earlier ones. The SELECT builders only return text, which the caller runs.
 */
#include "sheets/sewer/PipeRecords.h"

#include "sheets/family/SheetRecords.h"

namespace sewer {

namespace {

// Every name brings its own leading comma, so the result follows a fixed column list directly and
// an empty vector adds nothing.
std::string list(const std::vector<std::string>& columns)
{
    std::string s;
    for (const auto& c : columns)
        s += "," + c;
    return s;
}

long mfInsertHead(const PipeTables& t, long sysId)
{
    // Eight fixed columns stand against eight fixed values, and each limit column against one Null
    // from the loop below; a column added here needs its value at the same position.
    std::string sql = " INSERT INTO " + t.head + "( 管理番号,内径,管,工事名,測定者,タイトル名称,BM1,BM2" +
                      list(t.headLimits) + ") VALUES(" + std::to_string(sysId) +
                      ",Null,'','','',''" + ",'" + BenchMarkTemplate + "'" + ",'" +
                      BenchMarkTemplate + "'";
    for (std::size_t i = 0; i < t.headLimits.size(); ++i)
        sql += ",Null";
    return family::executeStatement(sql + ")");
}

long mfInsertBody(const PipeTables& t, long sysId, long pageNo)
{
    std::vector<std::string> body1 = {"人孔番号"};
    body1.insert(body1.end(), t.body1Values.begin(), t.body1Values.end());
    // The single initial value lines up with 人孔番号, the first name in body1.
    const std::vector<std::string> initial = {"''"};
    for (long i = 1; i <= ManholeRows; ++i)
        if (const long status = family::executeStatement(
                family::sqlInsertEmptyRow(t.body1, body1, sysId, pageNo, i, nullptr, &initial)))
            return status;
    return family::insertEmptyRows(t.body2, t.body2Values, sysId, pageNo, PipeBottomRows);
}

long mfDeleteBody(const PipeTables& t, long sysId, long pageNo)
{
    if (const long status = family::executeStatement(family::sqlDeletePage(t.body1, sysId, pageNo)))
        return status;
    return family::executeStatement(family::sqlDeletePage(t.body2, sysId, pageNo));
}

std::string pageWhere(const SheetKey& key)
{
    // Readers number the rows by their position in the result, so the order by カウンタ is what makes
    // the third row manhole 3.
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号) + " ORDER BY カウンタ";
}

} // namespace

long createSheet(const PipeTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] { return mfInsertHead(t, sysId); }, [&] { return mfInsertBody(t, sysId, pageNo); }});
}

long deleteSheet(const PipeTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(t.head, sysId)); },
         [&] { return mfDeleteBody(t, sysId, pageNo); }});
}

long addPage(const PipeTables& t, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return mfInsertBody(t, sysId, pageNo); }});
}

long deletePage(const PipeTables& t, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return mfDeleteBody(t, sysId, pageNo); }});
}

std::string sqlHead(const PipeTables& t, const SheetKey& key)
{
    return "SELECT 管理番号,内径,管,測定者,タイトル名称,BM1,BM2" + list(t.headLimits) + " FROM " +
           t.head + " WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string sqlBody1(const PipeTables& t, const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ,人孔番号" + list(t.body1Select) + " FROM " +
           t.body1 + pageWhere(key);
}

std::string sqlBody2(const PipeTables& t, const SheetKey& key)
{
    std::string s = "SELECT";
    // A space precedes the first column and a comma each later one: columns a and b give "SELECT
    // a,b".
    for (std::size_t i = 0; i < t.body2Values.size(); ++i)
        s += (i ? "," : " ") + t.body2Values[i];
    return s + ",管理番号,ページ番号,カウンタ FROM " + t.body2 + pageWhere(key);
}

} // namespace sewer
