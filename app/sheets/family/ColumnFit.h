#pragma once

// Columns sharing the width their grid's frame gives them: a grid whose
// columns together are a little wider than its frame hides its last column
// behind a scroll bar for a few pixels. Narrowing the columns that are
// wider than their heading and values need lets the frame hold them all.

#include <vector>

namespace grid {
class Spread;
}

namespace family {

// Narrows the shown columns of `grid` from `firstCol` on, each no further
// than its heading and a value of `valueChars` digits need, until they fit
// the grid's width beside its row heads (and beside its vertical scroll bar
// when `rowsScroll`). Columns that fit already are left as they are.
// The columns in `keep` hold their width (a value longer than the digits,
// such as a date, needs it).
void fitColumnsToFrame(grid::Spread& grid, long firstCol, int valueChars, bool rowsScroll,
                       const std::vector<long>& keep = {});

} // namespace family
