#pragma once

// Tolerances and chart rows of sheet code A110: the three items of the
// sheet's branch (river 1, erosion control 2), the millimetre rounding of a
// difference, and the chart rows in centimetres. A difference is judged
// with the family's centimetre rule (gfCheckKikakuCm).

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace chart {
class Chart;
}

namespace modA110Check {

// The tolerance items of records 1 (embankment), 2 (revetment), 3 (river
// bed) for a branch: any branch but 1 takes those of branch 2.
const char* kijunItem(long edaNo, int index);

// The caption of a branch: "河川" for 1, "砂防" for 2, else empty.
const char* branchCaption(long edaNo);

// records[1..3]: 0 when every item has both limits; the first non-zero
// status otherwise (1: a missing row), the items after it left unread.
long gfGetKijyunA110(KijuntiRecord (&records)[4], const SheetKey& key);

// a − b rounded to millimetres.
double gfRoundDiffA110(double a, double b);

// Row `row` of a difference chart: `series` (1 left, 2 right) takes the
// value in cm, columns 3 to 5 the upper limit, 0 and the lower limit.
long gfSetChartDiffA110(chart::Chart& ch, const KijuntiRecord& record, double value, long series,
                        long row);
long gfSetChartBedA110(chart::Chart& ch, const KijuntiRecord& record, double value, long row);

// A chart of 20 rows and the five columns, its limit lines across every
// point: the colours of the family's difference charts.
void setUpChart(chart::Chart& ch);

} // namespace modA110Check
