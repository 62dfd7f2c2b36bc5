#pragma once

// The centimetre rules of the height sheets that judge differences in
// metres against limits in centimetres (road base, river channel): the
// millimetre rounding of a difference and the judgement with its slack.

#include "core/Mod_Base.h"

namespace family {

// a − b rounded to millimetres, halves away from zero.
double gfRoundDiff(double a, double b);

// True when the value in metres lies within the limits in cm (slack 1e-7).
bool gfCheckKikakuCm(double value, const KijuntiRecord& record);

} // namespace family
