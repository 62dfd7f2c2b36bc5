#pragma once

// Rules of the pile driving sheet (A230): the allowed eccentricity of a pile
// diameter, the eccentricity of two position differences, the direction it
// points to, and whether a measured eccentricity is within the allowed one.
// Every value is in whole millimetres.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

#include <string>

namespace modA230Check {

// A quarter of the diameter (rounded to a whole number, halves to even, then
// divided in whole numbers), at most 100.
long gfGetHensinKikaku(double diameter);

// √(a² + b²) of the differences made whole (halves to even), as "##0".
std::string gfCalcHensinRyo(double aSa, double bSa);

// "上流" / "下流" for a negative / positive a差, then "左側へ" / "右側へ" for
// a negative / positive b差, joined by ","; empty for no displacement.
std::string gfGetHensinHoukou(double aSa, double bSa);

// True when both texts are numbers and the allowed value (rounded) is at
// least the measured one (rounded); false otherwise.
bool gfCheckKikakuA230(const std::string& allowed, const std::string& measured);

// The sheet's reference value "偏心量" (both limits): 0 found, 1 no row,
// otherwise the error number after the read-failure message.
long gfGetKijyunA230(KijuntiRecord& record, const SheetKey& key);

} // namespace modA230Check
