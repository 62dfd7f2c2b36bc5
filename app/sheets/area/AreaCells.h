#pragma once

// Cell helpers the two area entry forms share: areas rounded and written as
// the sheets write them, numbers read from cells, cell locks and colours,
// and the grid's pop-up edit menu that keeps whole rows from being cut,
// copied or pasted.

#include <QString>

class QWidget;
namespace grid {
class Spread;
}

namespace area {

// The value after formatting with `pattern` ("#0.00") and reading back.
double formatted(double v, const char* pattern);
// The decimal text of v with at least two decimals: 6 gives "6.00", 6.5
// "6.50", -1 "-1.00", 12.25 stays "12.25".
QString twoDecimals(double v);
// True when the cell holds a number; `v` is then the number, else 0.
bool cellNumber(grid::Spread& grid, long col, long row, double& v);
void lockCell(grid::Spread& grid, long col, long row, bool locked);
bool cellLocked(grid::Spread& grid, long col, long row);
void setCellFore(grid::Spread& grid, long col, long row, long colour);
long cellFore(grid::Spread& grid, long col, long row);
// A ticked check-box cell reads "1".
bool ticked(grid::Spread& grid, long col, long row);
// Locks every cell of the row (a spare row at the row limit takes nothing).
void lockRow(grid::Spread& grid, long row);

// The main window's pop-up edit menu at the mouse; with whole rows selected
// its cut, copy and paste items are off while it is open.
void showGridPopup(QWidget& form, grid::Spread& grid);

} // namespace area
