#pragma once

// The records of the construction status report (table TK施工状況):
// creation and deletion for the work-type registry, and the SELECTs of the
// entry form and of the report.

#include <string>

namespace modB010 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlSekouJoukyou(long& sysId);
// The report row with its job's name, period and amount.
std::string gfGetSqlSekouJoukyouReport(long& sysId);

} // namespace modB010
