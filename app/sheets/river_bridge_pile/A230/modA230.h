#pragma once

// Records of sheet code A230 (foundation pile driving): the HEAD row with
// the sheet's own pile-layout sketch and the growing pile rows of a page,
// whose last row is the entry form's blank entry line; their record
// operations, the texts the entry form and the report read them with, the
// rewrite of the allowed eccentricity, and the print work tables.

#include "core/SheetKey.h"

#include <string>

namespace modA230 {

inline const char* const HeadTable = "T基礎杭打工_HEAD";
inline const char* const BodyTable = "T基礎杭打工_BODY";
inline const char* const SketchColumn = "豆図1";
// Printed lines: two halves of 20 piles a page.
inline constexpr int Halves = 2;
inline constexpr int LinesPerHalf = 20;
// The grid's row limit, its blank entry line included.
inline constexpr long MaxRows = 8000;

// The new sheet gets its own copy of master sketch `mamezuNo` (none for a
// number beginning with "Z"); a copy that fails fails the creation.
long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string mfInsertHeadSql(long sysId, const std::string& mamezuNo);
std::string mfInsertBodySql(long sysId, long pageNo);

std::string gfGetSqlHead(const SheetKey& key);
// The page's pile rows in カウンタ order: the entry form's grid columns.
std::string gfGetSqlBody(const SheetKey& key);

// The allowed eccentricity of the page's rows that have both differences:
// `allowed` when it is a number, else Null. 0, or the error number with
// nothing changed.
long gfUpdateHensinKikaku(const SheetKey& key, const std::string& allowed);

// Lays the page's piles (all but the entry line) out into T基礎杭打工RW
// (numbered without gaps) and T基礎杭打工W (the printed lines: piles 40p+k
// and 40p+20+k on line 20p+k), in one transaction; 0, or the status of the
// first failing step with both tables as they were.
long gfMakeReportWork(const SheetKey& key);
// The report's source: every printed line in order.
std::string gfGetSqlReport();

} // namespace modA230
