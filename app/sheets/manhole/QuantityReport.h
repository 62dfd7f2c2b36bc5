#pragma once

// What the printed quantity sheets (manholes, PVC chambers) do alike: the
// page totals' fields, named "f" + the FOOT column, and the fixed number of
// table rows, each filled from the next BODY record or left blank.

#include "core/Mod_DBIO.h"
#include "report/ActiveReport.h"

#include <string>
#include <vector>

namespace manhole {

// Sets each total's field to the totals row's text, or empties it when
// `foot` is null. Totals without a field on the layout are skipped.
void setTotals(report::ActiveReport& r, const std::vector<std::string>& totals,
               const Mod_DBIO::AdoRecordset& foot);

// One table row: true when a BODY record filled it (and the recordset moved
// on), false for a blank row. After `rows` rows, sets `eof` and closes `body`.
bool fetchRow(report::ActiveReport& r, Mod_DBIO::AdoRecordset& body, long& rowNo, long rows,
              const std::vector<std::string>& columns, bool& eof);

} // namespace manhole
