#pragma once

// Records of sheet code A180 (quality control of one asphalt paving layer):
// the HEAD row with the limits typed on the form and, per page, the
// management positions, the daily tests and one row per station in the four
// station tables; the record operations, the single-table steps the entry
// form runs when the station range is set again, and the SELECT texts.

#include "core/SheetKey.h"

#include <string>

namespace modA180 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// Single-table steps inside the caller's transaction: 0 or the status of
// the first failing statement.
long gfInsertKanriIti(long sysId, long pageNo);
long gfInsertNitijo(long sysId, long pageNo);
// One row per station first..last (none when first > last), カウンタ from 1,
// 測点1 "No." and the station number.
long gfInsertOndoMigi(long sysId, long pageNo, long first, long last);
long gfInsertOndo(long sysId, long pageNo, long first, long last);
long gfInsertGenba(long sysId, long pageNo, long first, long last);
long gfInsertSikinarasi(long sysId, long pageNo, long first, long last);
long gfDeleteKanriIti(long sysId, long pageNo);
long mfDeleteNitijo(long sysId, long pageNo);
long gfDeleteOndoMigi(long sysId, long pageNo);
long gfDeleteOndo(long sysId, long pageNo);
long gfDeleteGenba(long sysId, long pageNo);
long gfDeleteSikinarasi(long sysId, long pageNo);

std::string gfGetSqlAsufarutoHead(const SheetKey& key);
std::string gfGetSqlKanriIti(const SheetKey& key);
std::string gfGetSqlNitijo(const SheetKey& key);
std::string gfGetSqlOndoMigi(const SheetKey& key);
std::string gfGetSqlOndo(const SheetKey& key);
std::string gfGetSqlGenba(const SheetKey& key);
std::string gfGetSqlSikinarasi(const SheetKey& key);
std::string gfGetSqlKanriItiCount(const SheetKey& key);
// Every station of the sheet (all pages) once, with its temperatures,
// spreading thicknesses and field tests, in station order.
std::string gfGetSqlSokuten(const SheetKey& key);

} // namespace modA180
