#pragma once

// Tolerance of sheet code A130 (bridge abutment and pier): the item "橋台橋脚" with both
// limits in millimetres, and the judgement of a difference against it.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modA130Check {

// 0 found, 1 no row with both limits, else the loader's error status.
long gfGetKijyunA130(KijuntiRecord& record, const SheetKey& key);

// The difference in metres judged in millimetres, limits inclusive.
bool gfCheckKikakuA130(double value, const KijuntiRecord& record);

} // namespace modA130Check
