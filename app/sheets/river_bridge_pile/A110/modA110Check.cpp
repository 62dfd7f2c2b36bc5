/*
 * Holds the branch-dependent names, the limit lookup and the chart layout. setUpChart and
 * gfSetChartDiffA110 must agree on the columns: 1 and 2 are differences, 3 the upper limit, 4 the
 * zero line and 5 the lower limit.
 */
#include "sheets/river_bridge_pile/A110/modA110Check.h"

#include "chart/Chart.h"
#include "sheets/family/CentimetreRules.h"

namespace modA110Check {

// Any branch other than 1 gets the second set; index must be 0 to 3.
const char* kijunItem(long edaNo, int index)
{
    static const char* const river[4] = {"", "築堤", "護岸", "河床"};
    static const char* const erosion[4] = {"", "築堤２", "護岸２", "河床"};
    return edaNo == 1 ? river[index] : erosion[index];
}

const char* branchCaption(long edaNo)
{
    return edaNo == 1 ? "河川" : (edaNo == 2 ? "砂防" : "");
}

long gfGetKijyunA110(KijuntiRecord (&records)[4], const SheetKey& key)
{
    // Fills records 1 to 3, leaves 0 untouched and stops at the first nonzero status.
    for (int i = 1; i <= 3; ++i)
        if (const long status =
                Mod_Base::gfGetKijunti(records[i], key, kijunItem(key.様式枝番号, i), 0, -1))
            return status;
    return 0;
}

double gfRoundDiffA110(double a, double b)
{
    return family::gfRoundDiff(a, b);
}

long gfSetChartDiffA110(chart::Chart& ch, const KijuntiRecord& record, double value, long series,
                        long row)
{
    ch.setRow(row);
    ch.setColumn(series);
    // Metres become centimetres: 0.020 is plotted as 2.0. The limits below go in unscaled, so they
    // must already be in centimetres.
    ch.setData(value * 100.0);
    const double limits[3] = {record.上限, 0.0, record.下限};
    for (int c = 0; c < 3; ++c) {
        ch.setColumn(3 + c);
        ch.setData(limits[c]);
    }
    return 0;
}

long gfSetChartBedA110(chart::Chart& ch, const KijuntiRecord& record, double value, long row)
{
    return gfSetChartDiffA110(ch, record, value, 1, row);
}

void setUpChart(chart::Chart& ch)
{
    ch.setColumnCount(5);
    ch.setRowCount(20);
    ch.series(2).color = Qt::blue;
    ch.series(3).color = Qt::red;
    ch.series(3).penStyle = Qt::DashLine;
    ch.series(4).color = Qt::black;
    ch.series(5).color = Qt::red;
    ch.series(5).penStyle = Qt::DashLine;
}

} // namespace modA110Check
