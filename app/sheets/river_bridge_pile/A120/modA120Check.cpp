/*
 * Binds the tolerance lookup to the item "砂防" and passes the judgement of a difference to the
 * shared millimetre check.
 */
#include "sheets/river_bridge_pile/A120/modA120Check.h"

#include "sheets/river_bridge_pile/HeightSheetCheck.h"

namespace modA120Check {

long gfGetKijyunA120(KijuntiRecord& record, const SheetKey& key)
{
    return Mod_Base::gfGetKijunti(record, key, "砂防", 0, -1);
}

bool gfCheckKikakuA120(double value, const KijuntiRecord& record)
{
    return heightsheet::gfCheckKikakuMm(value, record);
}

} // namespace modA120Check
