#pragma once

// The records of the construction meeting record: seal titles, the raised
// item and the answer (four Yes/No columns each), their dates, names,
// matter and reason.

#include <string>

namespace modB110 {

inline constexpr const char* kTable = "TK工事打合せ書";

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);
// The record with the name, place, road or river and site agent of the job
// that owns the sheet's tree row.
std::string gfGetSqlReportHead(long sysId);

} // namespace modB110
