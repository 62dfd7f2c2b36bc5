/*
 * Checks the arithmetic that places values on a chart and the settings applied to the chart
 * control. A value is first turned into a page position, where larger values lie higher and so get
 * smaller numbers, and a line between two positions is then cut to a horizontal band. Both steps
 * round halves to the even number and are tested with tables of plain numbers. The settings are
 * tested on a real chart object, whose properties are read back after the calls.
 */
#include "GridTestSupport.h"

#include "core/Mod_Chart.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Mod_Chart;

namespace {

TEST(ValueToChartPos, RoundsHalvesToEven)
{
    struct Row
    {
        double value;
        long scale, base;
        double minimum;
        long pos;
    } rows[] = {
        {12.5, 100, 5000, 10, 4750},
        {10.5, 1, 0, 10, 0},  // -0.5 rounds to the even 0
        {11.5, 1, 0, 10, -2}, // -1.5 rounds to -2
        {9, 10, 100, 10, 110}, // below the minimum lies lower on the page
        // Far off the scale: held at the Long range, off every band.
        {1e12, 1, 0, 0, INT32_MIN},
        {-1e12, 1, 0, 0, INT32_MAX},
        {0, 1, 0, 99999999999.0, INT32_MAX},
        {2147483647.4, 1, 0, 0, -2147483647},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gfValueToChartPos(r.value, r.scale, r.base, r.minimum), r.pos) << r.value;
    // NaN has no position and cannot be held at either end of the range, so it raises an error.
    EXPECT_THROW(gfValueToChartPos(std::nan(""), 1, 0, 0), vb::Error);
}

TEST(ClipChartLine, EveryCaseOfTheBand)
{
    const ChartSegment hidden{};
    struct Row
    {
        const char* name;
        // The inputs give both heights before both x values, while the result pairs them as X1,
        // Y1, X2, Y2. Both edges belong to the band.
        long y1, y2, x1, x2, low, high;
        ChartSegment result;
    } rows[] = {
        {"inside to above", 100, 300, 0, 200, 150, 250, {50, 150, 150, 250, true}},
        {"band out of reach", 100, 300, 0, 200, 400, 500, hidden},
        {"both below", 10, 20, 0, 100, 50, 90, hidden},
        {"both above", 95, 120, 0, 100, 50, 90, hidden},
        {"inside to below", 60, 0, 0, 60, 30, 90, {0, 60, 30, 30, true}},
        {"below to inside", 0, 60, 0, 60, 30, 90, {30, 30, 60, 60, true}},
        {"above to inside", 120, 60, 0, 60, 30, 90, {30, 90, 60, 60, true}},
        {"below to above", 0, 120, 0, 120, 30, 90, {30, 30, 90, 90, true}},
        {"above to below", 120, 0, 0, 120, 30, 90, {30, 90, 90, 30, true}},
        {"inside unchanged", 40, 50, 5, 7, 30, 90, {5, 40, 7, 50, true}},
        {"horizontal on the low edge", 30, 30, 0, 100, 30, 90, {0, 30, 100, 30, true}},
        // The crossing is measured from the first end, halves to even: 2.5 -> 2.
        {"half rounds to even", 0, 4, 0, 5, 2, 10, {2, 2, 5, 4, true}},
        {"low above high shows nothing", 40, 50, 0, 10, 90, 30, hidden},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ChartSegment s = gfClipChartLine(r.y1, r.y2, r.x1, r.x2, r.low, r.high);
        EXPECT_EQ(s, r.result) << s.X1 << "," << s.Y1 << " " << s.X2 << "," << s.Y2 << " "
                               << s.Visible;
    }
}

TEST(ChartSettings, RowsMarkersTicksAndPlotArea)
{
    chart::Chart ch;
    ch.resize(200, 100);
    ch.setColumnCount(4);
    gsSetChartRowCount(ch, 20);
    ch.setRow(3);
    ch.setColumn(1);
    ch.setData(2.5);
    // Setting the same count again looks redundant, but it must still wipe the 2.5 stored in row
    // 3.
    gsSetChartRowCount(ch, 20);
    EXPECT_EQ(ch.RowCount(), 20);
    EXPECT_FALSE(ch.value(3, 1)); // no old value remains

    gsSetChartMarker(ch, 1);
    EXPECT_FALSE(ch.series(1).SeriesMarkerAuto);
    EXPECT_EQ(ch.series(1).marker.Size, 30);
    EXPECT_EQ(ch.series(1).marker.Style, chart::MarkerStyleFilledCircle);
    EXPECT_TRUE(ch.series(1).marker.Visible);

    gsSetChartAxisTick(ch);
    EXPECT_EQ(ch.plot().axis(chart::AxisIdY).tick.Style, 2);
    EXPECT_EQ(ch.plot().axis(chart::AxisIdY).tick.Length, 60);

    gsSetChartPlotArea(ch);
    EXPECT_FALSE(ch.plot().AutoLayout);
    // The rectangle is in twips at 15 to the pixel: 200 x 100 pixels become 3000 x 1500.
    EXPECT_EQ(ch.plot().LocationRect, QRectF(0, 0, 3000, 1500));
}

} // namespace
