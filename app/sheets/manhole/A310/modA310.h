#pragma once

// Records of sheet code A310 (manhole quantity calculation): the HEAD row
// with the measurer and the title, 17 manhole rows and the row of page
// totals per page; their record operations and the SELECT texts the entry
// form and the report read them with.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace modA310 {

inline constexpr long BodyRows = 17;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// The 36 BODY columns in the order of the entry grid's columns 1-36.
std::string gfGetSqlBody(const SheetKey& key);
// The key and the 61 totals.
std::string gfGetSqlFoot(const SheetKey& key);

// BODY columns 4-36 (grid columns 4-36) and the 61 FOOT totals by name.
const std::vector<std::string>& bodyColumns();
const std::vector<std::string>& footTotals();

} // namespace modA310
