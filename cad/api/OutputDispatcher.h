/*
 * Declares the abstract drawing surface that OutputRoot::output() hands out. Draw calls carry
 * geometry but no colour, line style or line width, so callers set those through the gsSet calls
 * before drawing. OutputDevice offers far fewer primitives than this interface, so an
 * implementation has to reduce most shapes to lines, polygons, text or pictures before it forwards
 * them. The interface holds no state of its own; scale, text format and current attributes live in
 * the implementing class.
 */
#pragma once

// The output dispatcher as the rest of the engine draws through it, in world
// coordinates: it picks the device of the root's output mode, converts, cuts
// curves into polylines and styled lines into solid pieces. Point arrays are
// 1-based (element 0 unused).

#include <string>
#include <vector>

namespace cadapi {

// The forward declaration is enough because only a pointer is returned here; code that calls
// through that pointer must include api/OutputDevice.h.
class OutputDevice;

// Every drawing member is pure virtual, so a member added here stops each concrete implementation
// from compiling until it overrides it. Output in api/Output.h repeats these signatures without
// deriving from this class, so a change here is not checked against it.
class OutputDispatcher
{
public:
    virtual ~OutputDispatcher() = default;

    // The device of the current output mode; none outside 1 to 4.
    virtual OutputDevice* currentDevice() = 0;

    virtual double dblScale() const = 0;
    virtual void setDblScale(double value) = 0;
    virtual short intDbTextFormat() const = 0;
    virtual void setIntDbTextFormat(short value) = 0;

