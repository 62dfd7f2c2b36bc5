/*
 * Places a text in a box, choosing the font size where the caller leaves it open, and draws it in
 * one of three ways: as device text, as filled outlines or as a row of grey dashes. Each entry
 * point normalises the angle, moves the given point by the box height to the corner the core works
 * from, and calls gfOutputTextCore. The core fits the size, picks the mode and turns everything
 * about that corner. Fits are remembered between calls where the context supplies a key for its
 * extents.
 */
#include "output/mod_OutPutText.h"

#include "gdi/PictureBox.h"
#include "gdi/TextDC.h"
#include "geometry/mod_Geometry2D.h"
#include "output/ScreenTextDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace mod_OutPutText {

namespace {

constexpr double kPi = 3.14159265358979;

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double roundEven(double v)
{
    return std::nearbyint(v);
}

// Strongly stretched outline points stop at the 32-bit limits instead of running past them.
double clampLong(double v)
{
    return std::clamp(roundEven(v), double(INT32_MIN), double(INT32_MAX));
}

// Angle preparation of every entry: the mirror turns the text half round,
// whole turns are taken off, the angle is rounded to whole degrees.
double prepareAngle(double a, bool mirror)
{
    if (mirror)
        a += 180;
    // floor brings large negative angles up into the positive range: -370 becomes 350. Angles such
    // as -90 stay negative, and 359.6 still rounds to 360, so later code must cope with both.
    if (std::fabs(a) >= 360)
        a -= 360 * std::floor(a / 360);
    return roundEven(a);
}

} // namespace

// Measures the text at a trial size, scales the size by the room left and measures again, because
// extents need not grow evenly with the size. m = -5 goes by width, -4 by height, and the others
// by the tighter side. A box of 100 x 20 and an extent of 6 x 1 at size 1 give factors 16.7 and
// 20, so the next trial is 17.
FitResult gfFitText(gdi::TextDC& dc, const std::string& text, int m, double W, double H, int limit)
{
    FitResult fit;
    double size = 1;
    for (int counter = 0; counter <= 100; ++counter) {
        double cx = 0, cy = 0;
        dc.extent(text, int(size), cx, cy);
        // Without an extent there is nothing to divide by, so size and factors stay as they are.
        if (!(cx > 0 && cy > 0))
            continue;
        fit.rx = W / cx;
        fit.ry = H / cy;
        const double proposal = m == -5 ? size * fit.rx : m == -4 ? size * fit.ry : size * std::min(fit.rx, fit.ry);
        if (proposal > limit) {
            size = limit;
            break;
        }
        size = roundEven(proposal);
        // Stops once the side that counts has under 1 percent to spare: height for -4 and -2,
        // width for -5 and -3, either one for the rest. A size rounded down to 0 also stops here
        // and is raised to 1 below.
        if ((fit.rx < 1.01 && m != -4 && m != -2) || (fit.ry < 1.01 && m != -5 && m != -3) || size < 1
            || size > limit)
            break;
    }
    fit.size = int(std::clamp(size, 1.0, double(limit)));
    if (m == -3 && fit.ry > 1.01)
        fit.ry = 1;
    if (m == -2 && fit.rx > 1.01)
        fit.rx = 1;
    // Only the tighter direction keeps its factor: 1.6 and 1.0 become 1 and 1.0. With m = 0 both
    // factors stay, so outlines are stretched to fill the box.
    if (m == -1) {
        if (fit.rx >= fit.ry)
            fit.rx = 1;
        else
            fit.ry = 1;
    }
    return fit;
}

namespace {

// A drawing repeats its texts (dimension values, numbers) in boxes of one
// size: the fitting, dozens of measures, is worked out once for them where
// the context's extents stay the same.
FitResult keptFit(gdi::TextDC& dc, const std::string& text, int m, double W, double H, int limit)
{
    std::string key = dc.extentKey();
    // An empty key means the context does not vouch for stable extents, so nothing is remembered.
    if (key.empty())
        return gfFitText(dc, text, m, W, H, limit);
    static std::unordered_map<std::string, FitResult> kept;
    key += '\x1f';
    const double numbers[] = {double(m), W, H, double(limit)};
    // The raw bytes make only exactly equal numbers match. They have a fixed length and the text
    // comes last, so one part cannot be mistaken for another.
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key += text;
    if (auto it = kept.find(key); it != kept.end())
        return it->second;
    // Dropping everything at 4096 entries bounds the memory; the cost is only fitting again.
    if (kept.size() >= 4096)
        kept.clear();
    const FitResult fit = gfFitText(dc, text, m, W, H, limit);
    kept.emplace(std::move(key), fit);
    return fit;
}

} // namespace

