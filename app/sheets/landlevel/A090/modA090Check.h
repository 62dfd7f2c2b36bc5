#pragma once

// Tolerances and judgement of sheet code A090: the four reference items,
// the levelness of one foresight against the plot's mean, the judgement of
// a levee difference and one row of a levelling chart.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"
#include "vb/Variant.h"

namespace chart {
class Chart;
}

namespace modA090Check {

// The reference items of records 1 to 4.
inline const char* const KijunItems[4] = {"均平度", "ａ", "ｂ", "ｃ"};

// records[1..4] (records[0] unused): 0 when all four items have both limits;
// 1 when one has none (loading stops there); else the loader's status.
long gfGetKijyunA090(KijuntiRecord (&records)[5], const SheetKey& key);

// The point's height above the plot's mean, (average − reading) in ㎜,
// within the record's limits (slack 1e-7).
bool gfCheckKinpeidoA090(double average, double reading, const KijuntiRecord& record);

// The plot's mean as the form shows it and the page prints it (to the
// millimetre, 1.2496111 as 1.250): the one mean every point is judged and
// charted against on screen and on paper. Not a number: as given.
vb::Variant averageAsShown(const vb::Variant& average);

// A levee difference in ㎝ within limits in ㎜ (slack 1e-7).
bool gfCheckKeihanA090(double value, double upper, double lower);

// Row `row` of a levelling chart: column 1 the point's height above the
// mean in ㎝ when both values are numbers; with `withLimits` columns 2 and 3
// the record's limits in ㎝. Always 0.
long gfSetChartDiffA090(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& average,
                        const vb::Variant& reading, bool withLimits, long row);

// The design the form and the page share: three series, the limits
// (series 2 and 3) red and dashed, the value axis fixed from −10 to 10 ㎝,
// no axis labels (the layout gives the marks and the point numbers).
void designChart(chart::Chart& ch);

} // namespace modA090Check
