#pragma once

// Statements whose values are bound to "?" marks. Every number and text the
// user typed reaches a statement this way, never as text of the statement:
// a negative number after a minus would make "--", and a text could end its
// literal.

#include "core/Mod_DBIO.h"
#include "vb/Variant.h"

#include <string>
#include <vector>

namespace Mod_DBIO {

// Runs one statement with values bound to its "?" marks, in order: 0, or the
// error number of the failing statement (-1 when it has none).
long gfExecuteBound(const std::string& sql, const std::vector<vb::Variant>& values,
                    const AdoConnection& con);

// An UPDATE of one table whose values are all bound: each set() adds
// "column=?" and its value; where() adds the condition, with its own values.
class BoundUpdate
{
public:
    explicit BoundUpdate(const std::string& table) : m_sql("UPDATE " + table + " SET ") {}
    BoundUpdate& set(const std::string& column, vb::Variant value);
    BoundUpdate& where(const std::string& condition, std::vector<vb::Variant> values = {});
    long run(const AdoConnection& con) const { return gfExecuteBound(m_sql, m_values, con); }

private:
    std::string m_sql;
    std::vector<vb::Variant> m_values;
    bool m_first = true;
};

} // namespace Mod_DBIO
