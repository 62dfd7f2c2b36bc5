#pragma once

// Records of sheet code A250 (sewer pipe laying, normal control; also the
// A300 sheets of branch 1): the HEAD row with the ground and pipe-bottom
// tolerances, 7 manhole rows with distances and ground heights, 14
// pipe-bottom rows.

#include "core/SheetKey.h"

#include <string>

namespace modA250 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Fields 0-9: 管理番号, ページ番号, カウンタ, 人孔番号, 人孔_設計長,
// 人孔_実測長, 人孔_差, 地盤_設計高, 地盤_実測高, 地盤_差.
std::string gfGetSqlBody1(const SheetKey& key);
// Fields 0-5: 管底_設計高, 管底_実測高, 管底_差, 管理番号, ページ番号, カウンタ.
std::string gfGetSqlBody2(const SheetKey& key);

} // namespace modA250
