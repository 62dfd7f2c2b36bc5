#pragma once

// Grid services the channel and underdrain forms share.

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

} // namespace channel
