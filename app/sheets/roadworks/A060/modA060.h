#pragma once

// Records of sheet code A060 (lengths and widths): the HEAD row and the
// growing station rows of a page, whose last row is the entry form's empty
// entry line; their record operations, the texts the entry form and the
// report read them with, the change of the difference unit, and the print
// work tables the report reads.

#include "core/SheetKey.h"

#include <string>

namespace modA060 {

inline const char* const BodyTable = "T延長_幅員_BODY";
// Printed lines: two halves of 28 lines a page.
inline constexpr int Halves = 2;
inline constexpr int LinesPerHalf = 28;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfSqlA060Head(const SheetKey& key);
// The two difference units of the unit master.
std::string gfSqlA060Unit();
// Columns in table order: the entry form's grid columns.
std::string gfSqlA060Body(const SheetKey& key);
// Every difference of the sheet (all pages) from its stored values × factor,
// rounded to `decimals`.
std::string gfSqlA060Rescale(const SheetKey& key, long factor, int decimals);

// A difference in `unit` ("㎜" or "㎝") is kept to the millimetre: the
// factor from metres and the decimals of the unit.
long gfDiffFactorA060(const std::string& unit);
int gfDiffDecimalsA060(const std::string& unit);
// Measured − design (metres) in `unit`, rounded to its decimals, so that
// (4.95 − 5) × 100 is −5, not −4.99999999999998.
double gfDifferenceA060(double design, double measured, const std::string& unit);

// The difference unit of the sheet ("㎜" or "㎝") and the differences
// rescaled to it (1000 for ㎜, 100 otherwise), in one transaction: 0, or the
// error number with neither changed.
long gfChangeUnitA060(const SheetKey& key, const std::string& unit);

// Lays the page's printed rows (all but the entry line) out into
// T延長_幅員RW (numbered, closed by the " 合 計" row) and T延長_幅員W (the
// printed lines), in one transaction; 0, or the status of the first failing
// step with both tables as they were.
long gfMakeA060PrintTables(const SheetKey& key);
// The report's source: every printed line in order.
std::string gfSqlA060PrintLines();

// A 追加距離 as it is printed: trimmed of blanks, a trailing NUL removed.
std::string printedDistance(const std::string& stored);

} // namespace modA060
