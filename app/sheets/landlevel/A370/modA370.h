#pragma once

// Records of sheet code A370 (topsoil and cultivated-soil thickness
// inspection list): the HEAD row with the sheet's sketch and 21 BODY rows a
// page, each with its own plot block.

#include "core/SheetKey.h"

#include <string>

namespace modA370 {

inline constexpr long BodyRows = 21;

// The new sheet keeps its own copy of master sketch `mamezuNo` (none for a
// number beginning with "Z"); a copy that fails leaves the sketch empty.
long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlA370Head(long sysId);
std::string gfGetSqlA370Body(long sysId, long pageNo);

} // namespace modA370
