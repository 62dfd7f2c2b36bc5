/*
 * Looks up the sheet's length tolerance by its kind and judges a value against a tolerance record.
 */
#include "sheets/channel/ASuiro/modASuiroCheck.h"

namespace modASuiroCheck {

long gfGetKijyunASuiro(KijuntiRecord& record, const SheetKey& key)
{
    const char* item = key.様式枝番号 == 1 ? "用水延長" : key.様式枝番号 == 2 ? "排水延長" : "";
    return Mod_Base::gfGetKijunti(record, key, item, 2, -1);
}

bool gfCheckKikaku(double value, const KijuntiRecord& record)
{
    // The slack absorbs binary rounding: 0.3 - 0.1 falls just short of 0.2 yet passes that lower
    // limit.
    const bool upper = value - record.上限 <= 1e-7;
    const bool lower = record.下限 - value <= 1e-7;
    switch (record.Kind) {
    case 0: return upper && lower;
    case 1: return upper;
    case 2: return lower;
    default: return true;
    }
}

} // namespace modASuiroCheck