long gfOutputTextCore(gdi::TextDC& dc, int limit, const std::string& text, int sizeCode, long colour, double X,
                      double Y, double W, double H, double rotate, double slant, bool mirror, TextMode* lastMode)
{
    X = roundEven(X);
    Y = roundEven(Y);
    W = roundEven(W);
    H = roundEven(H);
    const double r = roundEven(rotate);
    const double q = roundEven(slant);
    // A box ending left of pixel 1 is given up before any measuring. The test looks at the
    // unturned box.
    if (X + W < 1)
        return -1;

    int align = 0;
    int m = 1; // no fitting
    FitResult fit;
    if (sizeCode > 0) {
        fit.size = sizeCode;
    } else {
        // A code of 0 or less packs alignment and fitting together: -204 gives align 2 (right
        // edge) and m = -204 + 200 = -4, a fit by height.
        align = std::abs(sizeCode) / 100;
        m = sizeCode + 100 * align;
        fit = keptFit(dc, text, m, W, H, limit);
    }
    const int s = fit.size;

    // The order of these tests matters, as later ones override earlier ones. Mirrored text of size
    // 5 falls back to Plain, then becomes Outline because of the mirror. With m = -4 or -5 it
    // returns to Plain, and below size 4 the placeholder wins over everything.
    TextMode mode = TextMode::Plain;
    if (m <= 0 && (fit.rx > 1.2 || fit.ry > 1.2))
        mode = TextMode::Outline;
    if (std::fabs(q) > 5)
        mode = TextMode::Outline;
    if (s < 6)
        mode = TextMode::Plain;
    if (mirror && mode == TextMode::Plain)
        mode = TextMode::Outline;
    if (m == -4 || m == -5)
        mode = TextMode::Plain;
    if (s < 4)
        mode = TextMode::Placeholder;
    if (lastMode)
        *lastMode = mode;

    // Devices with Y upward turn the other way round in their own axes.
    const bool up = dc.yUp();
    const double turn = up ? r : 360 - r;
    const double down = up ? -1 : 1;

    if (mode == TextMode::Plain) {
        double ax = 0, ay = 0;
        // Centres a line of height s in the box: H = 20 and s = 12 put it 4 units below the top.
        const double mid = Y + down * (H - s) / 2;
        switch (align) {
        case 0: ax = X + W / 2; ay = mid; break;
        case 1: ax = X; ay = mid; break;
        case 2: ax = X + W; ay = mid; break;
        default: break;
        }
        ax = roundEven(ax);
        ay = roundEven(ay);
        if (m == -4 && mirror)
            ax -= W;
        // Device text turns about its own anchor, so the anchor itself must first be moved round
        // the box corner.
        if (r != 0) {
            const mod_Geometry2D::Point2D p =
                mod_Geometry2D::gfRotatePointAbout({ax, ay}, {X, Y}, turn);
            ax = roundEven(p.X);
            ay = roundEven(p.Y);
        }
        return dc.drawPlain(text, s, int(r), std::int32_t(ax), std::int32_t(ay), align, colour);
    }

    if (mode == TextMode::Outline) {
        gdi::TextOutlines outlines = dc.outline(text, s, X, Y);
        const double tq = std::tan(-q * kPi / 180);
        // Offsets the slant so that the bottom edge stays put and the top moves. With q = 10 and H
        // = 100, tq is about -0.176 and o about 17.6: the top shifts by 17.6, the bottom by -17.6
        // + 17.6 = 0.
        const double o = tq == 0 ? 0 : -tq * H;
        double t = turn;
        if (t >= 360)
            t -= 360;
        const double ct = std::cos(t * kPi / 180), st = std::sin(t * kPi / 180);
        for (auto& poly : outlines) {
            for (gdi::TextPoint& p : poly) {
                // Stretch, mirror, slant and turn must follow in this order: the slant measures
                // height from Y, which holds only while the text is still upright.
                double x = clampLong(X + (p.x - X) * fit.rx);
                double y = clampLong(Y + (p.y - Y) * fit.ry);
                if (mirror)
                    x = clampLong(2 * X - x);
                if (q != 0)
                    x = clampLong(x + down * (y - Y) * tq + o);
                if (t != 0) {
                    // Both differences are taken first because x is overwritten before y is worked
                    // out.
                    const double dx = x - X, dy = y - Y;
                    x = clampLong(X + dx * ct - dy * st);
                    y = clampLong(Y + dx * st + dy * ct);
                }
                p = {x, y};
            }
        }
        dc.fillOutlines(outlines, colour);
        return 1;
    }

    // Placeholder: grey dashes along the box's top side.
    mod_Geometry2D::Point2D p1{roundEven(X + 0.2 * W), Y};
    mod_Geometry2D::Point2D p2{roundEven(X + 0.8 * W), Y};
    if (r != 0) {
        p1 = mod_Geometry2D::gfRotatePointAbout(p1, {X, Y}, turn);
        p2 = mod_Geometry2D::gfRotatePointAbout(p2, {X, Y}, turn);
        p1 = {roundEven(p1.X), roundEven(p1.Y)};
        p2 = {roundEven(p2.X), roundEven(p2.Y)};
    }
    // Dashes are u long and start every 3u. For s = 3 and W = 100 the middle 60 units are used, u
    // is 2 and more is 10, giving 11 dashes. The lower bound of 1 keeps the division valid for
    // size 1.
    const int u = std::max(1, int(roundEven(s / 2.0)));
    const int more = int(roundEven((p2.X - p1.X) / u / 3));
    const long grey = 120 | (120 << 8) | (120 << 16);
    double x = p1.X;
    for (int i = 0; i <= std::max(more, 0); ++i) {
        dc.line(std::int32_t(x), std::int32_t(p1.Y), std::int32_t(x + u), std::int32_t(p2.Y), u, grey);
        x += 3 * u;
    }
    return 1;
}

