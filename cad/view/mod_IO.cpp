/*
 * User coordinates become twips through the surface's outer size over its scale size, and twips
 * become pixels through a twips-per-pixel factor picked by the conversion kind. The twip-pixel
 * functions use the screen factors held here for kinds 1 and 2, and the target's own for the rest.
 * Values returned as long are rounded, so chained conversions pass through whole twips.
 */
#include "view/mod_IO.h"

#include "geometry/mod_Geometry2D.h"

#include "vb/Error.h"

namespace mod_IO {

namespace {

long mPixelsPerInch = 96;
double mScreenTppX = 15;
double mScreenTppY = 15;

// Ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
long toLong(double v) { return static_cast<long>(mod_Geometry2D::roundHalfEven(v)); }

// A zero divisor raises the error here, before an infinity could reach the cast to long.
double divide(double a, double b)
{
    if (b == 0)
        throw vb::Error(vb::ErrDivByZero, "mod_IO", "Division by zero");
    return a / b;
}

// User scale to pixels the way a surface or the printer converts itself.
double scaleX(const ScaleTarget& t, double v) { return divide(v * t.Width, t.ScaleWidth) / t.TwipsPerPixelX; }
// The scale origin is not taken off here; kind 2 subtracts it before calling.
double scaleY(const ScaleTarget& t, double v) { return divide(v * t.Height, t.ScaleHeight) / t.TwipsPerPixelY; }

} // namespace

void gsSetPixelsPerInch(long ppi) { mPixelsPerInch = ppi; }
long gsGetPixelsPerInch() { return mPixelsPerInch; }

void gsSetScreenTwipsPerPixel(double x, double y)
{
    mScreenTppX = x;
    mScreenTppY = y;
}

long gfTwipsToPixelX(long twips) { return toLong(divide(twips, mScreenTppX)); }
long gfPixelToTwipsX(long pixels) { return toLong(pixels * mScreenTppX); }

long gfTwipsToPixelXOf(short kind, const ScaleTarget& t, long twips)
{
    if (kind == 1 || kind == 2)
        return gfTwipsToPixelX(twips);
    return toLong(divide(twips, t.TwipsPerPixelX));
}

long gfTwipsToPixelYOf(short kind, const ScaleTarget& t, long twips)
{
    // The screen's horizontal factor serves both axes, as the engine always did.
    if (kind == 1 || kind == 2)
        return gfTwipsToPixelX(twips);
    return toLong(divide(twips, t.TwipsPerPixelY));
}

// Kind 1 takes off the surface's position in its container: 20 pixels at 15 twips with Left 150
// give 300 - 150 = 150. A kind outside 1 to 4 gives 0.
long gfPixelToTwipsXOf(short kind, const ScaleTarget& t, long pixels)
{
    switch (kind) {
    case 1: return toLong(gfPixelToTwipsX(pixels) - t.Left);
    case 2: return gfPixelToTwipsX(pixels);
    case 3:
    case 4: return toLong(pixels * t.TwipsPerPixelX);
    default: return 0;
    }
}

long gfPixelToTwipsYOf(short kind, const ScaleTarget& t, long pixels)
{
    switch (kind) {
    case 1: return toLong(gfPixelToTwipsX(pixels) - t.Top);
    case 2: return gfPixelToTwipsX(pixels);
    case 3:
    case 4: return toLong(pixels * t.TwipsPerPixelY);
    default: return 0;
    }
}

// With 3000 twips over 200 units starting at 100, x = 200 gives 100 * 3000 / 200 = 1500. A
// negative ScaleHeight makes y grow upwards without a special case.
long gfUserToTwipsX(short, const ScaleTarget& t, double x) { return toLong(divide((x - t.ScaleLeft) * t.Width, t.ScaleWidth)); }
long gfUserToTwipsY(short, const ScaleTarget& t, double y) { return toLong(divide((y - t.ScaleTop) * t.Height, t.ScaleHeight)); }
double gfTwipsToUserX(short, const ScaleTarget& t, long twips) { return divide(twips * t.ScaleWidth, t.Width) + t.ScaleLeft; }
double gfTwipsToUserY(short, const ScaleTarget& t, long twips) { return divide(twips * t.ScaleHeight, t.Height) + t.ScaleTop; }

double gfPixelToUserX(short kind, const ScaleTarget& t, long pixels)
{
    return gfTwipsToUserX(kind, t, gfPixelToTwipsXOf(kind, t, pixels));
}

double gfPixelToUserY(short kind, const ScaleTarget& t, long pixels)
{
    return gfTwipsToUserY(kind, t, gfPixelToTwipsYOf(kind, t, pixels));
}

std::pair<long, long> gfWorldToDevicePoint(short kind, ScaleTarget& t, double x, double y)
{
    // The printer's point keeps the scale origin in: x = 200 on that surface at 10 twips per pixel
    // gives 300, not 150.
    if (kind == 3)
        return {toLong(scaleX(t, x)), toLong(scaleY(t, y))};
    if (kind == 2) {
        if (t.ScaleMode != 0)
            t.ScaleMode = 0;
        return {toLong(scaleX(t, x - t.ScaleLeft)), toLong(scaleY(t, y - t.ScaleTop))};
    }
    // Rounds twice, to whole twips and then to pixels.
    return {gfTwipsToPixelXOf(kind, t, gfUserToTwipsX(kind, t, x)),
            gfTwipsToPixelYOf(kind, t, gfUserToTwipsY(kind, t, y))};
}

std::pair<long, long> gfWorldToDeviceSize(short kind, const ScaleTarget& t, double w, double h)
{
    if (kind == 3)
        return {toLong(scaleX(t, w) - scaleX(t, 0)), toLong(scaleY(t, h) - scaleY(t, 0))};
    // A size has no origin, so only the ratio counts. Its sign survives: height 10 on a scale of
    // -100 over 1500 twips is -150 twips.
    return {gfTwipsToPixelXOf(kind, t, toLong(divide(w * t.Width, t.ScaleWidth))),
            gfTwipsToPixelYOf(kind, t, toLong(divide(h * t.Height, t.ScaleHeight)))};
}

} // namespace mod_IO
