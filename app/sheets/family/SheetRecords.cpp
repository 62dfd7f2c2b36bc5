/*
 * Builds the SQL text for the sheets' tables and runs it on one shared connection. The sql...
 * functions only return strings, and nothing reaches the database until executeStatement gets one.
 * The insert loops, the sketch copy and the transaction runner all report through a long where 0
 * means success, so they can be chained as steps of runInTransaction. Table names, column names
 * and literals are joined in as given, so callers pass text that is already valid SQL.
 */
#include "sheets/family/SheetRecords.h"

#include "core/Mod_DBIO.h"
#include "shell/SketchServices.h"
#include "vb/Error.h"

namespace family {

std::string sqlInsertEmptyRow(const std::string& table,
                              const std::vector<std::string>& valueColumns, long sysId, long pageNo,
                              long counter, const RowKey* key,
                              const std::vector<std::string>* initial)
{
    // The optional key is added at the same place in the column list and in VALUES, before カウンタ;
    // moving one without the other would pair values with the wrong columns.
    std::string sql = " INSERT INTO " + table + "( 管理番号,ページ番号,";
    if (key)
        sql += std::string(key->column) + ",";
    sql += "カウンタ";
    for (const auto& c : valueColumns)
        sql += "," + c;
    sql += ") VALUES(" + std::to_string(sysId) + "," + std::to_string(pageNo) + ",";
    if (key)
        sql += std::to_string(key->value) + ",";
    sql += std::to_string(counter);
    // A short `initial` is padded: three value columns with one literal '' give '',Null,Null.
    // Literals beyond the last column are ignored.
    for (std::size_t i = 0; i < valueColumns.size(); ++i)
        sql += "," + (initial && i < initial->size() ? (*initial)[i] : std::string("Null"));
    return sql + ")";
}

std::string sqlSelectPage(const std::string& table, const std::vector<std::string>& valueColumns,
                          long sysId, long pageNo, const char* end)
{
    // Three fixed columns come first, so value column i is field 3 + i of the result.
    std::string sql = "SELECT 管理番号,ページ番号,カウンタ";
    for (const auto& c : valueColumns)
        sql += "," + c;
    return sql + " FROM " + table + " WHERE 管理番号=" + std::to_string(sysId) +
           " AND ページ番号=" + std::to_string(pageNo) + " ORDER BY カウンタ" + end;
}

long insertRows(const std::string& table, const std::vector<std::string>& valueColumns,
                long sysId, long pageNo, const std::vector<std::vector<std::string>>& rows)
{
    // Index 0 becomes カウンタ 1. Rows inserted before a failure stay until the caller's transaction
    // rolls back.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const long status = executeStatement(
                sqlInsertEmptyRow(table, valueColumns, sysId, pageNo, long(i) + 1, nullptr, &rows[i])))
            return status;
    return 0;
}

std::string sqlDeletePage(const std::string& table, long sysId, long pageNo)
{
    return " DELETE FROM " + table + " WHERE  管理番号=" + std::to_string(sysId) +
           " AND ページ番号=" + std::to_string(pageNo);
}

// With no page condition, this removes the rows of all pages of the sheet.
std::string sqlDeleteHead(const std::string& table, long sysId)
{
    return " DELETE FROM " + table + " WHERE  管理番号=" + std::to_string(sysId);
}

// Uses the connection runInTransaction begins on, which is what makes statements run inside a step
// part of its transaction.
long executeStatement(const std::string& sql)
{
    return Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon);
}

long insertEmptyRows(const std::string& table, const std::vector<std::string>& valueColumns,
                     long sysId, long pageNo, long rowCount,
                     const std::vector<std::string>* initial)
{
    // A rowCount of 0 or less inserts nothing and gives 0.
    for (long i = 1; i <= rowCount; ++i)
        if (const long status = executeStatement(
                sqlInsertEmptyRow(table, valueColumns, sysId, pageNo, i, nullptr, initial)))
            return status;
    return 0;
}

std::string sqlInsertRow(const std::string& table, const std::vector<InitialValue>& values)
{
    std::string cols, vals;
    for (std::size_t i = 0; i < values.size(); ++i) {
        cols += (i ? "," : "") + values[i].column;
        vals += (i ? "," : "") + values[i].literal;
    }
    return " INSERT INTO " + table + "( " + cols + ") VALUES(" + vals + ")";
}

std::vector<InitialValue> initialValues(std::initializer_list<const char*> columns,
                                        const char* literal)
{
    std::vector<InitialValue> v;
    for (const char* c : columns)
        v.push_back({c, literal});
    return v;
}

long copyMasterSketchStatus(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column)
{
    long noBranch = -1;
    try {
        return shell::sketchServices().gfCopyMasterMamezu(sysId, mamezuNo, table, column,
                                                          noBranch);
    } catch (const vb::Error& e) {
        // An error numbered 0 becomes -1, since 0 would read as success.
        return e.number() ? e.number() : -1;
    }
}

long copyMasterSketch(long sysId, const std::string& mamezuNo, const std::string& table,
                      const std::string& column)
{
    // A sketch that cannot be copied leaves the new sheet's sketch empty.
    copyMasterSketchStatus(sysId, mamezuNo, table, column);
    return 0;
}

long runInTransaction(std::initializer_list<std::function<long()>> steps)
{
    const auto& con = Mod_DBIO::gAdoCon;
    // Begin has its own try: when it fails there is no transaction to roll back, so the function
    // returns before any step runs.
    try {
        Mod_DBIO::gfBeginTrans(con);
    } catch (const vb::Error& e) {
        return e.number() ? e.number() : -1;
    }
    long status = 0;
    // The commit shares this try with the steps, so a commit that raises also goes on to the
    // rollback below.
    try {
        for (const auto& step : steps)
            if ((status = step()) != 0)
                break;
        if (status == 0) {
            Mod_DBIO::gfCommitTrans(con);
            return 0;
        }
    } catch (const vb::Error& e) {
        status = e.number() ? e.number() : -1;
    }
    // A failing rollback is swallowed so that the caller gets the status of the original failure.
    try {
        Mod_DBIO::gfRollbackTrans(con);
    } catch (const vb::Error&) {
        // The connection has already dropped the transaction.
    }
    return status;
}

} // namespace family
