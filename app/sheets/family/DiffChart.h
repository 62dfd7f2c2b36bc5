#pragma once

// The design of the family's difference charts: besides the differences
// (series 1), the upper limit, the zero line and the lower limit run as
// constant lines across every station.

#include "core/Mod_Base.h"

namespace chart {
class Chart;
}

namespace family {

// Series 2 to 4 of every row (from `firstColumn` on where a chart has two
// difference series): the record's upper limit, 0, its lower limit.
void setLimitLines(chart::Chart& ch, const KijuntiRecord& record, long firstColumn = 2);

} // namespace family
