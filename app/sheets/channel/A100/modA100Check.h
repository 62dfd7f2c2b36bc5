#pragma once

// Tolerances of the underdrain sheet: the lower limits of the two drain
// lengths and both limits of the dimensions ａ to ｄ; ｅ has none.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modA100Check {

// Elements 1-7 by item number; element 0 is not used, element 7 (ｅ) is
// never loaded.
inline constexpr int Items = 8;

// Loads elements 1-6 in order and stops at the first that fails: 0, 1 for
// an item without a reference value (later elements untouched), else the
// error number after the loader's message.
long gfGetKijyunA100(KijuntiRecord (&records)[Items], const SheetKey& key);

// Within both limits of element `index`, with a slack of 1e-7.
bool gfCheckKikakuHani(double value, const KijuntiRecord (&records)[Items], long index);
// Not below the lower limit of element `index`, with a slack of 1e-7.
bool gfCheckKikakuKagen(double value, const KijuntiRecord (&records)[Items], long index);

} // namespace modA100Check
