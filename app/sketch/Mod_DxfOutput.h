#pragma once

// The output side of the DXF sketch reader: one set of primitives and pen
// settings drawn either on a picture box of a form (kind 1) or on a report
// page canvas (kind 2). It keeps the kind, the target rectangle and the
// world window, fits measured extents into the target and flips y so that
// the drawing's up is the target's up. One drawing at a time.

#include <string>
#include <vector>

namespace gdi {
class PictureBox;
}
namespace report {
class PageCanvas;
}

namespace Mod_DxfOutput {

// Where a drawing goes: one of the two is set.
struct Target
{
    gdi::PictureBox* box = nullptr;
    report::PageCanvas* canvas = nullptr;
};

constexpr long kPictureBox = 1;
constexpr long kReportCanvas = 2;

void gsOutSetKind(long kind);
long outKind();
void gsOutSetRect(long left, long top, long right, long bottom);
void gsOutPrepare(const Target& target);

struct Extents
{
    double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
    void widen(double x, double y);
    bool measured() const { return minX != 1e20; }
};
void msFitDrawing(const Target& target, const Extents& extents);
void gsOutSetWorld(const Target& target, double minX, double minY, double maxX, double maxY);
// The world window as fitted (min x, min y, max x, max y).
Extents world();
double gfOutFlipY(double y);

void gsOutPoint(const Target& target, double x, double y);
void gsOutLine(const Target& target, double x1, double y1, double x2, double y2);
void gsOutCircle(const Target& target, double x, double y, double r);
void gsOutArc(const Target& target, double x, double y, double r, double start, double end);
// An ellipse or elliptic arc: centre (x, y), the end of its major axis
// relative to the centre as the file gives it (y up), the minor axis `ratio`
// times the major one, from parameter `start` to `end` in radians (the
// file's 41 and 42; equal ends or a whole turn give the whole ellipse).
void gsOutEllipse(const Target& target, double x, double y, double axisX, double axisY, double ratio,
                  double start, double end);
// text is UTF-8. The text stands on the box's bottom side, its capitals as
// high as the box (a DXF text's height), stretched by the width factor that
// the box's width carries over the text's characters times its height.
void gsOutText(const Target& target, const std::string& text, double left, double top,
               double width, double height, double rotation, double oblique,
               const std::string& style);
// How wide gsOutText draws a text (UTF-8) of that height at width factor 1,
// in the same units.
double gfOutTextWidth(const std::string& text, double height);
// A polygon filled in the current colour (a dimension's arrowhead).
void gsOutFilled(const Target& target, const std::vector<double>& x, const std::vector<double>& y);
void gsOutSolidStyle(const Target& target);
void gsOutLineStyle(const Target& target, int pictureCode, int canvasCode);
void gsOutColour(const Target& target, int colourNumber);
// The pen in a colour of the program's (red + 256 green + 65536 blue).
void gsOutRgb(const Target& target, long rgb);
void gsOutLineWidth(const Target& target, int code);
int gfOutWidthCode(double value);
long gfOutColour(int colourNumber);
long gfAciToRgb(int colourNumber);

// An angle of an arc in degrees brought into one turn: above 360 into
// (0, 360], below -360 into (-360, 0]; a value that is no number is 0.
double normalisedAngle(double degrees);

// A log of every primitive with its world coordinates, for tests; nullptr
// stops logging.
void setLog(std::vector<std::string>* log);

} // namespace Mod_DxfOutput
