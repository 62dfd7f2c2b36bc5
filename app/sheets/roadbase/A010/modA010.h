#pragma once

// Records of sheet code A010 (the general list): the HEAD row and the 30
// BODY rows a page, their four record operations and the SELECT texts the
// entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA010 {

inline constexpr long BodyRows = 30;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// The job's name and site (through the sheet's report-tree row) and 内容;
// no row when the sheet has no HEAD row or no report-tree row.
std::string gfGetSqlA010Head(const SheetKey& key);
// The sheet's HEAD row (管理番号, 内容), which the entry form edits.
std::string gfGetSqlA010Naiyo(const SheetKey& key);
// The job's own row (CON_RECNO, 工事箇所), where the entry form stores the
// place typed on the sheet.
std::string gfGetSqlA010Place(const SheetKey& key);
// 工種, 種別, 単位, 設計, 管理, 差, 備考, 管理番号, カウンタ of the page.
std::string gfGetSqlA010Body(const SheetKey& key);

} // namespace modA010
