#pragma once

// The records of the site-status report (table TK工事現場状況): creation
// and deletion for the work-type registry, and the SELECTs of the entry form
// and of the report.

#include <string>

namespace modB020 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlGenbaJoukyou(long& sysId);
// The report row with its job's name, place, period and amount.
std::string gfGetSqlGenbaJoukyouReport(long& sysId);

} // namespace modB020
