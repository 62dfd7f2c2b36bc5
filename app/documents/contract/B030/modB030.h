#pragma once

// The records of the subcontractor particulars (table TK下請負人事項):
// creation and deletion for the work-type registry, and the SELECTs of the
// entry form and of the report.

#include <string>

namespace modB030 {

// Registry operations 3 and 4, one transaction each; only 管理番号 is used.
long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

// The record alone.
std::string gfGetSqlSitaukeJikou(long& sysId);
// The record with its job's name and period (no row when the job is gone).
std::string gfGetSqlSitaukeJikouReport(long& sysId);

} // namespace modB030
