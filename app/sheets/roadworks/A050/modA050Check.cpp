/*
 * Loads the sheet's nine lower limits through one shared key and judges a single value against one
 * of them.
 */
#include "sheets/roadworks/A050/modA050Check.h"

#include "core/SheetKey.h"

namespace modA050Check {

long gfGetKijyunA050(KijuntiRecord (&records)[Items], long sysId)
{
    static const char* const names[Items] = {nullptr, "B1", "b2",   "c", "d",
                                             "e",     "f",  "延長", "g", "h"};
    const SheetKey key{sysId, 0, 0};
    for (int i = 1; i < Items; ++i)
        if (const long status = Mod_Base::gfGetKijunti(records[i], key, names[i], 2, -1))
            return status;
    return 0;
}

bool gfCheckKikakuKagen(double value, const KijuntiRecord& record)
{
    // A limit of 5.0 still accepts 4.99999995, because the shortfall is only 5e-8.
    return !(record.下限 - value > 1e-7);
}

} // namespace modA050Check
