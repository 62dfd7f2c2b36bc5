#pragma once

// Tolerances, judgements and arithmetic of sheet code A040: the centre
// height limits by pavement class, the cross-slope limits by slope class,
// road class and layer, the chart rows, the measured cross slope and the
// rounded differences.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

#include <string>

namespace chart {
class Chart;
}

namespace modA040Check {

// center[1..2] ("標準舗装", "簡易舗装"), slope[1..6] ("カント5.5" ...
// "横以外5.6"), both limits each; 0, or the first failing lookup's status.
long gfGetKijyunA040(KijuntiRecord (&center)[3], KijuntiRecord (&slope)[7], const SheetKey& key);

KijuntiRecord gfGetSlopeKijunA040(const KijuntiRecord (&slope)[7], const std::string& slopeClass,
                                  const std::string& roadClass, long layer);
KijuntiRecord gfGetCenterKijunA040(const KijuntiRecord (&center)[3],
                                   const std::string& pavementClass);

bool gfCheckKikakuA040(double value, const KijuntiRecord& record);
bool gfCheckSlopeA040(const KijuntiRecord (&slope)[7], double value, const std::string& slopeClass,
                      const std::string& roadClass, long layer);
// The centre difference in m, judged in cm.
bool gfCheckCenterA040(const KijuntiRecord (&center)[3], double value,
                       const std::string& pavementClass);

long gfSetChartRowA040(chart::Chart& ch, const KijuntiRecord& record, double value, long row);
long gfSetChartSlopeA040(chart::Chart& ch, const KijuntiRecord (&slope)[7], double value,
                         const std::string& slopeClass, const std::string& roadClass, long layer,
                         long row);
long gfSetChartCenterA040(chart::Chart& ch, const KijuntiRecord (&center)[3], double value,
                          const std::string& pavementClass, long row);

// (edge − centre) / width × 100, rounded half away from zero to 3 decimals.
double gfCalcSlopeA040(double centre, double width, double edge);
// |measured| − |design| rounded to 3 decimals, halves away from zero: the
// difference of slopes, whose sign does not count.
double gfRoundDiffA040(double measured, double design);
// measured − design rounded the same way: the difference of heights, which
// keeps its sign below the datum.
double gfRoundHeightDiffA040(double measured, double design);

} // namespace modA040Check
