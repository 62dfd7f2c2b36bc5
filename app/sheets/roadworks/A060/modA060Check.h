#pragma once

// Tolerances of sheet code A060: the lower limits of "延長" and "幅員".

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modA060Check {

// Elements 1 ("延長") and 2 ("幅員"); element 0 is not used. Stops at the
// first that fails: 0, 1 for an item without a row, else the error number.
long gfGetKijyunA060(KijuntiRecord (&records)[3], const SheetKey& key);

} // namespace modA060Check
