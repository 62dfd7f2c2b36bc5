#pragma once

// Records of sheet code A200 (area by Heron's formula): the HEAD row and the
// growing triangle rows of a page, whose last row is the entry form's empty
// entry row; their record operations, the texts the form and the report read
// them with, the triangle area, and the print work tables (four triangles a
// line, 15 lines a page).

#include "core/SheetKey.h"

#include <string>

namespace modA200 {

inline const char* const HeadTable = "T面積ヘロン_HEAD";
inline const char* const BodyTable = "T面積ヘロン_BODY";
inline constexpr int Blocks = 4;
inline constexpr int LinesPerPage = 15;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Columns 1 to 14 of the entry form's grid, in カウンタ order.
std::string gfGetSqlBody(const SheetKey& key);
std::string gfGetSqlHeronW();

// The area of the triangle of sides a, b and c by Heron's formula with
// 0.0003 added under the root, all decimals kept; -1 when a side is not
// positive, when two sides are not longer than the third, or when the
// computation overflows.
double gfCalcHeronArea(double a, double b, double c);

// Fills T面積ヘロンRW (the page's printable triangles: not hidden, not the
// entry row) and T面積ヘロンW (their printed lines; one empty page when
// there are none) in one transaction: 0, or the first failing status with
// both tables as they were.
long gfMakeHeronWorkTables(const SheetKey& key);

} // namespace modA200
