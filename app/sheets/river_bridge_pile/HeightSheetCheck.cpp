#include "sheets/river_bridge_pile/HeightSheetCheck.h"

#include "vb/Conversions.h"
#include "vb/Format.h"

namespace heightsheet {

bool gfCheckKikakuMm(double value, const KijuntiRecord& record)
{
    // The rounding takes the binary remainder of the subtraction away
    // (0.015000000000000568 m is 15.000 mm), so a limit of 15 holds it.
    const double v = vb::CDbl(vb::Variant(vb::Format(vb::Variant(value * 1000.0), "#0.000")));
    return record.下限 <= v && v <= record.上限;
}

} // namespace heightsheet
