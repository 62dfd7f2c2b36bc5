#pragma once

// Records of sheet code A110 (river and erosion-control channel works): the
// HEAD row and the 20 BODY rows (points) a page, their four record
// operations and the SELECT texts the entry form and the report read.

#include "core/SheetKey.h"

#include <string>

namespace modA110 {

inline constexpr long BodyRows = 20;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// The page's rows in カウンタ order; field positions are fixed: 0-2 the keys,
// 3 測点, 4 追加距離, 5-9 embankment (計画高, 左実測高, 右実測高, 左差, 右差),
// 10-14 revetment, 15-17 river bed (計画高, 実測高, 差).
std::string gfGetSqlBody(const SheetKey& key);

} // namespace modA110
