/*
 * Formats a number as signed text, letting Null, empty and non-numeric input through before any
 * conversion.
 */
#include "sheets/family/TypedNumbers.h"

#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"

namespace family {

vb::Variant typedDifference(const vb::Variant& v, bool plusSign)
{
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v))
        return vb::Variant(Mod_ValCheck::gfNullToStr(v));
    const double d = vb::CDbl(v);
    // Tested before the sign, so zero reads the same whatever plusSign says.
    if (d == 0)
        return vb::Variant(std::string("±0"));
    const std::string text = Mod_ValCheck::gfNullToStr(vb::Variant(d));
    return vb::Variant(d > 0 && plusSign ? "+" + text : text);
}

} // namespace family
