#pragma once

// The records of the notice of the posted builder-licence sign: the
// submission date, the supervisor and up to two photos, which are stored
// and cleared through the stored-photo services.

#include <string>

namespace modB070 {

inline constexpr const char* kTable = "TK建設業許可";
// The column of photo n (1 or 2).
inline const char* photoColumn(int n)
{
    return n == 1 ? "写真1" : "写真2";
}

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);

} // namespace modB070
