#pragma once

// One change of every marked database-reference figure at once: its kind,
// table, field and narrowing type, its key numbers, its text height, scale
// and arrangement, and its size. The file name is never changed.

#include <cstdint>
#include <string>

namespace cadapi {
class CadRoot;
}

namespace caddbref {

struct DbEditRequest
{
    std::int32_t intRefType = -1;  // -1: kind unchanged
    std::string strTable, strField; // "": unchanged
    std::string strWhere;           // "": narrowing type unchanged
    std::int32_t lngClm = 0, lngRow = 0;
    bool blnClmRowSwap = false;
    std::int32_t lngFontHeight = -1; // 0 or less: unchanged
    std::int32_t lngFontScale = -1;  // 0 or less: unchanged
    std::int32_t lngArrange = -1;    // below 0: unchanged
    std::int32_t lngFigScale = 0;    // 0: size unchanged
    std::int32_t lngFigWidth = 0, lngFigHeight = 0;
};

// Rewrites the marked figures; answers how many were rewritten.
long gfEditDataBaseRun(cadapi::CadRoot& root, const DbEditRequest& request);

} // namespace caddbref
