/*
 * Computes page totals from a grid read through GridCells: values sorted into classes, list items
 * counted, quantities gathered by kind, and columns summed. The functions keep no state between
 * calls. Cells that are blank or hold no usable number are passed over, and totalText turns a
 * finished sum into the text to store.
 */
#include "sheets/manhole/ManholeTotals.h"

#include "vb/Conversions.h"
#include "vb/Format.h"
#include "vb/Variant.h"

#include <algorithm>
#include <cmath>

namespace manhole {

// The loop compares x with k + 1, so 2.5 fails against 2, passes against 3 and gives class 2. A
// depth of exactly 6.0 is still class 5.
int depthClass(double x)
{
    if (x < 1.01)
        return 0;
    for (int k = 1; k <= 5; ++k)
        if (x <= k + 1)
            return k;
    return 6;
}

DepthTotals depthClasses(const GridCells& grid, long col)
{
    DepthTotals t;
    for (long r = 1; r <= ManholeRows; ++r) {
        const vb::Variant text(grid.text(col, r).toStdString());
        if (!vb::IsNumeric(text) || grid.text(col, r).trimmed().isEmpty())
            continue;
        const double x = vb::CDbl(text);
        // Depths too shallow for a class are listed here too: 0.5 comes back as 0.50 without being
        // counted.
        t.rewritten.emplace_back(r, QString::fromStdString(vb::Format(vb::Variant(x), "###0.00")));
        if (const int k = depthClass(x)) {
            ++t.classes[k - 1];
            ++t.classed;
        }
    }
    return t;
}

std::array<long, 3> countItems(const GridCells& grid, long col, long rows)
{
    std::array<long, 3> counts{};
    for (long r = 1; r <= rows; ++r) {
        const int i = grid.selectedIndex(col, r);
        if (i >= 0 && i < 3)
            ++counts[i];
    }
    return counts;
}

KindTotals collectKinds(const GridCells& grid, long kindCol, long qtyCol)
{
    KindTotals t;
    // Typed kinds are numbered after the list: with 4 list items, picked kinds have orders 1 to 4
    // and the first typed kind gets 5.
    long nextOrder = grid.listCount(kindCol) + 1;
    std::size_t used = 1;
    for (long r = 1; r <= ManholeRows; ++r) {
        const QString kind = grid.text(kindCol, r);
        const auto q = grid.number(qtyCol, r);
        if (kind.isEmpty() || !q)
            continue;
        bool placed = false;
        // The search covers the filled slots plus one empty slot, until all six are filled. A new
        // kind therefore matches nothing before it reaches the empty slot and takes it.
        for (std::size_t s = 0; s < used && !placed; ++s) {
            KindSlot& slot = t.entries[s];
            if (slot.kind.isEmpty()) {
                const int selected = grid.selectedIndex(kindCol, r) + 1;
                slot = {kind, *q, selected > 0 ? selected : nextOrder++};
                if (used <= 5)
                    ++used;
                placed = true;
            } else if (slot.kind == kind) {
                slot.quantity += *q;
                placed = true;
            }
        }
        if (!placed && !t.leftOutRow)
            t.leftOutRow = r;
    }
    // Slots in order of their order numbers; empty slots stay at the end.
    for (std::size_t j = 0; j < 5 && t.entries[j].order >= 1; ++j)
        for (std::size_t k = j; k < 6 && t.entries[k].order > 0; ++k)
            if (t.entries[k].order < t.entries[j].order)
                std::swap(t.entries[j], t.entries[k]);
    return t;
}

double sumColumn(const GridCells& grid, long col, long rows)
{
    double sum = 0;
    for (long r = 1; r <= rows; ++r)
        if (const auto v = grid.number(col, r))
            sum += *v;
    return sum;
}

QString totalText(double v, int decimals)
{
    // With no decimals 0.5 rounds to 0 and gives an empty text. With decimals only an exact 0
    // does, so 0.004 with two decimals gives 0.00.
    const bool zero = decimals == 0 ? std::nearbyint(v) == 0 : v == 0;
    if (zero)
        return QString();
    const char* formats[3] = {"###0", "###0.0", "###0.00"};
    return QString::fromStdString(vb::Format(vb::Variant(v), formats[std::clamp(decimals, 0, 2)]));
}

} // namespace manhole
