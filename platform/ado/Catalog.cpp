/*
 * Reads table and column names from SQLite's schema table with fresh queries on the given
 * connection, so a schema change shows at the next call. Listing and lookup of tables go through
 * userTables, and tableColumns first settles the table's stored spelling that way. findColumn
 * instead rests on findTableColumn, which lets one query match both names. Either route ignores
 * case for ASCII letters only. quoteName stands apart: it needs no connection and only prepares a
 * name for SQL text.
 */
#include "ado/Catalog.h"

#include "ado/Errors.h"
#include "ado/Statement.h"

#include <sqlite3.h>

namespace ado {

namespace {

// Sizes are compared first because sqlite3_strnicmp looks at no more than the given count: "Order"
// would otherwise equal "Orders".
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

std::string textAt(sqlite3_stmt* st, int column)
{
    // SQLite owns this buffer and may reuse it at the next step, so callers get a copy; an SQL
    // NULL comes as a null pointer and becomes an empty string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return t ? std::string(t) : std::string();
}

} // namespace

std::vector<std::string> userTables(const Connection& connection)
{
    connection.checkOpen();
    std::vector<std::string> names;
    // An underscore is a wildcard in LIKE, hence the escape: a table called "sqlites" stays in the
    // list.
    Statement st(connection.handle(),
                 "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "ORDER BY rowid");
    while (st.step())
        names.push_back(textAt(st.get(), 0));
    return names;
}

std::optional<std::string> findUserTable(const Connection& connection, std::string_view table)
{
    for (const std::string& name : userTables(connection))
        if (sameName(name, table))
            return name;
    return std::nullopt;
}

std::vector<std::string> tableColumns(const Connection& connection, std::string_view table)
{
    const std::optional<std::string> found = findUserTable(connection, table);
    if (!found)
        raise(ErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    std::vector<std::string> columns;
    Statement st(connection.handle(), "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    sqlite3_bind_text(st.get(), 1, found->c_str(), static_cast<int>(found->size()), SQLITE_TRANSIENT);
    while (st.step())
        columns.push_back(textAt(st.get(), 0));
    return columns;
}

std::optional<std::string> findColumn(const Connection& connection, std::string_view table, std::string_view column)
{
    const auto found = findTableColumn(connection, table, column);
    return found ? std::optional<std::string>(found->second) : std::nullopt;
}

std::optional<std::pair<std::string, std::string>> findTableColumn(const Connection& connection,
                                                                   std::string_view table, std::string_view column)
{
    connection.checkOpen();
    // One statement: a figure is drawn often.
    Statement st(connection.handle(),
                 "SELECT m.name, p.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "AND m.name = ?1 COLLATE NOCASE AND p.name = ?2 COLLATE NOCASE ORDER BY m.rowid, p.cid LIMIT 1");
    // Lengths are passed because a string_view need not end in a NUL.
    sqlite3_bind_text(st.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, column.data(), static_cast<int>(column.size()), SQLITE_TRANSIENT);
    if (!st.step())
        return std::nullopt;
    return std::make_pair(textAt(st.get(), 0), textAt(st.get(), 1));
}

std::optional<std::string> quoteName(std::string_view name)
{
    // SQLite has no escape for a closing bracket inside brackets, and a NUL could end the SQL text
    // early. "Order Details" becomes "[Order Details]", while "a]b" gives nothing.
    if (name.empty() || name.find_first_of("[]") != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    return "[" + std::string(name) + "]";
}

} // namespace ado
