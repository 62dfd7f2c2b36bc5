#pragma once

// Records of sheet code A020 (gravel-road base course): the HEAD row and the
// 20 BODY rows a page, their four record operations and the SELECT texts the
// entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA020 {

inline constexpr long BodyRows = 20;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Field positions are fixed: 0 測点, 1 追加距離, 2-6 left (計画高, 実測高, 巾,
// 設計_, 差), 7-9 centre line (計画高, 実測高, 差), 10-14 right, 15-17 keys.
std::string gfGetSqlBody(const SheetKey& key);

} // namespace modA020
