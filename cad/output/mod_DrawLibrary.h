#pragma once

// Styled lines: a line in one of the five line styles cut into solid pieces
// whose lengths follow the drawing scale, so a dashed line looks the same on
// paper at every scale and on every device.

#include <functional>
#include <vector>

namespace cadapi {
class OutputDevice;
}

namespace mod_DrawLibrary {

// The part of the device's coordinates that can show anything.
struct VisibleArea
{
    double xmin, ymin, xmax, ymax;
};

// Pattern of a style in piece units, dash first; empty for solid (0) and for
// styles that draw nothing.
struct Pattern
{
    int count = 0;
    double steps[6] = {};
};
Pattern patternOf(int style);

// Draws (x1, y1)-(x2, y2) on the device in its current line style, the
// pieces solid; unit is one paper millimetre in the line's coordinates.
// The pattern starts at the end with the smaller X. With a visible area only
// the pieces that can show are drawn, in the phase the whole line has, so a
// line of any length is drawn to its end.
void gsDrawStyleLine(cadapi::OutputDevice& target, double unit, double x1, double y1, double x2, double y2,
                     const VisibleArea* visible = nullptr);

// A target that is no device, such as the plain picture box of the line
// dialog's sample: it draws each solid piece (x1, y1)-(x2, y2) itself, and
// the caller gives the style instead of the device holding it.
using PieceSink = std::function<void(double, double, double, double)>;
void gsDrawStyleLine(long style, double unit, double x1, double y1, double x2, double y2, const PieceSink& piece,
                     const VisibleArea* visible = nullptr);

// Draws the path through the points (device coordinates, from the first
// point on) in the device's current line style with one pattern running
// along the whole path, so a curve made of many short chords (a circle, an
// arc) shows its dashes as a long line does.
void gsDrawStylePath(cadapi::OutputDevice& target, double unit, const std::vector<double>& x,
                     const std::vector<double>& y, const VisibleArea* visible = nullptr);

} // namespace mod_DrawLibrary
