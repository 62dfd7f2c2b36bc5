#pragma once

// Records of sheet code A360 (topsoil and cultivated-soil thickness
// control): the HEAD row with the sheet's sketch and 21 BODY rows a page.

#include "core/SheetKey.h"

#include <string>

namespace modA360 {

inline constexpr long BodyRows = 21;

// The new sheet keeps its own copy of master sketch `mamezuNo` (none for a
// number beginning with "Z"); a copy that fails leaves the sketch empty.
long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlA360Head(long sysId);
std::string gfGetSqlA360Body(long sysId, long pageNo);

} // namespace modA360
