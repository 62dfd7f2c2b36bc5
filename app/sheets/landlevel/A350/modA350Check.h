#pragma once

// Tolerances of sheet code A350: the sheet's fixed set of three records (no
// master row is read), the judgements of a difference against both limits
// or the lower one, and one row of the difference chart with its labels.

#include "core/Mod_Base.h"
#include "vb/Variant.h"

namespace chart {
class Chart;
}

namespace modA350Check {

// records[1] 表土面 ±0.05 m, records[2] 表土厚 and records[3] 耕土厚 lower
// limit −0.05 m; records[0] is not filled. Always 0.
long gfGetKijyunA350(KijuntiRecord (&records)[4]);

// Within both limits of records[index] (slack 1e-7).
bool gfCheckKikakuA350(double value, const KijuntiRecord (&records)[4], int index);
// Not below the lower limit of records[index] (slack 1e-7).
bool gfCheckKikakuKagenA350(double value, const KijuntiRecord (&records)[4], int index);

// Chart row `row` when the value is a number: column 1 the value (its
// series labelled "#0.00", with markers), column 2 the upper and column 4
// the lower limit. Another value leaves the chart as it is. Always 0.
long gfSetChartA350(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                    long row);

// The design the form and the page share: four series, the band (series 2
// and 4) red and dashed, the value axis from −0.1 to 0.1 in steps of 0.05.
void designChart(chart::Chart& ch);

} // namespace modA350Check
