#include "sheets/family/CentimetreRules.h"

#include "vb/Conversions.h"
#include "vb/Format.h"

namespace family {

double gfRoundDiff(double a, double b)
{
    // The pattern first cuts the binary noise of the subtraction (10.1234 −
    // 10.0 is 0.12339999...), then the millimetre rounding takes halves away
    // from zero.
    const double d = vb::CDbl(vb::Variant(vb::Format(vb::Variant(a - b), "0.###")));
    const double scaled = d * 1000.0;
    return vb::Fix(scaled >= 0 ? scaled + 0.5 : scaled - 0.5) / 1000.0;
}

bool gfCheckKikakuCm(double value, const KijuntiRecord& record)
{
    const double v = value * 100.0;
    return !(v - record.上限 > 1e-7 || record.下限 - v > 1e-7);
}

} // namespace family
