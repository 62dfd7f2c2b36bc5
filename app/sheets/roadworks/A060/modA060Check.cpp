/*
 * Fetches the length and width tolerance records one after the other into elements 1 and 2.
 */
#include "sheets/roadworks/A060/modA060Check.h"

namespace modA060Check {

long gfGetKijyunA060(KijuntiRecord (&records)[3], const SheetKey& key)
{
    if (const long status = Mod_Base::gfGetKijunti(records[1], key, "延長", 2, -1))
        return status;
    return Mod_Base::gfGetKijunti(records[2], key, "幅員", 2, -1);
}

} // namespace modA060Check
