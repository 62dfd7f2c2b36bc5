#pragma once

// The Jet SQL dialect on SQLite. Callers build the texts they have always
// built; translate() turns one Jet statement into what SQLite runs, and
// registerFunctions() gives SQLite the Jet functions those texts call.
//
// Translated: "&" (Null counts as ""), DISTINCTROW, DELETE * / DELETE t.*,
// TOP n (as LIMIT; ties on a one-table ORDER BY go to the later row),
// #date# literals, True/False, "double-quoted" strings, Mod, the Jet
// functions (IIf, Nz, Mid, Left, Right, Len, Trim, CInt, CLng, CDbl, CStr,
// Val, Int, Fix, Format, UCase, LCase, InStr, IsNull, Now, Date, Str),
// UPDATE with INNER JOINs, ALTER TABLE with several columns, Jet column types
// in DDL, and table names written with a full-width "Ｔ".
// Refused: a second statement, and comments (Jet has none, so "--" or "/*"
// in a text is never the program's own SQL).

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace ado::jet {

// One Jet statement in, the SQLite statements that do it out (several only
// for ALTER TABLE with a column list). Throws vb::Error ErrSyntax.
std::vector<std::string> translate(std::string_view sql);

// True when the statement changes the schema (CREATE, ALTER, DROP).
bool isSchemaChange(std::string_view sqliteSql);

// Registers the Jet functions (named jet_* after translation) and the
// storage helpers jet_dbdate/jet_yesno on a connection.
void registerFunctions(sqlite3* db);

// The text of a number as Jet writes it into text: integers without a
// decimal point, other values in the shortest form that reads back equal.
std::string numberText(double value);

} // namespace ado::jet
