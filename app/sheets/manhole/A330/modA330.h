#pragma once

// Records of sheet code A330 (PVC special inspection chambers): the HEAD row
// with the measurer, 15 chamber rows and the row of page totals per page;
// their record operations and the SELECT texts the entry form reads.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace modA330 {

inline constexpr long BodyRows = 15;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// The 35 BODY columns in the order of the entry grid's columns 1-35.
std::string gfGetSqlBody(const SheetKey& key);
// 管理番号, ページ番号 and the 57 totals.
std::string gfGetSqlFoot(const SheetKey& key);

// BODY columns 4-35 and the 57 FOOT totals by name.
const std::vector<std::string>& bodyColumns();
const std::vector<std::string>& footTotals();

} // namespace modA330
