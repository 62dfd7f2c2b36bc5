#pragma once

// The catalogue of an open data file: its user tables and their columns, by
// name and in the order the file keeps them. Views and the engine's own
// tables are not user tables.

#include "ado/Connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ado {

std::vector<std::string> userTables(const Connection& connection);
// The columns of a user table found by name ignoring letter case; a name
// the catalogue does not hold raises ErrItemNotFound.
std::vector<std::string> tableColumns(const Connection& connection, std::string_view table);
// The catalogue's own spelling of a user table, or of one of its columns;
// nothing when it holds none of that name (letter case ignored).
std::optional<std::string> findUserTable(const Connection& connection, std::string_view table);
std::optional<std::string> findColumn(const Connection& connection, std::string_view table, std::string_view column);
// Both spellings at once (table, column).
std::optional<std::pair<std::string, std::string>> findTableColumn(const Connection& connection,
                                                                   std::string_view table, std::string_view column);
// A table or column name for SQL text: between brackets, so that no name
// can change what a statement does. Names holding a bracket are refused
// (nothing), as the catalogue never hands one out.
std::optional<std::string> quoteName(std::string_view name);

} // namespace ado
