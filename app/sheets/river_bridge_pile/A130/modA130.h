#pragma once

// Records of sheet code A130 (bridge abutments and piers): the HEAD row, the
// 10 abutment rows (BODY1) and 8 pier rows (BODY2) a page, their four record
// operations and the SELECT texts the entry form and the report read.

#include "core/SheetKey.h"

#include <string>

namespace modA130 {

inline constexpr long Body1Rows = 10;
inline constexpr long Body2Rows = 8;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
std::string gfGetSqlBody1(const SheetKey& key);
std::string gfGetSqlBody2(const SheetKey& key);

} // namespace modA130
