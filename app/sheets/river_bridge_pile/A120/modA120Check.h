#pragma once

// Tolerance of sheet code A120 (erosion-control dam): the item "砂防" with both
// limits in millimetres, and the judgement of a difference against it.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modA120Check {

// 0 found, 1 no row with both limits, else the loader's error status.
long gfGetKijyunA120(KijuntiRecord& record, const SheetKey& key);

// The difference in metres judged in millimetres, limits inclusive.
bool gfCheckKikakuA120(double value, const KijuntiRecord& record);

} // namespace modA120Check
