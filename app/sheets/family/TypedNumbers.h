#pragma once

// Numbers the forms take with any decimals, as the pages print them.

#include "vb/Variant.h"

namespace family {

// A difference as it was typed, zero as "±0" and a positive one with "+"
// where `plusSign` (+5.1, -5.1, ±0): a value the form judges outside its
// limits never prints as one inside them, as a whole-number format made
// it. Anything but a number prints as it is (Null as nothing).
vb::Variant typedDifference(const vb::Variant& v, bool plusSign);

} // namespace family
