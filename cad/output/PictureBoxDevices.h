#pragma once

// The screen and printer devices: one picture-box drawing code over the
// control's picture box and over the printer's page. Both receive world X
// and mirrored world Y and map them with the box's user scale.

#include "output/DeviceState.h"

#include <set>

namespace gdi {
class PictureBox;
}

namespace cadapi {
class OutputRoot;
}

namespace cadoutput {

class PictureBoxDevice : public AttributeDevice
{
public:
    explicit PictureBoxDevice(const char* tag) : AttributeDevice(tag) {}

    void gsPoint(double x, double y) override;
    void gsLine(double xs, double ys, double xe, double ye) override;
    void gsLinePath(const std::vector<double>& x, const std::vector<double>& y) override;
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsFillBox(double xs, double ys, double xe, double ye) override;
    void gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y) override;
    void gsFillCircleWithLineColor(double xc, double yc, double r) override;
    long gsPictureFile(const std::string& path, double x, double y, double dblW, double dblH, double dblAngle,
                       short intMirror) override;

    void gsSetLineStyle(long style) override;
    void gsSetLineWidth(long width) override;
    void gsSetLineColor(long colour) override;
    void gsSetPaintStyle(long style) override;
    void gsSetPaintBackColor(long colour) override;
    void gsSetPaintForeColor(long colour) override;
    void gsSetFontColor(long colour) override;
    void gsSetFontName(const std::string& name) override;
    void gsSetFontBold(short flag) override;
    void gsSetFontItalic(short flag) override;
    void gsSetFontStrikethru(short flag) override;
    void gsSetFontUnderLine(short flag) override;
    void gsSetFontSize(short size) override;
    void gsSetScaleArea(double x1, double y1, double x2, double y2) override;

protected:
    // The box drawn on; none: the drawing members draw nothing.
    virtual gdi::PictureBox* box() = 0;
    // Pen width of a line width on this device.
    virtual int drawWidthOf(long width) const = 0;
    // The printer also strokes the filled polygon's outline once more.
    virtual bool strokesPolygonOutline() const { return false; }
    // The printer names the line colour with every line; the screen draws
    // in the box's fore colour, which the font colour also sets.
    virtual bool linesInLineColour() const { return false; }

private:
    std::set<std::string> m_reportedPictures;
};

// The control's picture box (output mode 1).
class clsOutputPicyureBox : public PictureBoxDevice
{
public:
    clsOutputPicyureBox() : PictureBoxDevice("clsOutputPicyureBox") {}
    gdi::PictureBox* PictureBox();
    void gsCLS() override;
    void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                double dblHeight, double dblRotate, double dblSlant, short intMirror) override;

protected:
    gdi::PictureBox* box() override { return PictureBox(); }
    int drawWidthOf(long width) const override { return int(width); }
};

// The printer's page (output mode 2). The print job hands it the page's box.
class clsOutputPrinter : public PictureBoxDevice
{
public:
    clsOutputPrinter() : PictureBoxDevice("clsOutputPrinter") {}
    void setPrinterBox(gdi::PictureBox* page) { m_page = page; }
    void gsCLS() override {}
    void gsFillBoxWithLineColor(double xs, double ys, double xe, double ye) override;
    void gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                double dblHeight, double dblRotate, double dblSlant, short intMirror) override;
    // The corners in single precision, to three decimals.
    void gsSetScaleArea(double x1, double y1, double x2, double y2) override;

protected:
    gdi::PictureBox* box() override { return m_page; }
    // One step is three printer dots, the thinnest line two.
    int drawWidthOf(long width) const override { return width == 1 ? 2 : int(width * 3); }
    bool strokesPolygonOutline() const override { return true; }
    bool linesInLineColour() const override { return true; }

private:
    gdi::PictureBox* m_page = nullptr;
};

} // namespace cadoutput
