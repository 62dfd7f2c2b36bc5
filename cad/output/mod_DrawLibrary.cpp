/*
 * Turns a line style into solid strokes by walking a dash pattern along each segment and handing
 * every dash to a sink. The device versions first save the device's style and make it solid, then
 * work from the saved value. Single lines start the pattern at a fixed end; paths pass the phase
 * from segment to segment. All dashes come from styledSegment, which needs a positive, finite
 * unit, so its callers sort out other units first.
 */
#include "output/mod_DrawLibrary.h"

#include "api/OutputDevice.h"
#include "geometry/SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mod_DrawLibrary {

// Steps alternate dash and gap, and each count is even, so going round the pattern lands on a dash
// again. Solid and unknown styles both give an empty pattern; callers must test for 0 first to
// tell them apart.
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

// t0 and t1 are fractions of (dx, dy), not lengths. They are meaningful only when the answer is
// true.
bool clipParameters(double x1, double y1, double dx, double dy, const VisibleArea& a, double& t0, double& t1)
{
    return geometry::clipSegment(x1, y1, dx, dy, {a.xmin, a.xmax, a.ymin, a.ymax}, geometry::BoxEdge::Inside, t0, t1);
}

} // namespace

namespace {

// Restores the device's line style when a styled drawing ends.
struct SolidPieces
{
    // The style is read in the initialiser, before the body sets 0; the other way round the old
    // style would be lost.
    explicit SolidPieces(cadapi::OutputDevice& t) : target(t), style(t.lineStyle()) { t.gsSetLineStyle(0); }
    ~SolidPieces() { target.gsSetLineStyle(style); }
    cadapi::OutputDevice& target;
    long style;
};

double periodOf(const Pattern& pattern, double unit)
{
    double period = 0;
    for (int i = 0; i < pattern.count; ++i)
        period += pattern.steps[i] * unit;
    return period;
}

// One segment whose start lies `phase` into the pattern; answers the phase
// at its end, so the next segment of a path goes on where this one stopped.
double styledSegment(const PieceSink& piece, const Pattern& pattern, double unit, double period, double sx,
                     double sy, double ex, double ey, double phase, const VisibleArea* visible)
{
    const double dx = ex - sx, dy = ey - sy;
    const double total = std::hypot(dx, dy);
    if (total == 0)
        return phase;
    // Worked out from the full length before any clipping, so a hidden segment still moves the
    // pattern on. Phase 2, length 11 and period 3 give 13 mod 3 = 1.
    const double endPhase = std::fmod(phase + total, period);
    double from = 0, to = total;
    if (visible) {
        double t0, t1;
        if (!clipParameters(sx, sy, dx, dy, *visible, t0, t1))
            return endPhase;
        from = t0 * total;
        to = t1 * total;
    }
    // Whole periods before the visible part are skipped, so the pieces keep
    // the phase they have from the start of the line.
    double r = std::floor((from + phase) / period) * period - phase;
    const double ux = dx / total, uy = dy / total;
    // r is where step i starts, and may lie before the segment. With steps 2 and 1, unit 1 and
    // phase 2.5, r starts at -2.5: the dash ends at -0.5 and is dropped, the gap ends at 0.5, and
    // the next dash starts there.
    for (int i = 0; r < to; i = (i + 1) % pattern.count) {
        const double next = std::min(r + pattern.steps[i] * unit, total);
        if (i % 2 == 0 && next >= from && next > 0) {
            const double a = std::max(r, 0.0);
            piece(sx + ux * a, sy + uy * a, sx + ux * next, sy + uy * next);
        }
        if (next >= total)
            break;
        r = next;
    }
    return endPhase;
}

} // namespace

void gsDrawStyleLine(cadapi::OutputDevice& target, double unit, double x1, double y1, double x2, double y2,
                     const VisibleArea* visible)
{
    // From here the device itself reports style 0, so the pattern must be chosen from solid.style.
    SolidPieces solid(target);
    gsDrawStyleLine(
        solid.style, unit, x1, y1, x2, y2,
        [&target](double xs, double ys, double xe, double ye) { target.gsLine(xs, ys, xe, ye); }, visible);
}

void gsDrawStyleLine(long style, double unit, double x1, double y1, double x2, double y2, const PieceSink& piece,
                     const VisibleArea* visible)
{
    double sx = x1, sy = y1, ex = x2, ey = y2;
    // Equal X swaps the ends too, so a vertical line starts its pattern at the second point given.
    if (x1 >= x2) {
        sx = x2;
        sy = y2;
        ex = x1;
        ey = y1;
    }
    if (style == 0) {
        piece(sx, sy, ex, ey);
        return;
    }
    const Pattern pattern = patternOf(int(style));
    if (pattern.count == 0)
        return;
    // Written as !(unit > 0) to catch NaN as well. A zero unit would make the period 0 and the
    // walk would never advance. A line without length still gives one piece, a dot.
    if (!(unit > 0) || !std::isfinite(unit) || (sx == ex && sy == ey)) {
        piece(sx, sy, ex, ey);
        return;
    }
    styledSegment(piece, pattern, unit, periodOf(pattern, unit), sx, sy, ex, ey, 0, visible);
}

void gsDrawStylePath(cadapi::OutputDevice& target, double unit, const std::vector<double>& x,
                     const std::vector<double>& y, const VisibleArea* visible)
{
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return;
    SolidPieces solid(target);
    const Pattern pattern = patternOf(int(solid.style));
    const bool plain = solid.style == 0 || !(unit > 0) || !std::isfinite(unit);
    if (!plain && pattern.count == 0)
        return;
    if (plain) {
        target.gsLinePath(x, y);
        return;
    }
    const double period = periodOf(pattern, unit);
    double phase = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (x[i] == x[i + 1] && y[i] == y[i + 1])
            continue;
        // Carrying the phase lets a dash run over several chords. With steps 1 and 1, unit 1 and
        // chords of 0.5, the phases are 0, 0.5, 1 and 1.5: two chords are drawn, two are left
        // blank.
        phase = styledSegment(
            [&target](double xs, double ys, double xe, double ye) { target.gsLine(xs, ys, xe, ye); },
            pattern, unit, period, x[i], y[i], x[i + 1], y[i + 1], phase, visible);
    }
}

} // namespace mod_DrawLibrary
