#include "core/Mod_Chart.h"

#include "vb/Error.h"

#include <climits>
#include <cmath>

namespace Mod_Chart {

namespace {

// A Long from a double as VB converts it: halves to the even neighbour,
// overflow beyond the Long range.
long toLong(double v)
{
    const double r = std::nearbyint(v); // the default rounding mode is to nearest-even
    if (!std::isfinite(r) || r < double(INT32_MIN) || r > double(INT32_MAX))
        throw vb::Error(vb::ErrOverflow, "Mod_Chart", "overflow");
    return long(r);
}

// Horizontal coordinate where the segment crosses y = c, measured from the first end.
long crossing(long y1, long y2, long x1, long x2, long c)
{
    const double r = double(c - y1) / double(y2 - y1) * double(x2 - x1);
    return x1 + toLong(r);
}

} // namespace

void gsSetChartRowCount(chart::Chart& ch, long rowCount)
{
    ch.setRowCount(0);
    ch.setRowCount(rowCount);
}

void gsSetChartPlotArea(chart::Chart& ch)
{
    ch.plot().AutoLayout = false;
    ch.plot().LocationRect = QRectF(0, 0, ch.widthTwips(), ch.heightTwips());
    ch.update();
}

void gsSetChartAxisTick(chart::Chart& ch)
{
    chart::Tick& t = ch.plot().axis(chart::AxisIdY).tick;
    t.Style = 2;
    t.Length = 60;
    ch.update();
}

void gsSetChartMarker(chart::Chart& ch, long series)
{
    chart::Series& s = ch.series(series);
    s.SeriesMarkerAuto = false;
    s.marker.Size = 30;
    s.marker.Style = chart::MarkerStyleFilledCircle;
    s.marker.Visible = true;
    ch.update();
}

long gfValueToChartPos(double value, long scale, long base, double minimum)
{
    // A value far off its scale (a limit typed as 99999999999) lies beyond
    // every band and is clipped away; held at the Long range it no longer
    // stops the whole report with an overflow.
    const double pos = double(base) - (value - minimum) * double(scale);
    if (pos < double(INT32_MIN) || pos > double(INT32_MAX))
        return pos < 0 ? INT32_MIN : INT32_MAX;
    return toLong(pos);
}

ChartSegment gfClipChartLine(long y1, long y2, long x1, long x2, long low, long high)
{
    enum Where { Below, Inside, Above };
    auto where = [&](long y) { return y < low ? Below : (y > high ? Above : Inside); };
    const Where a = where(y1), b = where(y2);
    ChartSegment s;
    if ((a == Below && b == Below) || (a == Above && b == Above) || low > high)
        return s;
    s.Visible = true;
    s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2;
    if (a == Below)
        s.X1 = crossing(y1, y2, x1, x2, low), s.Y1 = low;
    else if (a == Above)
        s.X1 = crossing(y1, y2, x1, x2, high), s.Y1 = high;
    if (b == Below)
        s.X2 = crossing(y1, y2, x1, x2, low), s.Y2 = low;
    else if (b == Above)
        s.X2 = crossing(y1, y2, x1, x2, high), s.Y2 = high;
    return s;
}

} // namespace Mod_Chart
