#pragma once

// Records of sheet code A340 (survey of the materials used on a sewer job):
// the HEAD row and, per page, 11 pipe rows, 7 manhole rows, 13 chamber and
// other-material rows and one disposal row, created with the survey's preset
// texts; their four record operations and the SELECT texts the entry form
// and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA340 {

inline constexpr long Body1Rows = 11;
inline constexpr long Body2Rows = 7;
inline constexpr long Body3Rows = 13;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// The BODY column lists are the tables' columns in order: the columns of the
// entry form's bound grids.
std::string gfGetSqlA340Head(const SheetKey& key);
std::string gfGetSqlA340Body1(const SheetKey& key);
std::string gfGetSqlA340Body2(const SheetKey& key);
std::string gfGetSqlA340Body3(const SheetKey& key);
std::string gfGetSqlA340Body4(const SheetKey& key);

} // namespace modA340
