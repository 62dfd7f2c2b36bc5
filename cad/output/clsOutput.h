/*
 * Declares the dispatcher between the figure code and four devices held by value: screen, printer,
 * device context and PDF. Shape calls arrive through the OutputDispatcher interface and the
 * compound ones share the private ms helpers, while colour, style and font settings go through
 * forward() to the device that is current at that moment. The output mode comes from the root, so
 * clsRoot() belongs before the first drawing call. A setting acts on what is drawn after it, which
 * makes the order of setting and shape calls matter.
 */
#pragma once

#include "output/mod_DrawLibrary.h"

// The one drawing surface of the engine: picks the device of the root's
// output mode for every call, converts world coordinates to what the device
// takes, turns every compound shape into lines, polylines and polygons, and
// draws the composite figures (markers, dimensions, leaders, pictures,
// database-reference figures).

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "api/OutputDispatcher.h"
#include "output/PictureBoxDevices.h"
#include "output/StoredDevices.h"

#include <array>

namespace cadapi {
class DbReference;
class OutputRoot;
} // namespace cadapi

namespace cadoutput {

// The devices are members, so the references from clsPictureBox(), clsPrinter(), clsDC() and
// clsPDF() stay valid just as long as this object lives.
class clsOutput : public cadapi::EngineObject, public cadapi::OutputDispatcher
{
public:
    clsOutput();
    ~clsOutput() override;

    void clsRoot(cadapi::OutputRoot* root);
    // Passing a CadRoot* on as an OutputRoot* needs the full CadRoot type, so api/CadRoot.h must
    // stay included here although OutputRoot itself is only forward declared.
    void setClsRoot(cadapi::CadRoot* root) override { clsRoot(root); }
    void gsClass_Terminate() override;
    cadapi::OutputRoot* root() const { return m_root; }

    clsOutputPicyureBox& clsPictureBox() { return m_screen; }
    clsOutputPrinter& clsPrinter() { return m_printer; }
    clsOutputDC& clsDC() { return m_dc; }
    clsOutputPDF& clsPDF() { return m_pdf; }
    gdi::EmfWriter* hdc() const { return m_dc.hdc(); }
    // The writer belongs to the DC device alone; setting it neither changes the output mode nor
    // touches the other devices.
    void setHdc(gdi::EmfWriter* hdc) { m_dc.setHdc(hdc); }
    // Puts another device (a recording device) in the place of a mode's own
    // one; nullptr gives the place back.
    void installDevice(short mode, cadapi::OutputDevice* device);
    // Null is a valid state: clsOutputFigure asks dbReference() at the start of each walk and
    // skips its redraw notice when there is none.
    void setDbReference(cadapi::DbReference* reference) { m_dbReference = reference; }
    cadapi::DbReference* dbReference() const { return m_dbReference; }

    // The result can be null, as the test in forward() shows, so a caller has to check it before
    // drawing.
    cadapi::OutputDevice* currentDevice() override;
    double dblScale() const override { return m_dblScale; }
    void setDblScale(double value) override { m_dblScale = value; }
    short intDbTextFormat() const override { return m_intDbTextFormat; }
    void setIntDbTextFormat(short value) override { m_intDbTextFormat = value; }

