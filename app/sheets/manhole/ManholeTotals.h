#pragma once

// The page totals of the manhole calculation sheet (A310), computed from the
// 17 rows of its grid: depth classes, lids and inverts counted by their list
// item, pipe kinds of the drilled holes and flexible joints collected into
// six slots in list order, and column sums. Every total is a text: the
// formatted number, or empty when it is zero.

#include "sheets/manhole/GridCells.h"

#include <QString>
#include <array>
#include <vector>

namespace manhole {

inline constexpr long ManholeRows = 17;

// The depth class of a depth in m: 1 (1.01 to 2.0) .. 6 (over 6.0), 0 none.
int depthClass(double x);

struct DepthTotals
{
    std::array<long, 6> classes{};
    long classed = 0;
    // Rows whose depth is a number, with its text as the grid then shows it.
    std::vector<std::pair<long, QString>> rewritten;
};
DepthTotals depthClasses(const GridCells& grid, long col);

// Rows per list item (the first three items) of a drop-down column.
std::array<long, 3> countItems(const GridCells& grid, long col, long rows);

struct KindSlot
{
    QString kind;
    double quantity = 0;
    long order = 0;
};
struct KindTotals
{
    std::array<KindSlot, 6> entries;
    // The first row of a seventh distinct kind, which no slot holds; 0 none.
    long leftOutRow = 0;
};
// Kinds of `kindCol` with the quantities of `qtyCol` added up: picked list
// items in list order, then typed kinds in the order they first appear.
KindTotals collectKinds(const GridCells& grid, long kindCol, long qtyCol);

// The numbers of the column's rows added up; cells without one add nothing.
double sumColumn(const GridCells& grid, long col, long rows);

// A total as stored: formatted with `decimals` decimals ("###0", "###0.0",
// "###0.00", halves away from zero), empty when zero (a whole-number total
// when it rounds to zero, halves to even).
QString totalText(double v, int decimals);

} // namespace manhole
