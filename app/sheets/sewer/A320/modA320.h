#pragma once

// Records of sheet code A320 (service-connection pipe construction report):
// one HEAD row per sheet with the measurer, and per page 15 pipe rows with
// the position along the main, the lengths, the excavation depths and the
// fittings. Nothing is computed or judged.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace modA320 {

inline constexpr long BodyRows = 15;

// The BODY value columns in table order (after 管理番号, ページ番号, カウンタ).
const std::vector<std::string>& bodyColumns();

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// 管理番号, 測定者.
std::string gfGetSqlHead(const SheetKey& key);
// 管理番号, ページ番号, カウンタ, then the value columns in table order; the
// entry form's grid addresses them by position.
std::string gfGetSqlBody(const SheetKey& key);

} // namespace modA320
