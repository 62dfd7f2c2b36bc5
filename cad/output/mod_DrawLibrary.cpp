#include "output/mod_DrawLibrary.h"

#include "api/OutputDevice.h"

#include <algorithm>
#include <cmath>

namespace mod_DrawLibrary {

Pattern patternOf(int style)
{
    switch (style) {
    case 1: return {2, {2, 1}};
    case 2: return {2, {1, 1}};
    case 3: return {4, {1, 1, 2, 1}};
    case 4: return {6, {1, 1, 1, 1, 2, 1}};
    default: return {};
    }
}

namespace {

// Liang-Barsky: the part [t0, t1] of the segment inside the area.
bool clipParameters(double x1, double y1, double dx, double dy, const VisibleArea& a, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - a.xmin, a.xmax - x1, y1 - a.ymin, a.ymax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

} // namespace

void gsDrawStyleLine(cadapi::OutputDevice& target, double unit, double x1, double y1, double x2, double y2,
                     const VisibleArea* visible)
{
    double sx = x1, sy = y1, ex = x2, ey = y2;
    if (x1 >= x2) {
        sx = x2;
        sy = y2;
        ex = x1;
        ey = y1;
    }
    const long style = target.lineStyle();
    target.gsSetLineStyle(0);
    struct Restore
    {
        cadapi::OutputDevice& t;
        long s;
        ~Restore() { t.gsSetLineStyle(s); }
    } restore{target, style};

    if (style == 0) {
        target.gsLine(sx, sy, ex, ey);
        return;
    }
    const Pattern pattern = patternOf(int(style));
    if (pattern.count == 0)
        return;
    const double dx = ex - sx, dy = ey - sy;
    const double total = std::hypot(dx, dy);
    if (!(unit > 0) || !std::isfinite(unit) || total == 0) {
        target.gsLine(sx, sy, ex, ey);
        return;
    }
    double from = 0, to = total;
    if (visible) {
        double t0, t1;
        if (!clipParameters(sx, sy, dx, dy, *visible, t0, t1))
            return;
        from = t0 * total;
        to = t1 * total;
    }
    double period = 0;
    for (int i = 0; i < pattern.count; ++i)
        period += pattern.steps[i] * unit;
    // Whole periods before the visible part are skipped, so the pieces keep
    // the phase they have from the start of the line.
    double r = std::floor(from / period) * period;
    const double ux = dx / total, uy = dy / total;
    for (int i = 0; r < to; i = (i + 1) % pattern.count) {
        const double next = std::min(r + pattern.steps[i] * unit, total);
        if (i % 2 == 0 && next >= from)
            target.gsLine(sx + ux * r, sy + uy * r, sx + ux * next, sy + uy * next);
        if (next >= total)
            break;
        r = next;
    }
}

} // namespace mod_DrawLibrary
