#pragma once

// The records of the posted system-diagram photos (table TK施工掲示):
// creation and deletion for the work-type registry. The photos themselves
// are stored and cleared through the stored-photo services.

namespace modB050 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

// The table and the column of photo n (1 or 2).
inline constexpr const char* kTable = "TK施工掲示";
inline const char* photoColumn(int n)
{
    return n == 1 ? "写真1" : "写真2";
}

} // namespace modB050
