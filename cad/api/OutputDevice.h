#pragma once

// The one drawing contract every output device of the engine implements:
// the screen picture box, the printer, the metafile device context, the PDF
// page and the recording device of the tests. The output dispatcher picks one
// for every call by the root's output mode and forwards primitives to it;
// circles, arcs and ellipses reach a device only as polylines and polygons.
//
// Coordinates arrive as the dispatcher converted them: screen and printer get
// world X and mirrored world Y in their own user scale (set by
// gsSetScaleArea), the metafile and PDF get device units. Colours are
// 0x00BBGGRR; a negative colour is stored but never applied. Point arrays are
// 1-based (element 0 unused), as the figure store reports them.

#include <algorithm>
#include <string>
#include <vector>

namespace cadapi {

class OutputDevice
{
public:
    virtual ~OutputDevice() = default;

    // Class name of the device; always contains "clsOutput".
    virtual std::string Tag() const = 0;

    virtual long lineStyle() const = 0;
    virtual void setLineStyle(long style) = 0;
    virtual long LineWidth() const = 0;
    virtual long LineColor() const = 0;

    virtual void gsCLS() = 0;
    virtual void gsPoint(double x, double y) = 0;
    virtual void gsLine(double xs, double ys, double xe, double ye) = 0;
    // A solid path through the points (0-based here), as one line after the
    // other; a device may draw it in one stroke. Pieces of no length are
    // left out.
    virtual void gsLinePath(const std::vector<double>& x, const std::vector<double>& y)
    {
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (x[i] != x[i + 1] || y[i] != y[i + 1])
                gsLine(x[i], y[i], x[i + 1], y[i + 1]);
    }
    virtual void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) = 0;
    virtual void gsFillBox(double xs, double ys, double xe, double ye) = 0;
    virtual void gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) = 0;
    // Centre in device coordinates, radius in world units as the dispatcher
    // gives it.
    virtual void gsFillCircleWithLineColor(double xc, double yc, double r) = 0;
    virtual void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                        double dblHeight, double dblRotate, double dblSlant, short intMirror) = 0;
    // Answers 0, or the error number of a picture that could not be drawn
    // (the device then has drawn the picture's frame instead).
    virtual long gsPictureFile(const std::string& path, double x, double y, double dblW, double dblH,
                               double dblAngle, short intMirror) = 0;

    virtual void gsSetLineStyle(long style) = 0;
    virtual void gsSetLineWidth(long width) = 0;
    virtual void gsSetLineColor(long colour) = 0;
    virtual void gsSetPaintStyle(long style) = 0;
    virtual void gsSetPaintBackColor(long colour) = 0;
    virtual void gsSetPaintForeColor(long colour) = 0;
    virtual void gsSetFontColor(long colour) = 0;
    virtual void gsSetFontName(const std::string& name) = 0;
    virtual void gsSetFontBold(short flag) = 0;
    virtual void gsSetFontItalic(short flag) = 0;
    virtual void gsSetFontStrikethru(short flag) = 0;
    virtual void gsSetFontUnderLine(short flag) = 0;
    virtual void gsSetFontSize(short size) = 0;
    // World window (x1, y1) top left to (x2, y2) bottom right; screen and
    // printer take it as their user scale, the others ignore it.
    virtual void gsSetScaleArea(double x1, double y1, double x2, double y2) = 0;
};

} // namespace cadapi
