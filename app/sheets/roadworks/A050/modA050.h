#pragma once

// Records of sheet code A050 (road works and gravel surfacing): the HEAD
// row and, per page, 3 length rows (design, measured, difference), 5 road
// rows, 5 gravel rows and 6 joint rows; their four record operations, the
// SELECT texts the entry form and the report read them with, and the write
// of the page's two length totals.

#include "core/SheetKey.h"

#include <optional>
#include <string>

namespace modA050 {

inline constexpr long EnchoRows = 3;
inline constexpr long DouRows = 5;
inline constexpr long ShikiRows = 5;
inline constexpr long MokutiRows = 6;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// The column lists are the tables' columns in order: the entry form's grids.
std::string gfGetSqlA050Head(const SheetKey& key);
std::string gfGetSqlA050Encho(const SheetKey& key);
std::string gfGetSqlA050Dou(const SheetKey& key);
std::string gfGetSqlA050Shiki(const SheetKey& key);
// The road rows with the gravel rows of equal カウンタ, read by "DO." and
// "SI." names.
std::string gfGetSqlA050DouShiki(const SheetKey& key);
std::string gfGetSqlA050Mokuti(const SheetKey& key);

// The design total (row 1) and the measured total (row 2) of 延長 of the
// page, Null where there is none, in one transaction; 0 or the error number
// with neither written.
long gsUpdateEntyo(const SheetKey& key, std::optional<double> design,
                   std::optional<double> measured);

} // namespace modA050
