#pragma once

// Tolerances, judgement and arithmetic of sheet code A020: the three
// reference items, the judgement of a difference in metres against limits in
// centimetres, the planned height of a cross section, the millimetre rounding
// of differences and the rows of the difference charts.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"
#include "vb/Variant.h"

namespace chart {
class Chart;
}

namespace modA020Check {

// The reference items of elements 1, 2 and 3 of the sheet's records.
inline const char* const KijunItems[3] = {"左横断", "縦断", "右横断"};

// records[1..3] (records[0] unused, as the program's 1-based arrays): 0 when
// all three items have both limits; 1 when one is missing; else the loader's
// error status. Loading stops at the first failure.
long gfGetKijyunA020(KijuntiRecord (&records)[4], const SheetKey& key);

// Chart row `row`: the difference in cm, the upper limit, 0, the lower limit.
// A value that is not a number leaves the chart untouched.
void gfSetChartDiff(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                    long row);

// The planned height base + width × slope / 100, rounded to millimetres,
// halves upward.
double gfCalcSekkeiDaka(double base, double width, double slope);

// a − b rounded to millimetres, halves away from zero.
double gfRoundDiff(double a, double b);

// True when the value in metres lies within the limits in cm (slack 1e-7).
bool gfCheckKikakuCm(double value, const KijuntiRecord& record);

} // namespace modA020Check
