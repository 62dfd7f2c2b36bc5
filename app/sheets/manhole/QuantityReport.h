#pragma once

// What the printed quantity sheets (manholes, PVC chambers) do alike: the
// page totals' fields, named "f" + the FOOT column. Their table rows are
// fetched with family::fetchRow.

#include "core/Mod_DBIO.h"
#include "report/ActiveReport.h"

#include <string>
#include <vector>

namespace manhole {

// Sets each total's field to the totals row's text, or empties it when
// `foot` is null. Totals without a field on the layout are skipped.
void setTotals(report::ActiveReport& r, const std::vector<std::string>& totals,
               const Mod_DBIO::AdoRecordset& foot);

} // namespace manhole
