#pragma once

// Records of sheet code A170 (quality-control summary of an asphalt paving
// job): the HEAD row (measurer and three mixture names) and, per page, the
// seven test sections; their four record operations and the SELECT texts
// the entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA170 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// The column orders are those the entry form's grids bind by position.
std::string gfGetSqlHosouHead(const SheetKey& key);
std::string gfGetSqlHosouBody1(const SheetKey& key);
std::string gfGetSqlHosouBody2(const SheetKey& key);
std::string gfGetSqlHosouBody3(const SheetKey& key);
std::string gfGetSqlHosouBody4(const SheetKey& key);
std::string gfGetSqlHosouBody5(const SheetKey& key);
std::string gfGetSqlHosouBody6(const SheetKey& key);
std::string gfGetSqlHosouBody7(const SheetKey& key);

// The SELECT text of section n (1-7).
std::string gfGetSqlHosouBody(int n, const SheetKey& key);
// The name of the `index`th column (from 1) of that SELECT text; "" past
// its end.
std::string gfBodyColumn(int n, long index);

} // namespace modA170
