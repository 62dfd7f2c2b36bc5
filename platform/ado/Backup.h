#pragma once

// Whole-file and row copies between two open data files, beside the
// statement path of Connection: SQLite's online backup of a connection into
// a new file, the file's own checks, and row copies with bound values, so
// no value (and no sketch or photo byte) is ever turned into SQL text.
//
// Every failure raises vb::Error with the provider's number (ado/Errors.h).

#include "ado/Connection.h"
#include "vb/Variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

// Copies the database of the open connection into a new file at `path`
// (which must not exist or be empty), page by page, while the connection stays open.
// The copy is committed and synced to the disk when this returns.
void backupDatabase(Connection& source, const std::string& path);

// "ok", or the first problem PRAGMA integrity_check reports.
std::string integrityCheck(Connection& con);

// The tables of the file whose pages fail the quick check (structure, not
// contents); empty for a sound file. A file too damaged to list its tables
// answers the check's own words as its one entry.
std::vector<std::string> damagedTables(Connection& con);

// The rows of `table` that can still be read, in rowid order, each as the
// texts of `columns` (Null as ""): a damaged page of the table's rows is
// passed over, the rows on the pages after it are read. `damaged` tells
// whether a part could not be read (noted as damage of the file).
struct ReadableRows
{
    std::vector<std::vector<std::string>> rows;
    bool damaged = false;
};
ReadableRows readableRows(Connection& con, const std::string& table,
                          const std::vector<std::string>& columns);

// PRAGMA user_version: the layout generation of a file.
int userVersion(Connection& con);
void setUserVersion(Connection& con, int version);

// The table names of the file, in the order they were created.
std::vector<std::string> tableNames(Connection& con);
// The columns of a table in their order; empty when there is no such table.
std::vector<std::string> tableColumns(Connection& con, const std::string& table);

// One entry of the file's schema: a table, an index, a view or a trigger,
// with the table it belongs to and the statement that made it (empty for
// the indexes SQLite makes itself for a key).
struct SchemaObject
{
    std::string type, name, table, sql;
};
// Every entry of the file's schema but SQLite's own tables, in the order
// they were made.
std::vector<SchemaObject> schemaObjects(Connection& con);

// Whether two statements of a schema say the same: compared word by word,
// without white space and comments, names without their quotes, and the
// letters A to Z of names and words in one case (as SQLite reads them).
bool sameStatement(std::string_view a, std::string_view b);

// The CREATE TABLE statement `createSql` as it reads once `columns` are
// dropped from its table (SQLite's own ALTER TABLE, on a scratch database).
std::string statementWithout(const std::string& createSql, const std::string& table,
                             const std::vector<std::string>& columns);

// Makes `table` of `con` anew by `createSql` (a CREATE TABLE of that name)
// and `indexSql`, with the rows it holds copied by the columns both the old
// and the new table have; one transaction, the file as before on a failure
// (raised, a row the new table refuses included).
void rebuildTable(Connection& con, const std::string& table, const std::string& createSql,
                  const std::vector<std::string>& indexSql);

// A column and the value it is compared with or given.
struct ColumnValue
{
    std::string column;
    vb::Variant value;
};

// Copies the rows of `table` in `src` whose columns equal (IS) the `where`
// values into the same table of `dst`, `columns` only, with the `set`
// columns given the fixed values instead of the source's. Values travel as
// they are stored (blobs included); every INSERT is one statement of dst and
// counts for its fault hook. Returns the number of rows copied. Table and
// column names must be the callers' own (they are quoted, never checked).
long copyRows(Connection& src, Connection& dst, const std::string& table,
              const std::vector<std::string>& columns, const std::vector<ColumnValue>& where,
              const std::vector<ColumnValue>& set = {});

// copyRows prepared once for one table and run for many `where` values:
// the copied columns and the names of the `where` and `set` columns are
// fixed at construction, each run binds its values. An operation that
// copies thousands of sheets parses its two statements once per table.
class RowCopy
{
public:
    RowCopy(Connection& src, Connection& dst, const std::string& table,
            const std::vector<std::string>& columns, const std::vector<std::string>& whereColumns,
            const std::vector<std::string>& setColumns);
    ~RowCopy();
    RowCopy(const RowCopy&) = delete;
    RowCopy& operator=(const RowCopy&) = delete;
    // The values in the order of the names given; the number of rows copied.
    long run(const std::vector<vb::Variant>& where, const std::vector<vb::Variant>& set);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The rows of an SQLite query (not Jet: names in double quotes, values
// bound to the "?" placeholders), each column read by its stored type.
std::vector<std::vector<vb::Variant>> queryRows(Connection& con, const std::string& sql,
                                               const std::vector<vb::Variant>& params = {});
// Runs one SQLite statement with bound values; it counts for the fault
// hook. Returns the number of rows changed.
long execute(Connection& con, const std::string& sql, const std::vector<vb::Variant>& params = {});

// DELETE of the rows of `table` whose columns equal the `where` values; an
// empty condition list is refused (raises), so no call can empty a table by
// accident. Returns the number of rows deleted.
long deleteRows(Connection& con, const std::string& table, const std::vector<ColumnValue>& where);
// DELETE of every row of `table`, said so by name.
long deleteAllRows(Connection& con, const std::string& table);

} // namespace ado
