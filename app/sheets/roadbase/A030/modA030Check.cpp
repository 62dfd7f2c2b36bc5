/*
 * Loads the thickness limits of one layer, judges a measured thickness against them and fills one
 * row of the thickness chart. gfGetKijyunA030 has to run first, since the judgement and the chart
 * row both use 下限 of the individual limit it loads.
 */
#include "sheets/roadbase/A030/modA030Check.h"

#include "chart/Chart.h"

#include <string>

namespace modA030Check {

namespace {
// The items of the layers, whose means add "3", "6" and "10".
const char* const LayerItems[4] = {nullptr, "置換舗装", "下層舗装", "上層舗装"};
} // namespace

const char* layerWord(long layer)
{
    static const char* const words[4] = {nullptr, "置　換", "下　層", "上　層"};
    return layer >= 1 && layer <= 3 ? words[layer] : nullptr;
}

long gfGetKijyunA030(KijuntiRecord& record, KijuntiRecord (&records)[4], const SheetKey& key,
                     long layer, long scale)
{
    if (layer < 1 || layer > 3)
        return 0;
    // Layer 2 looks up 下層舗装 and then 下層舗装3, 下層舗装6 and 下層舗装10. A missing individual limit ends the
    // search before the means, for layer 1 too.
    const std::string item = LayerItems[layer];
    if (const long status = Mod_Base::gfGetKijunti(record, key, item, 2, scale))
        return status;
    const char* const means[4] = {nullptr, "3", "6", "10"};
    long status = 0;
    for (int k = 1; k <= 3; ++k) {
        status = Mod_Base::gfGetKijunti(records[k], key, item + means[k], 2, scale);
        // The replacement course may lack a mean; any other failure stops.
        if (status == 1 && layer == 1)
            status = 0;
        if (status)
            return status;
    }
    return 0;
}

bool gfCheckKikakuA030(double design, double measured, const KijuntiRecord& record)
{
    // With design 15 and 下限 -1.5, a measured 13.5 leaves 0 and passes, while 13.4 leaves 0.1 and
    // fails. The 1e-7 absorbs floating-point noise at the limit itself; too great a thickness is
    // not judged.
    return !(design + record.下限 - measured > 1e-7);
}

long gfSetChartA030(chart::Chart& ch, const KijuntiRecord& record, double design,
                    double measured, long row)
{
    ch.setRow(row);
    const double cells[3] = {measured, design, design + record.下限};
    for (int c = 0; c < 3; ++c) {
        ch.setColumn(c + 1);
        ch.setData(cells[c]);
    }
    return 0;
}

} // namespace modA030Check
