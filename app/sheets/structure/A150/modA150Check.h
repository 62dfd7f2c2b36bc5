#pragma once

// The tolerance judgement of the structure sheet and its units: the limits
// are limits of the difference (measured − design) in the tolerance unit,
// while the values are kept in the item's own unit ("ｍ", "㎝" or "㎜").

#include "core/Mod_Base.h"

#include <QString>

namespace modA150Check {

bool gfCheckKikakuA150(double diff, const KijuntiRecord& record);

// The unit a unit text begins with: "ｍ設計値以上" gives "ｍ".
QString mfGetComboTani(const QString& text);
// 1 "㎜", 2 "㎝", 3 "ｍ", 0 another text; also the digit-check code of the
// unit (7 integer digits, 6 and 1, 4 and 3).
long unitKind(const QString& text);
// The decimals a value shows in the unit of `kind`: 0, 1 or 3.
int unitDecimals(long kind);
// The largest value a cell of the unit kind takes: 9999999 (㎜), 999999.9
// (㎝), 9999.999 (ｍ).
double unitMaximum(long kind);
// A difference in the item unit brought to the tolerance unit; an item unit
// other than "㎜" and "㎝" counts as "ｍ", a tolerance unit other than "ｍ"
// and "㎝" as "㎜".
double mfConvertDiffTaniA150(double diff, const QString& itemUnit, const QString& toleranceUnit);
// A value whose text shows `decimals` decimals (the unit it was entered in)
// brought to the unit of `kind`; false when the decimals name no unit.
bool convertByDecimals(double value, int decimals, long kind, double& result);

} // namespace modA150Check
