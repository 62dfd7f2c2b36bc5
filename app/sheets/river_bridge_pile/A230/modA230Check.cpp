/*
 * Holds the arithmetic of the pile sheet: allowed and actual eccentricity, the direction text and
 * the comparison of the two values. The functions keep no state.
 */
#include "sheets/river_bridge_pile/A230/modA230Check.h"

#include "vb/Conversions.h"
#include "vb/Format.h"

#include <cmath>

namespace modA230Check {

long gfGetHensinKikaku(double diameter)
{
    if (diameter > 400)
        return 100;
    // The division drops the remainder: a diameter of 350 gives 87, and 400 gives 100, the same as
    // the cap above.
    return static_cast<long>(vb::Round(diameter)) / 4;
}

std::string gfCalcHensinRyo(double aSa, double bSa)
{
    // Rounding comes before squaring; 10 and 20 then give √500, printed as "22".
    const double a = vb::Round(aSa), b = vb::Round(bSa);
    return vb::Format(vb::Variant(std::sqrt(a * a + b * b)), "##0");
}

std::string gfGetHensinHoukou(double aSa, double bSa)
{
    std::string text;
    if (aSa < 0)
        text = "上流";
    else if (aSa > 0)
        text = "下流";
    if (bSa != 0) {
        if (!text.empty())
            text += ",";
        text += bSa < 0 ? "左側へ" : "右側へ";
    }
    return text;
}

bool gfCheckKikakuA230(const std::string& allowed, const std::string& measured)
{
    if (!vb::IsNumeric(vb::Variant(allowed)) || !vb::IsNumeric(vb::Variant(measured)))
        return false;
    // Equal values pass, so 75 measured against 75 allowed is within the limit.
    return vb::Round(vb::CDbl(vb::Variant(allowed))) >= vb::Round(vb::CDbl(vb::Variant(measured)));
}

long gfGetKijyunA230(KijuntiRecord& record, const SheetKey& key)
{
    return Mod_Base::gfGetKijunti(record, key, "偏心量", 0, -1);
}

} // namespace modA230Check
