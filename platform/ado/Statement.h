#pragma once

// One prepared SQLite statement with a lifetime: prepared in the constructor,
// finalized in the destructor on every path. Errors become ado errors with
// the numbers the callers expect of the provider.

#include "vb/Variant.h"

#include <sqlite3.h>
#include <string>
#include <string_view>

namespace ado {

// Raises the error of the last failing call on the connection.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);

class Statement
{
public:
    // Prepares exactly one statement; anything but blanks and ";" after it
    // is refused, so a text can never carry a second statement.
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row; false when done. Raises on failure.
    bool step();
    void reset();
    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Column kinds of the data files, from the declared type of the column.
enum class ColumnKind { Long, Integer, Double, Text, Memo, Date, Boolean, Binary, Unknown };

ColumnKind columnKind(const char* declType, long* definedSize = nullptr);

// The ADO type code of a kind (adInteger 3, adSmallInt 2, adDouble 5,
// adVarWChar 202, adLongVarWChar 203, adDate 7, adBoolean 11,
// adLongVarBinary 205); Unknown answers from the value it holds.
int adoType(ColumnKind kind, const vb::Variant& value);

// Reads a column as the Variant its declared kind gives: Yes/No columns read
// True for any non-zero value, date columns read as dates.
vb::Variant readColumn(sqlite3_stmt* stmt, int index, ColumnKind kind);

// How a long binary value is bound: copied by SQLite, or lent (the value
// outlives the statement's step and its bindings are cleared after it),
// which spares a copy of a photo's megabytes.
enum class BlobBinding { Copied, Lent };

// Binds a value for a column of the given kind, converting as Jet converts
// on assignment (texts to dates and numbers, numbers to Yes/No -1/0).
void bindValue(sqlite3_stmt* stmt, int index, const vb::Variant& value,
               ColumnKind kind = ColumnKind::Unknown, BlobBinding blob = BlobBinding::Copied);

// "name" with embedded quotes doubled.
std::string quoteIdent(std::string_view name);

} // namespace ado