    void gsCLS() override;
    void gsMarker(short type, short size, double x, double y, double angle) override;
    void gsPoint(double x, double y) override;
    void gsLine(double xs, double ys, double xe, double ye) override;
    // clsOutputFigure pairs the FixWidth calls with gsSetLineWidthFixWidth(1) for its selection
    // frames and handles, while figures themselves use the plain calls and gsSetLineWidth().
    void gsLineFixWidth(double xs, double ys, double xe, double ye) override;
    void msLine(short fixed, double xs, double ys, double xe, double ye);
    void gsBox(double xs, double ys, double xe, double ye) override;
    void gsBoxFixWidth(double xs, double ys, double xe, double ye) override;
    void gsFillBox(double xs, double ys, double xe, double ye) override;
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsFillBoxWithLineColor_API(double xs, double ys, double xe, double ye) override;
    // Vertices occupy elements 1 to count and element 0 is no vertex, so a path of 3 points needs
    // vectors of at least 4 elements.
    void gsPolyLine(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    void gsPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    // Unlike gsPolygon(), this takes its arrays by non-const reference, so a caller that needs its
    // vertices unchanged must pass copies, as CB_Polygon() does.
    void gsFillPolygon(long count, std::vector<double>& x, std::vector<double>& y) override;
    void gsTriangle(double xa, double ya, double xb, double yb, double xc, double yc) override;
    void gsFillTriangle(double xa, double ya, double xb, double yb, double xc, double yc) override;
    void gsQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                      double yd) override;
    void gsFillQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                          double yd) override;
    void gsFillCircleWithLineColor(double x, double y, double r) override;
    void gsCircle(double xc, double yc, double r) override;
    void gsFillCircle(double xc, double yc, double r) override;
    // The Ex forms describe a shape by its centre and two further coordinate pairs, one for each
    // axis, where the plain forms take radii and, for ellipses, a rotation.
    void gsExCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) override;
    void gsExFillCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy) override;
    void gsArc(double xc, double yc, double r, double sAngle, double eAngle) override;
    void gsExArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                 double eAngle) override;
    void gsShutArc(double xc, double yc, double r, double sAngle, double eAngle) override;
    void gsEXShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                     double eAngle) override;
    void gsFillShutArc(double xc, double yc, double r, double sAngle, double eAngle) override;
    void gsEXFillShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                         double eAngle) override;
    void gsEllipse(double xc, double yc, double xr, double yr, double rotate) override;
    void gsEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) override;
    void gsFillEllipse(double xc, double yc, double xr, double yr, double rotate) override;
    void gsEXFillEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy) override;
    void gsEllipseArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                      double eAngle) override;
    void gsEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                        double eAngle) override;
    void gsEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                          double eAngle) override;
    void gsEXEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                            double eAngle) override;
    void gsFillEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                              double eAngle) override;
    void gsEXFillEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                double sAngle, double eAngle) override;
    void gsText(const std::string& text, short intFontSize, double x1, double y1, double x2, double y2, double x3,
                double y3, double x4, double y4) override;
    void gsDimension(double xs, double ys, double xe, double ye, short sType, short eType, double pos, double out,
                     double away) override;
    // Corners 1, 2, 3, 4 do not run round the outline here: the closed path is 1, 2, 4, 3, the
    // order CB_Drawer() uses for its handles.
    void gsDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  short sType, short eType, double pos, double out, double away) override;
    void gsPictureFile(const std::string& path, double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) override;
    void gsDBFile(const std::string& strFileName, const std::string& strTableName, const std::string& strFieldName,
                  const std::string& strRefType, const std::string& strFirstNo, const std::string& strSecondNo,
                  double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd) override;

    void gsSetLineColor(long colour) override;
    void gsSetLineStyle(long style) override;
    void gsSetLineWidth(long width) override;
    void gsSetLineWidthFixWidth(long width) override;
    short gfGetLineWidth() override;
    void gsSetPaintForeColor(long colour) override;
    void gsSetPaintBackColor(long colour) override;
    void gsSetPaintStyle(long style) override;
    // Only remembered here and not forwarded, unlike the other font settings; gsText() receives a
    // size of its own as an argument.
    void gsSetFontSize(short size) override { m_fontSize = size; }
    void gsSetFontColor(long colour) override;
    void gsSetFontName(const std::string& name) override;
    void gsSetFontBold(short flag) override;
    void gsSetFontItalic(short flag) override;
    void gsSetFontUnderLine(short flag) override;
    void gsSetFontStrikethru(short flag) override;
    // Dimensions share the line colour, so this also recolours plain lines drawn afterwards until
    // the next gsSetLineColor().
    void gsSetDimensionColor(long colour) override { gsSetLineColor(colour); }
    void gsSetScaleArea(double x1, double y1, double x2, double y2) override;

    long lastLineColor() const { return m_lastLineColor; }
    long lastFontColor() const { return m_lastFontColor; }

    // Conversions of the current mode (in place).
    void msToDevice(double& x, double& y);
    double mfLengthToDevice(double length);
    // One paper millimetre in the coordinates the current device receives.
    double dashUnit();

