/*
 * Turns a station's class texts into an index into one of two limit tables, and uses the record
 * found there both to judge a value and to plot it. gfGetKijyunA040 must fill the tables first.
 * The check and chart functions then go through slopeIndex or centerIndex, so a value is drawn
 * against the same limits it is judged by. The rest is the arithmetic of slopes and rounded
 * differences.
 */
#include "sheets/roadbase/A040/modA040Check.h"

#include "chart/Chart.h"
#include "sheets/roadbase/A020/modA020Check.h"
#include "vb/Conversions.h"

#include <cmath>

namespace modA040Check {

namespace {

// Slot 0 stays null because both tables count from 1, as do the record arrays filled from them.
const char* const CenterItems[3] = {nullptr, "標準舗装", "簡易舗装"};
const char* const SlopeItems[7] = {nullptr,     "カント5.5", "カント5.6", "横下層5.5",
                                   "横下層5.6", "横以外5.5", "横以外5.6"};

// Any class text but "横断勾配" gives 1 and ignores the layer; a wide road adds one. "横断勾配" with
// "5.6m以上" on layer 2 gives 5 + 1 = 6, "横以外5.6".
int slopeIndex(const std::string& slopeClass, const std::string& roadClass, long layer)
{
    const int wide = roadClass == "5.6m以上" ? 1 : 0;
    if (slopeClass != "横断勾配")
        return 1 + wide;
    return (layer == 1 ? 3 : 5) + wide;
}

int centerIndex(const std::string& pavementClass)
{
    return pavementClass == "通常舗装" ? 1 : 2;
}

} // namespace

long gfGetKijyunA040(KijuntiRecord (&center)[3], KijuntiRecord (&slope)[7], const SheetKey& key)
{
    for (int i = 1; i <= 2; ++i)
        if (const long status = Mod_Base::gfGetKijunti(center[i], key, CenterItems[i], 0, -1))
            return status;
    for (int i = 1; i <= 6; ++i)
        if (const long status = Mod_Base::gfGetKijunti(slope[i], key, SlopeItems[i], 0, -1))
            return status;
    return 0;
}

KijuntiRecord gfGetSlopeKijunA040(const KijuntiRecord (&slope)[7], const std::string& slopeClass,
                                  const std::string& roadClass, long layer)
{
    return slope[slopeIndex(slopeClass, roadClass, layer)];
}

KijuntiRecord gfGetCenterKijunA040(const KijuntiRecord (&center)[3],
                                   const std::string& pavementClass)
{
    return center[centerIndex(pavementClass)];
}

bool gfCheckKikakuA040(double value, const KijuntiRecord& record)
{
    // Both limits are inclusive, and the slack of 1e-7 keeps a value equal to a limit from failing
    // on binary rounding.
    return value - record.上限 <= 1e-7 && record.下限 - value <= 1e-7;
}

bool gfCheckSlopeA040(const KijuntiRecord (&slope)[7], double value, const std::string& slopeClass,
                      const std::string& roadClass, long layer)
{
    return gfCheckKikakuA040(value, slope[slopeIndex(slopeClass, roadClass, layer)]);
}

bool gfCheckCenterA040(const KijuntiRecord (&center)[3], double value,
                       const std::string& pavementClass)
{
    return gfCheckKikakuA040(value * 100.0, center[centerIndex(pavementClass)]);
}

long gfSetChartRowA040(chart::Chart& ch, const KijuntiRecord& record, double value, long row)
{
    ch.setRow(row);
    // The column order is fixed by the chart's series: value, upper limit, design line at zero,
    // lower limit.
    const double cells[4] = {value, record.上限, 0.0, record.下限};
    for (int c = 0; c < 4; ++c) {
        ch.setColumn(c + 1);
        ch.setData(cells[c]);
    }
    return 0;
}

long gfSetChartSlopeA040(chart::Chart& ch, const KijuntiRecord (&slope)[7], double value,
                         const std::string& slopeClass, const std::string& roadClass, long layer,
                         long row)
{
    return gfSetChartRowA040(ch, slope[slopeIndex(slopeClass, roadClass, layer)], value, row);
}

long gfSetChartCenterA040(chart::Chart& ch, const KijuntiRecord (&center)[3], double value,
                          const std::string& pavementClass, long row)
{
    return gfSetChartRowA040(ch, center[centerIndex(pavementClass)], value * 100.0, row);
}

double gfCalcSlopeA040(double centre, double width, double edge)
{
    const double s = (edge - centre) / width * 100.0;
    // Fix cuts toward zero, so the half takes the sign of the difference: -1.2346 becomes -1234.6
    // - 0.5 = -1235.1, is cut to -1235 and returns -1.235.
    return edge - centre >= 0 ? vb::Fix(s * 1000.0 + 0.5) / 1000.0
                              : vb::Fix(s * 1000.0 - 0.5) / 1000.0;
}

double gfRoundDiffA040(double measured, double design)
{
    return modA020Check::gfRoundDiff(std::fabs(measured), std::fabs(design));
}

double gfRoundHeightDiffA040(double measured, double design)
{
    return modA020Check::gfRoundDiff(measured, design);
}

} // namespace modA040Check
