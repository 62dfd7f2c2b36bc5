#pragma once

// Chart rows and judgement of the sewer pipe sheets' differences: the
// differences are millimetres, the tolerance limits centimetres. A limit of
// 0, or of 100 cm or more in magnitude (the stored "no tolerance"), draws no
// line.

#include "core/Mod_Base.h"
#include "vb/Variant.h"

namespace chart {
class Chart;
}

namespace modA250Check {

// Row `row`: column 2 the upper and column 3 the lower limit line in mm
// where they are real limits, column 1 the value when it is numeric. 0.
long gfSetChartDiffMm(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                      long row);

// Within the limits × 10, with a slack of 1e-7 mm.
bool gfCheckKikakuMm(double value, const KijuntiRecord& record);

} // namespace modA250Check
