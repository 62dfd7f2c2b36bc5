#pragma once

// The Jet SQL dialect on SQLite. Callers build the texts they have always
// built; translate() turns one Jet statement into what SQLite runs, and
// registerFunctions() gives SQLite the Jet functions those texts call.
//
// Translated: "&" (Null counts as ""), DISTINCTROW, DELETE * / DELETE t.*,
// TOP n (as LIMIT; ties on a one-table ORDER BY go to the later row),
// #date# literals, True/False, "double-quoted" strings, Mod, "/" (always
// floating point), "\" (integer division of rounded operands), the Jet
// functions (IIf, Nz, Mid, Left, Right, Len, Trim, CInt, CLng, CDbl, CStr,
// Val, Int, Fix, Format, UCase, LCase, InStr, IsNull, Now, Date, Str),
// aliases of a SELECT list used later in the same list, UPDATE over INNER
// JOINs or a comma list of tables, ALTER TABLE with several columns, Jet
// column types in DDL, and table names written with a full-width "Ｔ".
// Refused: a second statement, and comments (Jet has none, so "--" or "/*"
// in a text is never the program's own SQL).

#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ado::jet {

// The columns whose values Jet keeps in a fixed form, per table: the
// columns in order (names folded by foldName) and a kind letter for each,
// 'd' Date/Time, 'b' Yes/No, ' ' any other. Values written to 'd' and 'b'
// columns by INSERT ... VALUES and UPDATE ... SET are wrapped in
// jet_dbdate()/jet_yesno(), so a date is stored as "YYYY-MM-DD HH:MM:SS"
// and a Yes/No value as -1 or 0 whatever form the statement wrote.
struct TableInfo
{
    std::vector<std::string> columns;
    std::string kinds;
};
using StorageSchema = std::unordered_map<std::string, TableInfo>;
std::string foldName(std::string_view name); // brackets off, ASCII lower case

// One Jet statement in, the SQLite statements that do it out (several only
// for ALTER TABLE with a column list). Throws vb::Error ErrSyntax.
std::vector<std::string> translate(std::string_view sql, const StorageSchema* schema = nullptr);

// True when each row of the (translated) SELECT stands for one row of its
// table: no grouping, aggregate, DISTINCT or compound select at its top
// level. Only such results can be written back row by row.
bool rowsHaveIdentity(std::string_view sqliteSql);

// A column of a SELECT's result: its name as SQLite gives it and, for a
// column taken straight from a table, that table and column.
struct ResultColumn
{
    std::string name;
    std::string table;
    std::string origin;
};

// The names Jet gives the columns of the (translated) SELECT: a name that
// two columns share (ignoring case) is "qualifier.name" on each column
// whose qualifier is known, the alias or table written before it or the
// table a "*" took it from ("KJ.監督員名", "SD.監督員名"); every other
// column keeps its name.
std::vector<std::string> jetColumnNames(std::string_view sqliteSql,
                                        const std::vector<ResultColumn>& columns);

// True when the statement changes the schema (CREATE, ALTER, DROP).
bool isSchemaChange(std::string_view sqliteSql);

// Registers the Jet functions (named jet_* after translation) and the
// storage helpers jet_dbdate/jet_yesno on a connection.
void registerFunctions(sqlite3* db);

// The text of a number as Jet writes it into text: integers without a
// decimal point, other values in the shortest form that reads back equal.
std::string numberText(double value);

} // namespace ado::jet
