#pragma once

// Tolerance of sheet code A140 (bridge superstructure): the item "Ａ" with both
// limits in millimetres, and the judgement of a difference against it.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modA140Check {

// 0 found, 1 no row with both limits, else the loader's error status.
long gfGetKijyunA140(KijuntiRecord& record, const SheetKey& key);

// The difference in metres judged in millimetres, limits inclusive.
bool gfCheckKikakuA140(double value, const KijuntiRecord& record);

} // namespace modA140Check
