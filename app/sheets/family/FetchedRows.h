#pragma once

// What the family's reports read their records with: a query that must find
// rows, and printed tables of a fixed number of rows that the report engine
// fetches one by one, each row filled from the next record of a query, then
// blank rows up to the table's size.

#include "core/Mod_DBIO.h"
#include "report/ActiveReport.h"

#include <string>
#include <vector>

namespace family {

// Opens `sql` on the shared connection: 0 when it found rows, 1 when it
// found none, else the status of the open.
long openRows(Mod_DBIO::AdoRecordset& rs, const std::string& sql);

// One table row into the report fields named after `columns`: true when a
// record of `body` filled it (and the recordset moved on), false for a blank
// row. After `rows` rows, sets `eof` and closes `body`.
bool fetchRow(report::ActiveReport& r, Mod_DBIO::AdoRecordset& body, long& rowNo, long rows,
              const std::vector<std::string>& columns, bool& eof);

} // namespace family
