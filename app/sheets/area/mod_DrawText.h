#pragma once

// Text fitted into a triangle: the position label written at the centroid of
// a triangle of the net, sized for a picture box by the screen's twips or
// for a report page by the triangle's perimeter. Lengths and midpoints are
// rounded to 7 decimals as the net's labels always were.

#include "sheets/area/NetCanvas.h"

#include <string>

namespace mod_DrawText {

struct Point
{
    double x = 0;
    double y = 0;
};

// The screen the picture-box sizes are measured against, in twips, and its
// twips per pixel; taken from the forms layer unless a test sets its own.
struct ScreenMetrics
{
    double widthTwips = 0;
    double heightTwips = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};
ScreenMetrics screen();
// Replaces the screen's measures (tests); a null pointer goes back to the
// real screen.
void setScreen(const ScreenMetrics* metrics);

// Rounds to 7 decimals, halves to even.
double round7(double v);
double mfLength(const Point& p, const Point& q);
Point mfHalfPoint(const Point& p, const Point& q);
// The crossing of line p1p2 with line p3p4; `code` 1 when it lies on p1p2,
// -1 when on p3p4 only, else 0; parallel lines give p1.
Point mfCrossPoint(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                   int* code = nullptr, bool* parallel = nullptr);
// The centroid as the mean of the three crossings of the medians.
Point centroid(const Point& a, const Point& b, const Point& c);
// The report font size of a triangle of perimeter `twips`: perimeter / 9 /
// twips per pixel, kept within 7 to 10.
double reportFontSize(double perimeterTwips);

// Writes `text` at the centroid of triangle a, b, c: kind 1 on a picture box
// (font size w), any other kind on a report canvas in a box w by h pixels.
void gsDrawFitText(area::NetCanvas& canvas, const Point& a, const Point& b, const Point& c,
                   const std::string& text, double w, double h, long kind);

} // namespace mod_DrawText
