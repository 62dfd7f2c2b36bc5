#pragma once

// Numbers as the writer puts them into files: plain decimals with a point,
// never an exponent, independent of the locale.

#include <string>

namespace PdfNumber {

// Shortest decimal with at most `digits` significant digits: 0.3, 100,
// 0.501960784313725. Negative zero and zero give "0".
std::string significant(double value, int digits);

// A Single as VB shows it (7 significant digits).
inline std::string single(float v) { return significant(v, 7); }
// A Double as VB shows it (15 significant digits).
inline std::string dbl(double v) { return significant(v, 15); }

} // namespace PdfNumber
