#pragma once

// The strength estimate of the Schmidt-hammer sheet.

#include <string>

namespace modA220Check {

// The compressive strength estimated from the mean rebound `r` at the
// hammer angle ("±0", "-45", "+45", "-90", "+90"; any other text corrects
// nothing): (0.1·r² + 7.5·r − correction) / 10, truncated toward zero.
double gfCalcSchmidtKyodo(const std::string& angle, double r);

} // namespace modA220Check
