#pragma once

// Records of sheet code A380 (existing ground heights of a plot block): the
// HEAD row with the sheet's sketch and 28 BODY rows a page.

#include "core/SheetKey.h"

#include <string>

namespace modA380 {

inline constexpr long BodyRows = 28;

// The new sheet keeps its own copy of master sketch `mamezuNo` (none for a
// number beginning with "Z"); a copy that fails leaves the sketch empty.
long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlGenkyoHead(const SheetKey& key);
std::string gfGetSqlGenkyoBody(const SheetKey& key);

} // namespace modA380
