#pragma once

// Records of the underdrain sheet (code A100): the HEAD row of a sheet and
// the growing drain lines of a page, whose last row is the entry form's
// spare row; their record operations and the texts the entry form and the
// report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA100 {

inline const char* const HeadTable = "T暗渠排水_HEAD";
inline const char* const BodyTable = "T暗渠排水_BODY";

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

long mfInsertAnkyoHead(long sysId);
long mfInsertAnkyoBody(long sysId, long pageNo);
long mfDeleteAnkyoHead(long sysId);
long mfDeleteAnkyoBody(long sysId, long pageNo);

std::string gfGetSqlAnkyoHead(const SheetKey& key);
// Every row of the page, all columns in table order (the form's grid).
std::string gfGetSqlAnkyoBody(const SheetKey& key);
// The printed rows: the page's rows without the spare entry row. Only an
// empty last row is the spare one; a last row that holds anything prints.
std::string gfGetSqlAnkyoBodyNoLast(const SheetKey& key);

} // namespace modA100
