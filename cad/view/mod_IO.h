#pragma once

// Conversions between screen pixels, twips, the user scale of a drawing
// surface and printer pixels. A surface is described by a ScaleTarget, read on
// every call, so the view and printer layers pass what they hold.

#include <utility>

namespace mod_IO {

// Millimetre factors of the drawing's device scales, as the engine writes
// them (not 1440/25.4 and 72/25.4: stored drawings depend on them).
inline constexpr double kTwipsPerMillimetre = 56.7;
inline constexpr double kPointsPerMillimetre = 2.834;

// Conversion kinds: 1 surface on the screen, 2 surface converting itself,
// 3 the printer, other: any object with its own twips per pixel.
struct ScaleTarget
{
    double Left = 0, Top = 0;            // twips within the container
    double Width = 0, Height = 0;        // twips
    double ScaleLeft = 0, ScaleTop = 0;  // user scale origin
    double ScaleWidth = 1, ScaleHeight = 1;
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    short ScaleMode = 0;                 // 0 user
};

void gsSetPixelsPerInch(long ppi);
long gsGetPixelsPerInch();
// The screen's twips per pixel (15 on the program's screens).
void gsSetScreenTwipsPerPixel(double x, double y);

long gfTwipsToPixelX(long twips);
long gfPixelToTwipsX(long pixels);
long gfTwipsToPixelXOf(short kind, const ScaleTarget& t, long twips);
long gfTwipsToPixelYOf(short kind, const ScaleTarget& t, long twips);
long gfPixelToTwipsXOf(short kind, const ScaleTarget& t, long pixels);
long gfPixelToTwipsYOf(short kind, const ScaleTarget& t, long pixels);
long gfUserToTwipsX(short kind, const ScaleTarget& t, double x);
long gfUserToTwipsY(short kind, const ScaleTarget& t, double y);
double gfTwipsToUserX(short kind, const ScaleTarget& t, long twips);
double gfTwipsToUserY(short kind, const ScaleTarget& t, long twips);
double gfPixelToUserX(short kind, const ScaleTarget& t, long pixels);
double gfPixelToUserY(short kind, const ScaleTarget& t, long pixels);
// Kind 2 sets the target's scale mode to user when it is not.
std::pair<long, long> gfWorldToDevicePoint(short kind, ScaleTarget& t, double x, double y);
std::pair<long, long> gfWorldToDeviceSize(short kind, const ScaleTarget& t, double w, double h);

} // namespace mod_IO
