#pragma once

// Records of sheet code A300 under pipe-mouth control: the HEAD row with the
// pipe-mouth tolerance, 7 manhole rows with distances and the design
// gradient of the pipe before each, 14 pipe-mouth rows.

#include "core/SheetKey.h"

#include <string>

namespace modA300 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Fields 0-8: 管理番号, ページ番号, カウンタ, 人孔番号, 人孔_設計長,
// 人孔_実測長, 人孔_差, the constant Dummy (the grid row that shows the
// difference), 設計勾配.
std::string gfGetSqlBody1(const SheetKey& key);
// Fields 0-5: 管底_設計高, 管底_実測高, 管底_差, 管理番号, ページ番号, カウンタ.
std::string gfGetSqlBody2(const SheetKey& key);

} // namespace modA300
