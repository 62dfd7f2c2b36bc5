#pragma once

// Length units of shown dimension values, paper sizes by paper code, the paint
// style to device fill style mapping and the full-width space clean-up of texts
// read from files.

#include <string>

namespace mod_Convert {

long gfConvertFillStyle(long paintStyle);
void gsGetPaperSize(short paperCode, double& longSide, double& shortSide);
// The lying paper whose sides times `scale` are the given lengths (to half a
// unit); -1 when none is.
short gfPaperOfScaledSize(double longSide, double shortSide, double scale);
std::string gfGetUnitName(short unitCode);
double gfGetUnitFactor(short unitCode);
double gfConvertUnit(double millimetres, short unitCode);
double gfRoundByPrecision(double value, short decimals);
// Supports the formats gfRoundByPrecision builds ("#0", "#0.0", "#0.00", ...):
// halves away from zero, no digit grouping.
double gfRoundByFormat(double value, const std::string& format);
std::string gfZenkakuSpaceToHankaku(const std::string& text);

} // namespace mod_Convert
