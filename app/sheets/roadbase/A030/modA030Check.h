#pragma once

// Tolerances, judgement and chart rows of sheet code A030: the thickness
// limits of the sheet's layer (the individual value judges; the means of 3,
// 6 and 10 are shown), the thickness judgement against the design and the
// rows of the thickness chart.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace chart {
class Chart;
}

namespace modA030Check {

// The layer's word in captions: "置　換", "下　層", "上　層" for layers 1-3,
// nullptr for any other.
const char* layerWord(long layer);

// record: the individual limit; records[1..3] the means of 3, 6 and 10
// (records[0] unused). Layer 1 passes over a missing mean; layers 2 and 3
// stop at the first missing one (1). Another layer loads nothing (0).
long gfGetKijyunA030(KijuntiRecord& record, KijuntiRecord (&records)[4], const SheetKey& key,
                     long layer, long scale);

// False when design + lower limit − measured > 1e-7.
bool gfCheckKikakuA030(double design, double measured, const KijuntiRecord& record);

// Chart row `row`: measured, design, design + lower limit. 0.
long gfSetChartA030(chart::Chart& ch, const KijuntiRecord& record, double design,
                    double measured, long row);

} // namespace modA030Check
