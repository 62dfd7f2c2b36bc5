#pragma once

// Records of sheet code A030 (base course under pavement): the HEAD row and,
// per page, 20 thickness rows, 4 material tests and 9 field densities; their
// four record operations and the SELECT texts the entry form and the report
// read them with.

#include "core/SheetKey.h"
#include "vb/Variant.h"

#include <string>

namespace modA030 {

inline constexpr long Body1Rows = 20;
inline constexpr long Body2Rows = 4;
inline constexpr long Body3Rows = 9;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// The field orders are the rows or columns of the entry form's grids.
std::string gfGetSqlA030Head(const SheetKey& key);
std::string gfGetSqlA030Body1(const SheetKey& key);
std::string gfGetSqlA030Body2(const SheetKey& key);
std::string gfGetSqlA030Body3(const SheetKey& key);

// The head values the entry form writes itself: design thickness (Null when
// empty), scale of the works (1 medium, 2 small) and proof rolling (0 done,
// 1 not done), in one transaction; 0 or the error number.
long gfUpdateHead(const SheetKey& key, const vb::Variant& design, long scale, long proofRolling);

} // namespace modA030
