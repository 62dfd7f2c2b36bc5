#pragma once

// The devices that store what they receive instead of showing it: the
// metafile device context (output mode 3), the PDF page (mode 4) and the
// recording device of the tests. They receive device coordinates.

#include "output/DeviceState.h"

#include <memory>
#include <string>
#include <vector>

class clsPDF;

namespace gdi {
class EmfWriter;
}

namespace cadapi {
class OutputRoot;
}

namespace cadoutput {

// Attributes kept as the dispatcher sets them; drawing members left to the
// device.
class StoringDevice : public AttributeDevice
{
public:
    explicit StoringDevice(const char* tag) : AttributeDevice(tag) {}

    void gsCLS() override {}
    void gsSetLineStyle(long style) override { m_state.lineStyle = style; }
    void gsSetLineWidth(long width) override { m_state.lineWidth = width; }
    void gsSetLineColor(long colour) override { m_state.lineColor = colour; }
    void gsSetPaintStyle(long style) override { m_state.paintStyle = style; }
    void gsSetPaintBackColor(long colour) override { m_state.paintBackColor = colour; }
    void gsSetPaintForeColor(long colour) override { m_state.paintForeColor = colour; }
    void gsSetFontColor(long colour) override { m_state.fontColor = colour; }
    void gsSetFontName(const std::string& name) override { m_state.fontName = name; }
    void gsSetFontBold(short flag) override { m_state.fontBold = flag; }
    void gsSetFontItalic(short flag) override { m_state.fontItalic = flag; }
    void gsSetFontStrikethru(short flag) override { m_state.fontStrikethru = flag; }
    void gsSetFontUnderLine(short flag) override { m_state.fontUnderLine = flag; }
    void gsSetFontSize(short size) override { m_state.fontSize = size; }
    void gsSetScaleArea(double, double, double, double) override {}

protected:
    // A radius given in world units, in this device's units.
    double radiusOnDevice(double r) const;
};

// Hatch lines of a fill style (2 horizontal, 3 vertical, 4 upward, 5
// downward diagonal, 6 cross, 7 diagonal cross) inside a polygon (1-based
// points), spacing apart.
struct HatchSegment
{
    double x1, y1, x2, y2;
};
std::vector<HatchSegment> hatchSegments(long count, const std::vector<double>& x, const std::vector<double>& y,
                                        int style, double spacing);

// Points of a disc of radius r about (xc, yc), 1-based, closed.
void discPolygon(double xc, double yc, double r, std::vector<double>& x, std::vector<double>& y);

// GDI records into the metafile the dispatcher holds as its device context.
class clsOutputDC : public StoringDevice
{
public:
    clsOutputDC() : StoringDevice("clsOutputDC") {}
    gdi::EmfWriter* hdc() const { return m_hdc; }
    void setHdc(gdi::EmfWriter* hdc) { m_hdc = hdc; }

    void gsPoint(double x, double y) override;
    void gsLine(double xs, double ys, double xe, double ye) override;
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsFillBox(double xs, double ys, double xe, double ye) override;
    void gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    void gsFillCircleWithLineColor(double xc, double yc, double r) override;
    void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                double dblHeight, double dblRotate, double dblSlant, short intMirror) override;
    long gsPictureFile(const std::string&, double, double, double, double, double, short) override { return 0; }
    void gsSetLineStyle(long style) override { m_state.lineStyle = short(style); }
    void gsSetLineWidth(long width) override { m_state.lineWidth = short(width); }

private:
    gdi::EmfWriter* m_hdc = nullptr;
};

// Pages of a PDF file through the PDF writer, in whole points.
class clsOutputPDF : public StoringDevice
{
public:
    clsOutputPDF();
    ~clsOutputPDF() override;
    clsPDF* writer() { return m_writer.get(); }

    long gfPdfOpen(const std::string& strFileName);
    long gfPdfClose();
    long gfPdfCancel();
    long gfStartPage();
    long gfEndPage();

    void gsPoint(double, double) override {}
    void gsLine(double xs, double ys, double xe, double ye) override;
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsFillBox(double xs, double ys, double xe, double ye) override;
    void gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    void gsFillCircleWithLineColor(double xc, double yc, double r) override;
    void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                double dblHeight, double dblRotate, double dblSlant, short intMirror) override;
    long gsPictureFile(const std::string&, double, double, double, double, double, short) override { return 0; }
    void gsSetLineStyle(long style) override;
    void gsSetLineWidth(long width) override;
    void gsSetLineColor(long colour) override;
    void gsSetPaintForeColor(long colour) override;
    void gsSetFontColor(long colour) override;
    void gsSetFontName(const std::string& name) override;

private:
    std::unique_ptr<clsPDF> m_writer;
};

// Logs every call it receives, one line each, for tests.
class RecordingDevice : public StoringDevice
{
public:
    RecordingDevice() : StoringDevice("clsOutputRecording") {}
    std::vector<std::string> calls;

    void gsCLS() override;
    void gsPoint(double x, double y) override;
    void gsLine(double xs, double ys, double xe, double ye) override;
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsFillBox(double xs, double ys, double xe, double ye) override;
    void gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    void gsFillCircleWithLineColor(double xc, double yc, double r) override;
    void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                double dblHeight, double dblRotate, double dblSlant, short intMirror) override;
    long gsPictureFile(const std::string& path, double x, double y, double dblW, double dblH, double dblAngle,
                       short intMirror) override;
    void gsSetLineStyle(long style) override;
    void gsSetLineWidth(long width) override;
    void gsSetLineColor(long colour) override;
    void gsSetPaintStyle(long style) override;
    void gsSetPaintForeColor(long colour) override;
    void gsSetPaintBackColor(long colour) override;
    void gsSetFontColor(long colour) override;
    void gsSetScaleArea(double x1, double y1, double x2, double y2) override;

private:
    void log(const std::string& name, std::initializer_list<double> values);
};

} // namespace cadoutput
