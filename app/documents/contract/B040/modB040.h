#pragma once

// The records of the construction-system ledger (table TK施工体制台帳):
// creation and deletion for the work-type registry, and the SELECTs of the
// entry form and of the report.

#include <string>

namespace modB040 {

// Registry operations 3 and 4, one transaction each; only 管理番号 is used.
long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

// The ledger alone.
std::string gfGetSqlSekouTaisei(long& sysId);
// The ledger with its job; the job's supervisor is the field "KJ.監督員名".
std::string gfGetSqlSekouTaiseiReport(long& sysId);

} // namespace modB040
