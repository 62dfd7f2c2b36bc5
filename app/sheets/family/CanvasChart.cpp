/*
 * Sets the canvas's pen and strokes chart marks with it; the pen stays on the canvas between
 * calls. Markers therefore use whatever pen was set last, while grid and limit lines set their own
 * and leave it behind. Curve segments are clipped in band coordinates, and the page offset is
 * added only as they are drawn.
 */
#include "sheets/family/CanvasChart.h"

#include "report/PageCanvas.h"

#include <algorithm>
#include <cmath>

namespace family {

long roundTwips(double v)
{
    return long(std::nearbyint(v)); // the default rounding mode is to nearest-even
}

void setChartPen(report::PageCanvas& canvas, int style, int width, const QColor& color)
{
    canvas.ForeColor = color;
    canvas.PenStyle = style >= 1 && style <= 5 ? style : 1;
    canvas.PenWidth = std::clamp(width, 0, 5);
}

QRect dotBox(double x, double y)
{
    // With x = 100 the corner is 92.5, rounded to 92; with x = 101 it is 93.5, rounded to 94.
    return QRect(int(roundTwips(x - 7.5)), int(roundTwips(y - 7.5)), 15, 15);
}

void drawDot(report::PageCanvas& canvas, double x, double y)
{
    const QRect box = dotBox(x, y);
    canvas.DrawEllipse(box.x(), box.y(), box.width(), box.height());
}

Mod_Chart::ChartSegment drawClippedLine(report::PageCanvas& canvas, const ChartBand& band,
                                        long x1, long y1, long x2, long y2, int style, int width)
{
    const auto s = Mod_Chart::gfClipChartLine(y1, y2, x1, x2, band.top, band.bottom);
    if (s.Visible) {
        // The canvas's present colour is handed back in; without it the default argument would
        // turn the curve black.
        setChartPen(canvas, style, width, canvas.ForeColor);
        canvas.DrawLine(s.X1, s.Y1 + band.yOffset, s.X2, s.Y2 + band.yOffset);
    }
    return s;
}

void drawHorizontalLines(report::PageCanvas& canvas, long count, long x1, long x2, long base,
                         long step, long top)
{
    setChartPen(canvas, 1, 0);
    for (long i = 1; i <= count; ++i) {
        // With base 3000, step 500 and top 200 the first line falls at 2700 and the second at
        // 2200; base itself gets none.
        const long y = base + top - i * step;
        canvas.DrawLine(x1, y, x2, y);
    }
}

void drawVerticalLines(report::PageCanvas& canvas, long count, long y1, long y2, long start,
                       long step, long top)
{
    setChartPen(canvas, 1, 0);
    for (long i = 1; i <= count; ++i) {
        const long x = start + i * step;
        canvas.DrawLine(x, y1 + top, x, y2 + top);
    }
}

bool drawLimitLine(report::PageCanvas& canvas, double value, long x1, long x2, double maximum,
                   double minimum, long bottom, long scale, double factor, long top, int style,
                   const QColor& color)
{
    // The value and the scale's ends are compared unscaled; factor enters only in the position
    // below.
    if (scale == 0 || !(value > minimum && value < maximum))
        return false;
    const long y = Mod_Chart::gfValueToChartPos(value * factor, scale, bottom, minimum * factor);
    setChartPen(canvas, style, 1, color);
    canvas.DrawLine(x1, y + top, x2, y + top);
    return true;
}

} // namespace family
