/*
 * Walks the grid's 15 rows and turns what it reads into the totals of one page. The functions
 * share no state and may be called in any order. Sums are gathered in plain numbers and become
 * Variants at the end, where an empty total turns into Null.
 */
#include "sheets/manhole/ChamberTotals.h"

#include "sheets/manhole/ManholeTotals.h"

#include <cmath>

namespace manhole {

namespace {

vb::Variant countOrNull(long n)
{
    return n ? vb::Variant(n) : vb::Variant::null();
}

} // namespace

// An upper bound belongs to the lower class: 1.5 gives 2 and 1.51 gives 3. A length of 0 gives 1,
// so a row holding 0 counts as a chamber.
int riserClass(double x)
{
    if (x < 0)
        return 0;
    if (x <= 1.0)
        return 1;
    if (x <= 1.5)
        return 2;
    if (x <= 2.0)
        return 3;
    return 4;
}

SizeTotals sizeTotals(const GridCells& grid, long sizeCol, long ironCol, long innerCol)
{
    long count[3] = {}, iron[3] = {}, inner[3] = {};
    for (long r = 1; r <= ChamberRows; ++r) {
        const int k = grid.selectedIndex(sizeCol, r);
        if (k < 0 || k > 2)
            continue;
        ++count[k];
        // Rounding inside the loop makes the order of rows matter: two rows of 0.5 give 0 and then
        // 0 again, so the total ends as Null.
        if (const auto v = grid.number(ironCol, r))
            iron[k] = long(std::nearbyint(iron[k] + *v));
        if (const auto w = grid.number(innerCol, r))
            inner[k] = long(std::nearbyint(inner[k] + *w));
    }
    SizeTotals t;
    for (int k = 0; k < 3; ++k) {
        t.count[k] = countOrNull(count[k]);
        t.iron[k] = count[k] && iron[k] > 0 ? vb::Variant(iron[k]) : vb::Variant::null();
        t.inner[k] = count[k] && inner[k] > 0 ? vb::Variant(inner[k]) : vb::Variant::null();
    }
    return t;
}

RiserTotals riserTotals(const GridCells& grid, long col)
{
    double sum = 0;
    long chambers = 0, ranges[4] = {};
    for (long r = 1; r <= ChamberRows; ++r) {
        const auto x = grid.number(col, r);
        if (!x)
            continue;
        sum += *x;
        // A negative length has already lowered the sum by now, but it adds to no class and no
        // chamber.
        if (const int k = riserClass(*x)) {
            ++ranges[k - 1];
            ++chambers;
        }
    }
    RiserTotals t;
    t.straight = sum != 0 ? vb::Variant(sum) : vb::Variant::null();
    t.riser = vb::Variant(sum);
    t.riserCalc = vb::Variant(sum / 4.0);
    for (int k = 0; k < 4; ++k)
        t.ranges[k] = countOrNull(ranges[k]);
    t.chambers = countOrNull(chambers);
    return t;
}

vb::Variant fittingTotal(const GridCells& grid, long col)
{
    const double s = sumColumn(grid, col, ChamberRows);
    return s != 0 ? vb::Variant(s) : vb::Variant::null();
}

} // namespace manhole
