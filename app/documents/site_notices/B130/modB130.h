#pragma once

// The records of the stage-confirmation table: the HEAD row with the free
// remarks and five item rows (stage, date, place, pass and fail marks,
// remark).

#include <string>

namespace modB130 {

inline constexpr int kBodyRows = 5;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);
// The item rows in カウンタ order, so grid row and printed row i are row i.
std::string gfGetSqlBody(long sysId);
// The remarks with the name of the job that owns the sheet's tree row.
std::string gfGetSqlReportHead(long sysId);

} // namespace modB130
