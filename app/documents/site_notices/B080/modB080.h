#pragma once

// The records of the notice of surplus-soil haulage: one flat row of the
// addressee, the works, the contacts, the haulier, the receiving site, the
// haulage period and the soil with its quantity.

#include <string>

namespace modB080 {

inline constexpr const char* kTable = "TK建設発生土運搬";

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);

} // namespace modB080