namespace {

long onBox(gdi::PictureBox& box, gdi::PictureBoxTextDC& dc, bool needsBox, const std::string& text, int sizeCode,
           long colour, double X, double Y, double W, double H, double rotate, double slant, short mirror)
{
    const bool hasBox = W != 0 && H != 0;
    // Fitting is impossible without a box, so codes below 1 are refused. A fixed size can do
    // without one unless the caller insists.
    if (!hasBox && (needsBox || sizeCode < 1))
        return -1;
    const double a = prepareAngle(rotate, mirror != 0);
    const double rad = (a + 90) * kPi / 180;
    // Moves the point by H at right angles to the text: at 0 degrees Y drops by H, at 90 degrees X
    // does. This happens in the box's own units, before the change to pixels.
    X += H * std::cos(rad);
    Y -= H * std::sin(rad);
    const auto corner = box.toPixels(X, Y);
    // The scale of an axis may be negative, while the core needs plain lengths.
    return gfOutputTextCore(dc, kLimitBox, text, sizeCode, colour, corner.x(), corner.y(), std::fabs(box.ScaleX(W)),
                            std::fabs(box.ScaleY(H)), a, slant, mirror != 0);
}

} // namespace

double gfGetFontSizeRevisionRate(gdi::PictureBox& box, const std::string& text, int m, double w, double h)
{
    const double W = std::fabs(box.ScaleX(w)), H = std::fabs(box.ScaleY(h));
    if (!(W > 0 && H > 0))
        return 1;
    gdi::PictureBoxTextDC dc(box);
    const FitResult fit = gfFitText(dc, text, m, W, H, kLimitBox);
    double cx = 0, cy = 0;
    // Measured afresh at the final size, because gfFitText may have reset rx to 1. A width of 150
    // in a box of 200 gives 0.75.
    dc.extent(text, fit.size, cx, cy);
    return cx > 0 ? cx / W : 1;
}

long gfOutputTextToPictureBox(gdi::PictureBox& box, const std::string& text, int sizeCode, long colour, double X,
                              double Y, double W, double H, double rotate, double slant, short mirror)
{
    // The screen repaints the same texts at every zoom and scroll; the
    // printer's page stays vector.
    cadoutput::ScreenTextDC dc(box);
    return onBox(box, dc, false, text, sizeCode, colour, X, Y, W, H, rotate, slant, mirror);
}

long gfOutputTextToPrinter(gdi::PictureBox& printer, const std::string& text, int sizeCode, long colour,
                           double X, double Y, double W, double H, double rotate, double slant, short mirror)
{
    gdi::PictureBoxTextDC dc(printer);
    // Passing true makes a box compulsory here, so even a fixed size with W = 0 returns -1.
    return onBox(printer, dc, true, text, sizeCode, colour, X, Y, W, H, rotate, slant, mirror);
}

long gfOutputTextToDC(gdi::TextDC& dc, const std::string& text, int sizeCode, long colour, double X, double Y,
                      double W, double H, double rotate, double slant, short mirror)
{
    // Answers 0 for a missing box, where the picture box entries answer -1.
    if (W == 0 || H == 0)
        return 0;
    const double a = prepareAngle(rotate, mirror != 0);
    const double rad = (a + 90) * kPi / 180;
    X += H * std::cos(rad);
    // Y is added here and subtracted in onBox. The values go to the core without conversion, so
    // they must already be in the context's units.
    Y += H * std::sin(rad);
    return gfOutputTextCore(dc, kLimitDC, text, sizeCode, colour, X, Y, W, H, a, slant, mirror != 0);
}

} // namespace mod_OutPutText
