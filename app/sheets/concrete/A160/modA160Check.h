#pragma once

// Reference values and scales of the concrete quality sheet: the reference
// combos of the entry form with the records behind their list rows, the
// judgement of one value, and the lowest scale values of the report's graphs.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace ado {
class Adodc;
}
namespace input {
class DataCombo;
}

namespace modA160Check {

// Lists column `listColumn` of the reference values whose item begins with
// `prefix` in `combo`, bound to `headColumn` of `head`'s row, and loads the
// same rows into `records` (element k-1 is list row k: limits with Null as
// 0, and the remark). An empty list binds the combo and leaves `records` as
// they were. 0, or the status of the failing open.
long gfBindKijuntiCombo(input::DataCombo& combo, const std::string& listColumn,
                        const std::string& prefix, const std::string& headColumn,
                        ado::Adodc& head, ado::Adodc& list, const SheetKey& key,
                        std::vector<KijuntiRecord>& records);

// Kind 1 judges the upper limit only, 2 the lower only, any other both; a
// value beyond a limit by at most 1e-7 passes.
bool gfCheckKikakuByKind(double value, const KijuntiRecord& record);

// The lowest scale value of a graph centred on `value`: value − offset for
// a whole value, half a unit lower otherwise.
double gfGetScaleBase(double value, long offset);
// The lowest chloride scale value: −0.2 for a limit of 0.3, else value − 0.5.
double gfGetChlorideScaleBase(double value);

} // namespace modA160Check
