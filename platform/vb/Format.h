#pragma once

// VB's Format for the number and date patterns the program uses.
//
// Number patterns: "0" and "#" digit places, "." decimal point, "," between
// digit places groups thousands, "%" scales by 100, other characters, quoted
// texts and "\x" are copied. Up to four sections "positive;negative;zero;Null";
// an empty or missing negative section uses the positive one with "-" in
// front, an empty or missing zero section the positive one. Halves round away
// from zero; a value that rounds to zero takes the zero form without a sign.
//
// Date patterns (letters in either case): yyyy yy y(day of year) m mm d dd
// h hh n nn s ss, "m" after "h" or before "s" meaning minutes, and the era
// letters g (M/T/S/H/R), gg (first character of the era name), ggg (era name),
// e (era year), ee (era year in two digits).
//
// An empty pattern gives the value's text (CStr; numbers without a blank).
// Null gives the fourth number section or ""; Empty gives "". A text is
// formatted as the number or date it holds, or comes back unchanged.

#include "vb/Variant.h"

#include <string>
#include <string_view>

namespace vb {

std::string Format(const Variant& value, std::string_view pattern = {});

} // namespace vb
