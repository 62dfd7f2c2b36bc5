#pragma once

// Tolerances of sheet code A050: the lower limits of its nine items, and the
// lower-limit judgement the road and the length-width sheets use.

#include "core/Mod_Base.h"

namespace modA050Check {

// Elements 1-9: "B1", "b2", "c", "d", "e", "f", "延長", "g", "h"; element 0
// is not used.
inline constexpr int Items = 10;
enum Item { B1 = 1, b2, c, d, e, f, Encho, g, h };

// Reads elements 1-9 (lower limit present, any size class) in order and
// stops at the first that fails: 0, 1 for an item without a row (later
// elements untouched), else the error number after the loader's message.
long gfGetKijyunA050(KijuntiRecord (&records)[Items], long sysId);

// Whether `value` (in the record's unit) is not below the lower limit, with
// a slack of 1e-7; neither the kind nor the upper limit is consulted.
bool gfCheckKikakuKagen(double value, const KijuntiRecord& record);

} // namespace modA050Check
