/*
 * Fetches the superstructure tolerance through the shared loader and hands a difference to the
 * height sheets' common millimetre judgement.
 */
#include "sheets/river_bridge_pile/A140/modA140Check.h"

#include "sheets/river_bridge_pile/HeightSheetCheck.h"

namespace modA140Check {

long gfGetKijyunA140(KijuntiRecord& record, const SheetKey& key)
{
    return Mod_Base::gfGetKijunti(record, key, "Ａ", 0, -1);
}

bool gfCheckKikakuA140(double value, const KijuntiRecord& record)
{
    return heightsheet::gfCheckKikakuMm(value, record);
}

} // namespace modA140Check