private:
    short mode() const;
    // Passes a setting to the current device, when there is one.
    template <typename Param, typename Value>
    void forward(void (cadapi::OutputDevice::*member)(Param), const Value& value)
    {
        // Param and Value are deduced separately because a setter may take a reference: for a
        // const std::string& parameter the member gives Param that reference type while the
        // argument gives Value as std::string, and a single type would make the deduction fail.
        // Without a current device the setting is dropped silently.
        if (cadapi::OutputDevice* d = currentDevice())
            (d->*member)(value);
    }
    void msBox(short fixed, double xs, double ys, double xe, double ye);
    // The kind of fill comes in as a pointer to a device member, which lets the box fills share
    // one routine and differ only in the device call they name.
    void msFilledBox(void (cadapi::OutputDevice::*fill)(double, double, double, double), double xs, double ys,
                     double xe, double ye);
    // Takes the device by reference, so the caller must have ruled out a null currentDevice()
    // beforehand.
    void styledLine(cadapi::OutputDevice& device, double xs, double ys, double xe, double ye);
    // The part of the current device that can show pieces of a styled line,
    // widened by a margin; nullptr when the device shows everything.
    const mod_DrawLibrary::VisibleArea* visibleArea(mod_DrawLibrary::VisibleArea& area);
    // A path of world points (1-based, as the polyline members take them).
    void msStyledPath(long count, const std::vector<double>& x, const std::vector<double>& y);
    void msApplyLineWidth(long width, bool scaled);
    void msEllipseOutline(double xc, double yc, double xr, double yr, double rotate, double s, double e,
                          short closed);
    void msEllipseFill(double xc, double yc, double xr, double yr, double rotate, double s, double e);
    void msDrawArrowHead(double tx, double ty, double angle);
    void msDrawEndDot(double x, double y);
    void msDimensionText(double xs, double ys, double xe, double ye, double pos, double away);
    // c holds four corners as x, y pairs: corner i, counted from 0, is c[2 * i] and c[2 * i + 1].
    // The array parameter is only a pointer, so nothing checks that eight values are there.
    void msDBDescription(const std::string& file, const std::string& table, const std::string& field,
                         const std::vector<std::string>& ref, const std::vector<std::string>& first,
                         const std::vector<std::string>& second, const double c[8]);
    // c is not const here, unlike in msGreyBox(), so a caller must not count on its corners being
    // unchanged afterwards.
    void msPlaceholder(const std::string& caption, double c[8]);
    void msGreyBox(const double c[8]);
    void msDBValueText(long code, short fit, const std::string& text, double c[8]);

    // Null until clsRoot() is called.
    cadapi::OutputRoot* m_root = nullptr;
    clsOutputPicyureBox m_screen;
    clsOutputPrinter m_printer;
    clsOutputDC m_dc;
    clsOutputPDF m_pdf;
    // The braces set all five slots to null, so no mode starts out with a replacement device.
    // Valid indexes are 0 to 4.
    std::array<cadapi::OutputDevice*, 5> m_installed{};
    cadapi::DbReference* m_dbReference = nullptr;
    double m_dblScale = 1.0;
    short m_intDbTextFormat = 0;
    // These two keep the colour last asked for, readable through lastLineColor() and
    // lastFontColor() without going to a device.
    long m_lastLineColor = 0;
    long m_lastFontColor = 0;
    short m_fontSize = 0;
};

// Splits a comma list into 1-based items (element 0 empty).
std::vector<std::string> gsSplitComma(const std::string& text);
// The number a text holds, 0 for a text that is no number.
double numberOrZero(const std::string& text);

} // namespace cadoutput
