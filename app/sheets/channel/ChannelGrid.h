#pragma once

// Grid services the channel and underdrain forms share.

#include "core/SheetKey.h"

#include <functional>

namespace family {
class GrowingRows;
}
namespace grid {
class Spread;
}

namespace channel {


// A difference or sum of values typed with at most three decimals, as the
// program writes it: the binary remainder of the operation is cut
// (10.030 − 10.000 is 0.03, not 0.0299999999999994).
double cutRemainder(double v);

// The difference measured − design of row `row` written into `target` and
// stored with its row, or emptied when either operand holds no number.
void storeDifference(grid::Spread& spr, long design, long measured, long target, long row);

// Delete on a growing grid with whole rows selected: the rows go by their
// カウンタ (never the entry line) and, when that succeeded, `reload` runs.
// False when the selection is not whole rows (nothing done).
bool deleteWholeRows(grid::Spread& spr, family::GrowingRows& rows, const SheetKey& key,
                     const std::function<void()>& reload);

} // namespace channel
