#pragma once

// The records of the notice of completed safety facilities: the HEAD row
// (dates, supervisor, person in charge) and ten item rows (kind, quantity,
// unit, remark).

#include <string>

namespace modB060 {

inline constexpr int kBodyRows = 10;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);
// The item rows in カウンタ order, so grid row and printed row i are row i.
std::string gfGetSqlBody(long sysId);

} // namespace modB060
