#pragma once

// Chart settings shared by the entry forms' charts, and the geometry the
// reports use to draw control charts with lines: value to page coordinate,
// and the clipping of a chart line to the band between two limit lines.

#include "chart/Chart.h"

namespace Mod_Chart {

// The kept part of a clipped segment; all zeros when none is visible.
struct ChartSegment
{
    long X1 = 0;
    long Y1 = 0;
    long X2 = 0;
    long Y2 = 0;
    bool Visible = false;
    friend bool operator==(const ChartSegment&, const ChartSegment&) = default;
};

void gsSetChartRowCount(chart::Chart& ch, long rowCount);
void gsSetChartPlotArea(chart::Chart& ch);
void gsSetChartAxisTick(chart::Chart& ch);
void gsSetChartMarker(chart::Chart& ch, long series);

long gfValueToChartPos(double value, long scale, long base, double minimum);
ChartSegment gfClipChartLine(long y1, long y2, long x1, long x2, long low, long high);

} // namespace Mod_Chart
