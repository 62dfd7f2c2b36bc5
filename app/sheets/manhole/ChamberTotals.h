#pragma once

// The page totals of the PVC chamber calculation sheet (A330), computed from
// the 15 rows of its grid: chambers and covers per size class, fitting sums
// and the riser lengths with the chambers counted by riser length class.
// A total is a number, or Null where the sheet leaves it empty.

#include "sheets/manhole/GridCells.h"
#include "vb/Variant.h"

#include <array>

namespace manhole {

inline constexpr long ChamberRows = 15;

// The riser length class of x m: 1 (up to 1.0), 2, 3, 4 (over 2.0); 0 for a
// negative length.
int riserClass(double x);

struct SizeTotals
{
    // Per size class 1..3 (index 0..2): 合計, 鉄蓋計, 内蓋計.
    std::array<vb::Variant, 3> count, iron, inner;
};
// Size class of each row from the list item of `sizeCol`; covers are added
// as whole numbers, rounded halves to even after every addition.
SizeTotals sizeTotals(const GridCells& grid, long sizeCol, long ironCol, long innerCol);

struct RiserTotals
{
    vb::Variant straight;  // 直管計: Null when the sum is 0
    vb::Variant riser;     // 立上管計: 0 when the sum is 0
    vb::Variant riserCalc; // 立上管計算計: the sum in 4.0 m pipes
    std::array<vb::Variant, 4> ranges;
    vb::Variant chambers; // 桝設置工計
};
RiserTotals riserTotals(const GridCells& grid, long col);

// A fitting column's sum, Null when 0.
vb::Variant fittingTotal(const GridCells& grid, long col);

} // namespace manhole
