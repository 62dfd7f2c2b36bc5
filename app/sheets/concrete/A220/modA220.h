#pragma once

// Records of sheet code A220 (compressive strength by the Schmidt hammer):
// the HEAD row with its photo and the twenty reading rows of a page; the
// record operations, the SELECT texts, and the updates that store a reading,
// recompute the deviations of a page and mark its adopted readings.

#include "core/SheetKey.h"
#include "vb/Variant.h"

#include <string>

namespace modA220 {

inline constexpr const char* HeadTable = "Tシュミット_HEAD";
inline constexpr const char* BodyTable = "Tシュミット_BODY";
inline constexpr long Readings = 20;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlSchmidtHead(const SheetKey& key);
// 管理番号, ページ番号, カウンタ, 測定, 偏差, DUMMY (always empty), 結果 of
// the readings first..last.
std::string gfGetSqlSchmidtBody(const SheetKey& key, long first, long last);
std::string gfGetSqlPlanKyodoList(const SheetKey& key);
// A numeric cell stores its whole number (halves to even), anything else Null.
std::string gfGetSqlSokuteiUpdate(const SheetKey& key, const vb::Variant& cell, long counter);
// 偏差 = 測定 / mean − 1 on every row of the page (Null for a mean of 0);
// every adoption is taken back.
std::string gfGetSqlHensaUpdate(const SheetKey& key, double mean);
// Adopts the `count` readings closest to the mean whose deviation is below
// 20 % (ties by カウンタ).
std::string gfGetSqlSaiyoUpdate(const SheetKey& key, long count);

} // namespace modA220
