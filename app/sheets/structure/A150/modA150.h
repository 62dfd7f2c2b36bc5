#pragma once

// Records of sheet code A150 (various structures): the HEAD row with the
// sheet's own sketch, one item head per measured item (named, limited and
// unit-given by the sketch's tolerance items, or blank for a free sketch)
// and 12 rows per page holding design value, measured value and difference
// of every item. The record operations, the change of sketch, and the
// SELECT texts of the form and the two report layouts.

#include "core/Mod_Base.h"

#include <array>
#include <string>

namespace modA150 {

inline constexpr const char* HeadTable = "T各種構造物_HEAD";
inline constexpr const char* ItemTable = "T各種構造物_項目HEAD";
inline constexpr const char* BodyTable = "T各種構造物_BODY";
inline constexpr int MaxItems = 20;
inline constexpr int RowsPerPage = 12;

using KijuntiItems = std::array<KijuntiRecord, MaxItems>;

// A sketch number that names a free sketch: its items are the user's. The
// sheet, the sketch storage and the form all ask this one rule, so a sheet
// made with "z…" is free everywhere (no master copy, 20 blank items, the
// sketch buttons shown).
bool isFreeMamezu(const std::string& mamezuNo);

long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);
// Another sketch picked on a free sheet: its tolerance items (blank up to
// 20), an empty page, its drawing; the head keeps its number.
long gfChangeMamezuData(long sysId, long pageNo, long edaNo, const std::string& mamezuNo);

std::string gfSqlHeadA150(long sysId);
std::string gfSqlKomokuHeadA150(long sysId);
std::string gfSqlKomokuRangeA150(long sysId, long first, long last);
std::string gfSqlBodyA150(long sysId, long pageNo, long firstItem, long lastItem);
std::string gfSqlUsedRowsA150(long sysId, long pageNo, long itemCount);

// Writes one item head back; 0 or the statement's status.
long gfUpdateKomokuHeadA150(long sysId, const KijuntiRecord& record, bool hasLimits,
                            const std::string& unit, long counter);
// The whole number a query gives in `field` of its first row (Null and no
// row read 0); -1 when the query fails.
long readCount(const std::string& sql, const char* field);
// The highest カウンタ of a named item; 0 none; -1 when the query fails.
long gfGetKomokuCountA150(long sysId);
// The tolerance items of the sketch for the sheet's department.
long gfGetKijyunA150(KijuntiItems& records, long sysId, long pageNo, long edaNo,
                     const std::string& mamezuNo);

} // namespace modA150
