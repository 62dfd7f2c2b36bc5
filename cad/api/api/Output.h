/*
 * Supplies a do-nothing version of the whole drawing surface: draw calls and setters have empty
 * bodies, and the queries answer fixed values. Code can therefore run its full sequence of setting
 * attributes and drawing without first testing for a device. A derived class replaces the bodies
 * it needs, and whatever it leaves alone stays silent. Nothing is stored here, so no setter
 * changes what a later query answers.
 */
#pragma once

// The output dispatcher: the one drawing surface the engine sees. It picks
// the device from the root's intOutPutMode on every call, converts world
// coordinates for it and breaks compound shapes into the device's
// primitives. The bodies here are the behaviour with no device for the
// current mode: nothing is drawn and nothing fails.
//
// Point lists are 1-based (element 0 unused).

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadapi {

// Since no drawing member is pure, a derived method whose name or parameter types differ slightly
// still compiles, and calls through Output keep reaching the empty body. Mark each replacement
// with override so that the compiler reports a mismatch.
class Output : public EngineObject
{
public:
    // The handle pair exists only here; OutputDispatcher has no counterpart. The default setter
    // drops its value, so hdc() stays 0 until a derived class overrides both.
    virtual long hdc() const { return 0; }
    virtual void setHdc(long v) {}
    // The neutral factor: a caller that multiplies or divides by it gets its value back, 250
    // staying 250. setDblScale(2) does not change this answer, so a derived class must override
    // getter and setter together.
    virtual double dblScale() const { return 1.0; }
    virtual void setDblScale(double v) {}
    virtual short intDbTextFormat() const { return 0; }
    virtual void setIntDbTextFormat(short v) {}

    virtual void gsCLS() {}
    virtual void gsMarker(short type, short size, double X, double Y, double angle) {}
    virtual void gsPoint(double dblX, double dblY) {}
    virtual void gsLine(double dblXs, double dblYs, double dblXe, double dblYe) {}
    virtual void gsLineFixWidth(double dblXs, double dblYs, double dblXe, double dblYe) {}
    virtual void gsBox(double dblXs, double dblYs, double dblXe, double dblYe) {}
    virtual void gsBoxFixWidth(double dblXs, double dblYs, double dblXe, double dblYe) {}
    virtual void gsFillBox(double dblXs, double dblYs, double dblXe, double dblYe) {}
    virtual void gsFillBoxWithLineColor(double dblXs, double dblYs, double dblXe, double dblYe) {}
    // This body reads neither count nor the arrays, so a wrong count passes unnoticed here and
    // shows only in an override. One that reads X[count] needs count + 1 elements, five for four
    // points.
    virtual void gsPolyLine(long count, const std::vector<double>& X, const std::vector<double>& Y) {}
    virtual void gsPolygon(long count, const std::vector<double>& X, const std::vector<double>& Y) {}
    // The arrays are non-const references because an override may rewrite them. They come back
    // unchanged from this body, but callers should not rely on that, and they cannot pass
    // temporaries.
    virtual void gsFillPolygon(long count, std::vector<double>& X, std::vector<double>& Y) {}
    virtual void gsTriangle(double xa, double ya, double xb, double yb, double xc, double yc) {}
    virtual void gsFillTriangle(double xa, double ya, double xb, double yb, double xc, double yc) {}
    virtual void gsQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                              double yd) {}
    virtual void gsFillQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                                  double yd) {}
    virtual void gsFillCircleWithLineColor(double dblX, double dblY, double dblR) {}
    virtual void gsCircle(double xc, double yc, double r) {}
    virtual void gsFillCircle(double xc, double yc, double r) {}
    virtual void gsExCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) {}
    virtual void gsExFillCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) {}
    // The last two arguments are the start and end angles, sAngle and eAngle in the
    // OutputDispatcher declaration at the same positions.
    virtual void gsArc(double xc, double yc, double r, double s, double e) {}
    virtual void gsExArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                         double e) {}
    // Has the same parameter list as gsArc, so only the name separates the closed shape from the
    // open one.
    virtual void gsShutArc(double xc, double yc, double r, double s, double e) {}
    virtual void gsEXShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                             double e) {}
    virtual void gsFillShutArc(double xc, double yc, double r, double s, double e) {}
    virtual void gsEXFillShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                 double s, double e) {}
    virtual void gsEllipse(double xc, double yc, double xr, double yr, double rot) {}
    virtual void gsEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) {}
    virtual void gsFillEllipse(double xc, double yc, double xr, double yr, double rot) {}
    virtual void gsEXFillEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) {}
    // The rotation comes before the two angles. All seven arguments are doubles, so a swapped
    // order compiles without a message.
    virtual void gsEllipseArc(double xc, double yc, double xr, double yr, double rot, double s, double e) {}
    virtual void gsEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                double s, double e) {}
    virtual void gsEllipseShutArc(double xc, double yc, double xr, double yr, double rot, double s,
                                  double e) {}
    virtual void gsEXEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                    double s, double e) {}
    virtual void gsFillEllipseShutArc(double xc, double yc, double xr, double yr, double rot, double s,
                                      double e) {}
    virtual void gsEXFillEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy,
                                        double yRy, double s, double e) {}
    virtual void gsText(const std::string& text, short intFontSize, double x1, double y1, double x2,
                        double y2, double x3, double y3, double x4, double y4) {}
    // The end types are shorts but pos, out and away are doubles; the short defaults of Atribute,
    // such as -1 for Dimension_dPos and 10 for Dimension_dOut, widen without loss when passed
    // here.
    virtual void gsDimension(double xs, double ys, double xe, double ye, short sType, short eType,
                             double pos, double out, double away) {}
    // Four coordinate pairs replace the two of gsDimension, followed by the same five trailing
    // arguments in the same order.
    virtual void gsDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                          double y4, short sType, short eType, double pos, double out, double away) {}
    virtual void gsPictureFile(const std::string& path, double x1, double y1, double x2, double y2,
                               double x3, double y3, double x4, double y4) {}
    virtual void gsDBFile(const std::string& file, const std::string& table, const std::string& field,
                          const std::string& refType, const std::string& firstNo,
                          const std::string& secondNo, double xa, double ya, double xb, double yb,
                          double xc, double yc, double xd, double yd) {}

    // Drawing calls take no colour or line width, so an override has to remember what these
    // setters receive until the next draw call.
    virtual void gsSetLineColor(long color) {}
    virtual void gsSetLineStyle(long style) {}
    virtual void gsSetLineWidth(long width) {}
    virtual void gsSetLineWidthFixWidth(long width) {}
    // Stays 0 even after gsSetLineWidth(5). Code that saves the width and later restores it gets 0
    // back and sets 0, which has no effect while the setter is also the empty one. Override the
    // two together, or such a restore would hand width 0 to a working setter.
    virtual short gfGetLineWidth() { return 0; }
    virtual void gsSetPaintForeColor(long color) {}
    virtual void gsSetPaintBackColor(long color) {}
    virtual void gsSetPaintStyle(long style) {}
    // gsText also takes a font size as an argument of its own, so an override meets the size on
    // two paths.
    virtual void gsSetFontSize(short size) {}
    virtual void gsSetFontColor(long color) {}
    virtual void gsSetFontName(const std::string& name) {}
    virtual void gsSetFontBold(short v) {}
    virtual void gsSetFontItalic(short v) {}
    virtual void gsSetFontUnderLine(short v) {}
    virtual void gsSetFontStrikethru(short v) {}
    virtual void gsSetDimensionColor(long color) {}
    // The world window (x1, y1)-(x2, y2) onto the device, unconverted.
    virtual void gsSetScaleArea(double x1, double y1, double x2, double y2) {}
};

} // namespace cadapi
