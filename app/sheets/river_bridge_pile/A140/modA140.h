#pragma once

// Records of sheet code A140 (bridge superstructure): the HEAD row and the
// 23 BODY rows a page, their four record operations and the SELECT texts
// the entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA140 {

inline constexpr long BodyRows = 23;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
std::string gfGetSqlBody(const SheetKey& key);

} // namespace modA140
