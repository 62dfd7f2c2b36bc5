#pragma once

// Records of sheet code A120 (erosion-control dam): the HEAD row with the
// title, measurer, bench mark and four slopes, and the 33 BODY rows a page;
// their four record operations and the SELECT texts of form and report.

#include "core/SheetKey.h"

#include <string>

namespace modA120 {

inline constexpr long BodyRows = 33;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
std::string gfGetSqlBody(const SheetKey& key);

} // namespace modA120
