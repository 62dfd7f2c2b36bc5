#pragma once

// What the quantity totals of the manhole and chamber sheets read of their
// entry grid: a cell's text, the list item picked in a drop-down cell, the
// size of a column's list and a cell's number. The entry form reads its
// grid through it; tests read a table.

#include <QString>
#include <optional>

namespace manhole {

class GridCells
{
public:
    virtual ~GridCells() = default;
    virtual QString text(long col, long row) const = 0;
    // The index of the list item the cell shows, -1 for none (typed text).
    virtual int selectedIndex(long col, long row) const = 0;
    virtual int listCount(long col) const = 0;
    // The cell's number, as the grid reads it by the cell's type.
    virtual std::optional<double> number(long col, long row) const = 0;
};

} // namespace manhole
