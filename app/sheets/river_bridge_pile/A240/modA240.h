#pragma once

// Records of sheet code A240 (pile-head treatment): the HEAD row with the
// sheet's own pile-layout sketch and the growing pile rows of a page, whose
// last row is the entry form's blank entry row; their record operations and
// the texts the entry form and the report read them with.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace modA240 {

inline const char* const HeadTable = "T基礎杭頭_HEAD";
inline const char* const BodyTable = "T基礎杭頭_BODY";
inline const char* const SketchColumn = "豆図1";
// The grid's row limit, its blank entry row included.
inline constexpr long MaxRows = 4000;
// Printed rows a page.
inline constexpr int RowsPerPage = 20;

// 杭番号, the eighteen values (six quantities of design, measured,
// difference) and 備考: the grid's columns 1 to 20 and the printed fields.
const std::vector<std::string>& valueColumns();

// The new sheet gets its own copy of master sketch `mamezuNo` (none for a
// number beginning with "Z"); a copy that fails leaves the sketch empty.
long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string mfInsertHeadSql(long sysId, const std::string& mamezuNo);
std::string mfInsertBodySql(long sysId, long pageNo);

std::string gfGetSqlHead(const SheetKey& key);
// The page's pile rows in カウンタ order, the key columns last.
std::string gfGetSqlBody(const SheetKey& key);
// The same without the page's blank entry row (its highest カウンタ).
std::string gfGetSqlBodyReport(const SheetKey& key);

} // namespace modA240
