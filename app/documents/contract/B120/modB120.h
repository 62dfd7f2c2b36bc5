#pragma once

// The records of the subcontract change notice (table TK下請施工状況変更届):
// creation and deletion for the work-type registry, and the SELECTs of the
// entry form and of the report.

#include <string>

namespace modB120 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlSitaukeHenkou(long& sysId);
// The notice with its job's name, period and amount.
std::string gfGetSqlSitaukeHenkouReport(long& sysId);

} // namespace modB120
