/*
 * Fetches the abutment and pier tolerance through the shared loader and hands a difference to the
 * height sheets' common millimetre judgement.
 */
#include "sheets/river_bridge_pile/A130/modA130Check.h"

#include "sheets/river_bridge_pile/HeightSheetCheck.h"

namespace modA130Check {

long gfGetKijyunA130(KijuntiRecord& record, const SheetKey& key)
{
    return Mod_Base::gfGetKijunti(record, key, "橋台橋脚", 0, -1);
}

bool gfCheckKikakuA130(double value, const KijuntiRecord& record)
{
    return heightsheet::gfCheckKikakuMm(value, record);
}

} // namespace modA130Check