    virtual void gsCLS() = 0;
    virtual void gsMarker(short type, short size, double x, double y, double angle) = 0;
    virtual void gsPoint(double x, double y) = 0;
    virtual void gsLine(double xs, double ys, double xe, double ye) = 0;
    // Takes the same arguments as gsLine. A device has a single gsLine, so the difference between
    // the two must be settled before the device is called.
    virtual void gsLineFixWidth(double xs, double ys, double xe, double ye) = 0;
    // OutputDevice has filled boxes but no outlined one, so an outline can reach it only as lines.
    virtual void gsBox(double xs, double ys, double xe, double ye) = 0;
    virtual void gsBoxFixWidth(double xs, double ys, double xe, double ye) = 0;
    virtual void gsFillBox(double xs, double ys, double xe, double ye) = 0;
    virtual void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) = 0;
    virtual void gsFillBoxWithLineColor_API(double xs, double ys, double xe, double ye) = 0;
    // With element 0 unused, the points are x[1] to x[count], so both vectors need at least count
    // + 1 elements: a triangle has count 3 and size 4. OutputDevice::gsLinePath counts from 0
    // instead, so the arrays cannot be passed on to it as they are.
    virtual void gsPolyLine(long count, const std::vector<double>& x, const std::vector<double>& y) = 0;
    // Leaves the arrays untouched, unlike gsFillPolygon. A caller that fills and outlines the same
    // points must outline first or keep a copy.
    virtual void gsPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) = 0;
    // Converts the caller's arrays to device coordinates in place.
    virtual void gsFillPolygon(long count, std::vector<double>& x, std::vector<double>& y) = 0;
    virtual void gsTriangle(double xa, double ya, double xb, double yb, double xc, double yc) = 0;
    virtual void gsFillTriangle(double xa, double ya, double xb, double yb, double xc, double yc) = 0;
    virtual void gsQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                              double yd) = 0;
    virtual void gsFillQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                                  double yd) = 0;
    // The one circle a device takes as centre and radius; the other circles reach it as polylines
    // and polygons.
    virtual void gsFillCircleWithLineColor(double x, double y, double r) = 0;
    virtual void gsCircle(double xc, double yc, double r) = 0;
    virtual void gsFillCircle(double xc, double yc, double r) = 0;
    // Two coordinate pairs stand in place of the single radius of gsCircle; the other Ex and EX
    // shapes follow the same pattern.
    virtual void gsExCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) = 0;
    virtual void gsExFillCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) = 0;
    virtual void gsArc(double xc, double yc, double r, double sAngle, double eAngle) = 0;
    virtual void gsExArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                         double eAngle) = 0;
    virtual void gsShutArc(double xc, double yc, double r, double sAngle, double eAngle) = 0;
    virtual void gsEXShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                             double eAngle) = 0;
    virtual void gsFillShutArc(double xc, double yc, double r, double sAngle, double eAngle) = 0;
    virtual void gsEXFillShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                 double sAngle, double eAngle) = 0;
    virtual void gsEllipse(double xc, double yc, double xr, double yr, double rotate) = 0;
    // There is no rotate argument here, unlike gsEllipse: the two pairs replace both radii and the
    // rotation.
    virtual void gsEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) = 0;
    virtual void gsFillEllipse(double xc, double yc, double xr, double yr, double rotate) = 0;
    virtual void gsEXFillEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) = 0;
    virtual void gsEllipseArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                              double eAngle) = 0;
    virtual void gsEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                double sAngle, double eAngle) = 0;
    virtual void gsEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                                  double eAngle) = 0;
    virtual void gsEXEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                    double sAngle, double eAngle) = 0;
    virtual void gsFillEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                                      double eAngle) = 0;
    virtual void gsEXFillEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                        double sAngle, double eAngle) = 0;
    // Takes four corner pairs, while a device wants one position with width, height, rotation,
    // slant and mirror flag, so those have to be derived from the corners.
    virtual void gsText(const std::string& text, short intFontSize, double x1, double y1, double x2, double y2,
                        double x3, double y3, double x4, double y4) = 0;
    virtual void gsDimension(double xs, double ys, double xe, double ye, short sType, short eType, double pos,
                             double out, double away) = 0;
    virtual void gsDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          short sType, short eType, double pos, double out, double away) = 0;
    // Returns nothing, so the error number a device answers for a picture it could not draw does
    // not reach the caller from this call.
    virtual void gsPictureFile(const std::string& path, double x1, double y1, double x2, double y2, double x3,
                               double y3, double x4, double y4) = 0;
    // Six strings stand in a row and the numbers are passed as text, so the compiler cannot notice
    // two swapped arguments.
    virtual void gsDBFile(const std::string& strFileName, const std::string& strTableName,
                          const std::string& strFieldName, const std::string& strRefType,
                          const std::string& strFirstNo, const std::string& strSecondNo, double xa, double ya,
                          double xb, double yb, double xc, double yc, double xd, double yd) = 0;

    virtual void gsSetLineColor(long colour) = 0;
    virtual void gsSetLineStyle(long style) = 0;
    virtual void gsSetLineWidth(long width) = 0;
    virtual void gsSetLineWidthFixWidth(long width) = 0;
    // Answers a short although gsSetLineWidth takes a long, so a width above 32767 does not fit
    // the result.
    virtual short gfGetLineWidth() = 0;
    virtual void gsSetPaintForeColor(long colour) = 0;
    virtual void gsSetPaintBackColor(long colour) = 0;
    virtual void gsSetPaintStyle(long style) = 0;
    virtual void gsSetFontSize(short size) = 0;
    virtual void gsSetFontColor(long colour) = 0;
    virtual void gsSetFontName(const std::string& name) = 0;
    virtual void gsSetFontBold(short flag) = 0;
    virtual void gsSetFontItalic(short flag) = 0;
    virtual void gsSetFontUnderLine(short flag) = 0;
    virtual void gsSetFontStrikethru(short flag) = 0;
    // OutputDevice has no matching setter, so this colour has to be kept above the device or
    // applied through its other colour setters.
    virtual void gsSetDimensionColor(long colour) = 0;
    virtual void gsSetScaleArea(double x1, double y1, double x2, double y2) = 0;
};

} // namespace cadapi
