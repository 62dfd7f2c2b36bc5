#pragma once

// The records of the monthly safety-training report: month, submission
// date, supervisor, engineer kind, training day and times, content, and one
// photo stored and cleared through the stored-photo services.

#include <string>

namespace modB100 {

inline constexpr const char* kTable = "TK安全訓練";
inline constexpr const char* kPhotoColumn = "写真1";

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);

} // namespace modB100
