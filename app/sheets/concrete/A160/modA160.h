#pragma once

// Records of sheet code A160 (concrete quality control): the HEAD row with
// the chosen reference values and the page's growing list of pours; the
// record operations and the SELECT texts of the form, the reference lists
// and the report.

#include "core/SheetKey.h"

#include <string>

namespace modA160 {

inline constexpr const char* HeadTable = "Tコンクリート_HEAD";
inline constexpr const char* BodyTable = "Tコンクリート_BODY";

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlConcreteHead(const SheetKey& key);
std::string gfGetSqlConcreteBody(const SheetKey& key);
// The reference values of the sheet's department and type whose item begins
// with `prefix` (a fixed word of the program), ascending upper limit, newest
// first among equal ones.
std::string gfGetSqlConcreteKijunti(const SheetKey& key, const std::string& prefix);

} // namespace modA160
