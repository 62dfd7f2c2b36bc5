#pragma once

// Item names, tolerances and judgements of sheet code A390: the seven items
// of a layer named by its position in the sheet, their limits, and the
// judgement of a difference in metres against limits in ㎜, ㎝ or ｍ.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

#include <array>
#include <string>

namespace modA390Check {

// Names of items 1 to 7 (element 0 is item 1).
using A390Items = std::array<std::string, 7>;

// Ｂk, Ｈ3k-2..Ｈ3k, Ｔ3k-2..Ｔ3k for positions 1-6; another position
// leaves the names as they were.
void gfGetA390ItemNames(A390Items& names, long position);

// records[1..7]; 0, or the first failing lookup's status (later records
// keep what they held).
long gfGetKijyunA390(KijuntiRecord (&records)[8], const SheetKey& key, const A390Items& names);

// A limit in metres: the stored limit converted by its unit (㎜, ㎝, ｍ);
// a limit of another unit is taken as metres, the unit of the values.
double limitInMetres(double limit, const std::string& unit);

// Both limits; a record whose limits are 100000000 ㎜ (none) passes all.
bool gfCheckKikakuA390(double value, const KijuntiRecord (&records)[8], long index);
// The lower limit only.
bool gfCheckKikakuA390Kagen(double value, const KijuntiRecord (&records)[8], long index);

} // namespace modA390Check
