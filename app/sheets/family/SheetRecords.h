#pragma once

// What the data modules of the sheet family share: the statements of
// fixed-row BODY tables (a page of N empty rows, keyed by 管理番号,
// ページ番号 and カウンタ) and the one-transaction scheme every record
// operation follows.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace family {

// A key column between ページ番号 and カウンタ (layered sheets: 様式枝番号).
struct RowKey
{
    const char* column;
    long value;
};

// « INSERT INTO <table>( 管理番号,ページ番号,[<key>,]カウンタ,<c1>,...)
// VALUES(<sysId>,<pageNo>,[<key value>,]<counter>,Null,...)»; `initial`
// gives SQL literals for the value columns in their order instead of Null.
std::string sqlInsertEmptyRow(const std::string& table,
                              const std::vector<std::string>& valueColumns, long sysId, long pageNo,
                              long counter, const RowKey* key = nullptr,
                              const std::vector<std::string>* initial = nullptr);

// «SELECT 管理番号,ページ番号,カウンタ,<c1>,... FROM <table> WHERE
// 管理番号=<sysId> AND ページ番号=<pageNo> ORDER BY カウンタ<end>»: the rows
// of one page with the table's columns in order.
std::string sqlSelectPage(const std::string& table, const std::vector<std::string>& valueColumns,
                          long sysId, long pageNo, const char* end = "");

// Inserts rows 1, 2, ... of the page with the SQL literals of each row's
// value columns, in カウンタ order; stops at the first failing row.
long insertRows(const std::string& table, const std::vector<std::string>& valueColumns,
                long sysId, long pageNo, const std::vector<std::vector<std::string>>& rows);

// « DELETE FROM <table> WHERE  管理番号=<sysId> AND ページ番号=<pageNo>»
std::string sqlDeletePage(const std::string& table, long sysId, long pageNo);

// « DELETE FROM <table> WHERE  管理番号=<sysId>»
std::string sqlDeleteHead(const std::string& table, long sysId);

// Runs one statement on the shared connection: 0 or its error number.
long executeStatement(const std::string& sql);

// Inserts rows 1..rowCount of the page in カウンタ order and stops at the
// first failing row, whose status it returns. `initial` as sqlInsertEmptyRow
// takes it (each column '' or Null).
long insertEmptyRows(const std::string& table, const std::vector<std::string>& valueColumns,
                     long sysId, long pageNo, long rowCount,
                     const std::vector<std::string>* initial = nullptr);

// A column of a new row with the SQL literal it starts with.
struct InitialValue
{
    std::string column;
    std::string literal; // "''", "Null", a number or a quoted text (gfSqlText)
};

// « INSERT INTO <table>( c1,c2,...) VALUES(v1,v2,...)»: one row of
// per-column initial values, for the HEAD rows of the sheets.
std::string sqlInsertRow(const std::string& table, const std::vector<InitialValue>& values);

// The columns of `columns` each starting as `literal`, for sqlInsertRow.
std::vector<InitialValue> initialValues(std::initializer_list<const char*> columns,
                                        const char* literal);

// The sheet's own copy of master sketch `mamezuNo` into `column` of its HEAD
// row in `table`, as a step of the creating transaction. A copy that cannot
// be made leaves the sketch empty and is no failure of the creation: the
// step always gives 0.
long copyMasterSketch(long sysId, const std::string& mamezuNo, const std::string& table,
                      const std::string& column = "豆図");
// The same copy for sheets whose creation needs the sketch: 0, or the status
// of the copy (a raised error as its number), which fails the creation.
long copyMasterSketchStatus(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column = "豆図");

// One record operation: begins a transaction on the shared connection, runs
// the steps in order, rolls back at the first non-zero status and returns it,
// otherwise commits and returns 0. A failure of the begin or commit itself
// is returned as its error number with nothing left behind, so a caller never
// sees half a sheet.
long runInTransaction(std::initializer_list<std::function<long()>> steps);

} // namespace family
