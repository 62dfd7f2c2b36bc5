#pragma once

// Records of sheet code A350 (upland-field levelling): the HEAD row and the
// nine control-point BODY rows a page, their record operations and the
// SELECT texts the entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA350 {

inline constexpr long BodyRows = 9;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlA350Head(const SheetKey& key);
std::string gfGetSqlA350Body(const SheetKey& key);

} // namespace modA350
