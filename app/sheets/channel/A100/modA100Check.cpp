/*
 * Loads the limits by item name and judges values against them; the array must be loaded before
 * either check reads it.
 */
#include "sheets/channel/A100/modA100Check.h"

namespace modA100Check {

long gfGetKijyunA100(KijuntiRecord (&records)[Items], const SheetKey& key)
{
    static const char* const names[] = {"", "吸水渠延長", "集水渠延長", "ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
    for (int i = 1; i <= 7; ++i) {
        const std::string name = names[i];
        if (name == "ｅ")
            continue;
        const long kind = i <= 2 ? 2 : 0;
        if (const long status = Mod_Base::gfGetKijunti(records[i], key, name, kind, -1))
            return status;
    }
    return 0;
}

bool gfCheckKikakuHani(double value, const KijuntiRecord (&records)[Items], long index)
{
    const KijuntiRecord& r = records[index];
    const double over = value - r.上限;
    const double under = r.下限 - value;
    // The slack absorbs binary rounding: 0.3 - 0.1 gives slightly less than 0.2 in doubles, yet
    // still passes a lower limit of 0.2.
    return over <= 1e-7 && under <= 1e-7;
}

bool gfCheckKikakuKagen(double value, const KijuntiRecord (&records)[Items], long index)
{
    const double under = records[index].下限 - value;
    return under <= 1e-7;
}

} // namespace modA100Check
