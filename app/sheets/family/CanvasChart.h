#pragma once

// Charts drawn straight onto a report page's canvas (control charts whose
// curves run on from page to page): the pen settings, the point marker,
// curves that keep their last point, segments clipped to the chart's band,
// grid lines and limit lines. X is in page twips; Y is in the band's own
// twips and the band's page offset is added when drawing.

#include "core/Mod_Chart.h"

#include <QColor>
#include <QRect>

namespace report {
class PageCanvas;
}

namespace family {

// A fractional position as whole twips: halves to the even neighbour, as
// every chart position of the program is rounded.
long roundTwips(double v);

// The pen of the next operations: style 1 solid, 2 dash, 3 dot, 4 dash-dot,
// 5 dash-dot-dot (anything else is solid); width 0 (the thinnest) to 5.
void setChartPen(report::PageCanvas& canvas, int style, int width, const QColor& color = Qt::black);

// The vertical extent of a chart: its top and bottom line in band twips and
// the page Y of the band's top.
struct ChartBand
{
    long top = 0;
    long bottom = 0;
    long yOffset = 0;

    bool contains(long y) const { return y >= top && y <= bottom; }
};

// The box of a point marker: 15 twips square, its corner at (x − 7.5,
// y − 7.5) rounded half to even.
QRect dotBox(double x, double y);
// The marker of a point (page X, page Y) with the current pen.
void drawDot(report::PageCanvas& canvas, double x, double y);

// One curve that runs on over the pages of a report: its last stored point
// (page X, band Y) and the points handled on the current page.
struct ChartSeries
{
    long lastX = 0;
    long lastY = 0;
    bool hasPoint = false; // a point has been stored since the report began
    long pagePoints = 0;

    void store(long x, long y)
    {
        lastX = x;
        lastY = y;
        hasPoint = true;
    }
    void newPage() { pagePoints = 0; }
};

// The segment (x1, y1)–(x2, y2) clipped to the band, drawn with the pen
// when any of it shows; the clipped segment is returned either way.
Mod_Chart::ChartSegment drawClippedLine(report::PageCanvas& canvas, const ChartBand& band,
                                        long x1, long y1, long x2, long y2, int style,
                                        int width);

// `count` lines across from x1 to x2 at y = base − i × step (i = 1..count),
// black, solid, thinnest; `top` is the band's page offset.
void drawHorizontalLines(report::PageCanvas& canvas, long count, long x1, long x2, long base,
                         long step, long top);
// `count` lines down from y1 to y2 at x = start + i × step (i = 1..count).
void drawVerticalLines(report::PageCanvas& canvas, long count, long y1, long y2, long start,
                       long step, long top);

// A limit line across the chart at `value` (scaled by `factor`) when it
// lies strictly inside the scale (minimum, maximum): nothing on or beyond
// the scale's ends, and nothing for a chart without a scale. True when drawn.
bool drawLimitLine(report::PageCanvas& canvas, double value, long x1, long x2, double maximum,
                   double minimum, long bottom, long scale, double factor, long top, int style,
                   const QColor& color);

} // namespace family
