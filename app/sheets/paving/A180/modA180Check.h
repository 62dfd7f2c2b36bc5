#pragma once

// The judgement of one A180 value against the limits typed on the sheet,
// and the station number of a station text.

#include "core/Mod_Base.h"

#include <string>

namespace modA180Check {

// True when the value lies within the record's limits (kind 1 the upper
// only, 2 the lower only, otherwise both); a value beyond a limit by no more
// than 1e-7 (rounding noise) passes.
bool gfCheckKikakuA180(double value, const KijuntiRecord& record);

// The part of the text after its last "."; empty when there is none.
std::string gfGetTextAfterDot(const std::string& text);

} // namespace modA180Check
