#pragma once

// Records of sheet code A210 (area by the average-width method with added
// triangles): the HEAD row, the growing station rows (BODY1) and triangle
// rows (BODY2) of a page, each ending in the entry form's empty entry row;
// their record operations, the texts the form and the report read them
// with, and the print work tables (three rows a line, 20 lines a page).

#include "core/SheetKey.h"

#include <string>

namespace modA210 {

inline const char* const HeadTable = "T面積平均法_HEAD";
inline const char* const Body1Table = "T面積平均法_BODY1";
inline const char* const Body2Table = "T面積平均法_BODY2";
inline constexpr int Blocks = 3;
inline constexpr int LinesPerPage = 20;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Grid 0's columns 1 to 11 and grid 1's columns 1 to 10, in カウンタ order.
std::string gfGetSqlBody1(const SheetKey& key);
std::string gfGetSqlBody2(const SheetKey& key);
std::string gfGetSqlHeikinW();

// Fills T面積平均法RW (every station row of the page, its entry row
// included, then the triangle rows but their entry row) and T面積平均法W
// (their printed lines) in one transaction: 0, or the first failing status
// with both tables as they were. Station texts are bound, never pasted into
// the statements.
long gfMakeHeikinWorkTables(const SheetKey& key);

} // namespace modA210
