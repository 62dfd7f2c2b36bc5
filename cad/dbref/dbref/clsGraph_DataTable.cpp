/*
 * Keeps the series of a chart in a vector and gives checked access to them, raising error 9 for an
 * index out of range. The table is sized first, then a series is selected, and its values are
 * created before they are read or written.
 */
#include "dbref/clsGraph_DataTable.h"

#include "vb/Error.h"

namespace caddbref {

namespace {
[[noreturn]] void subscript() { throw vb::Error(9, "clsGraph_DataTable", "Subscript out of range"); }
} // namespace

void clsGraph_DataTable::setLngTableSize(std::int32_t n)
{
    if (n < 0)
        subscript();
    m_size = n;
    // n is the highest index, so 3 gives the four slots 0 to 3; earlier series are dropped with
    // their values.
    m_series.assign(static_cast<std::size_t>(n) + 1, Series{});
}

clsGraph_DataTable::Series& clsGraph_DataTable::current()
{
    // Before the first sizing, m_size and m_index are both 0, so only the empty test stops slot 0.
    if (m_index < 0 || m_index > m_size || m_series.empty())
        subscript();
    return m_series[static_cast<std::size_t>(m_index)];
}

const clsGraph_DataTable::Series& clsGraph_DataTable::series(std::int32_t index) const
{
    if (index < 0 || index > m_size || m_series.empty())
        subscript();
    return m_series[static_cast<std::size_t>(index)];
}

double clsGraph_DataTable::dblData(std::int32_t index)
{
    Series& s = current();
    if (index < 0 || static_cast<std::size_t>(index) >= s.dblData.size())
        subscript();
    return s.dblData[static_cast<std::size_t>(index)];
}

void clsGraph_DataTable::setDblData(std::int32_t index, double value)
{
    Series& s = current();
    if (index < 0 || static_cast<std::size_t>(index) >= s.dblData.size())
        subscript();
    s.dblData[static_cast<std::size_t>(index)] = value;
}

void clsGraph_DataTable::gsCreateDataTable(std::int32_t n)
{
    if (n < 0)
        subscript();
    current().dblData.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

void clsGraph_DataTable::gsResizeDataTable(std::int32_t n)
{
    if (n < 0)
        subscript();
    current().dblData.resize(static_cast<std::size_t>(n) + 1, 0.0);
}

} // namespace caddbref
