#pragma once

// The one drawing surface the triangle net is drawn through, with its two
// adapters: a picture box (user scale, Cls, Line in a colour, text printed at
// the current position, dotted style, pen width, font size) and a report
// page canvas (twips, DrawLine, DrawText in a box, font size). The net code
// decides by `isPicture` which members it calls, as the two kinds differ.

#include <string>

namespace gdi {
class PictureBox;
}
namespace report {
class PageCanvas;
}

namespace area {

class NetCanvas
{
public:
    virtual ~NetCanvas() = default;
    virtual bool isPicture() const = 0;

    // Picture box members.
    virtual void Cls() {}
    virtual void Scale(double, double, double, double) {}
    virtual double ScaleTop() const { return 0; }
    virtual double ScaleWidth() const { return 1; }
    virtual double ScaleHeight() const { return 1; }
    virtual void setDrawStyle(int) {}
    virtual void setDrawWidth(int) {}
    virtual void setFontSize(double) {}
    virtual void setCurrent(double, double) {}
    virtual void Print(const std::string&) {}
    virtual void Line(double, double, double, double, long) {}
    // The box's size in twips (its container's units).
    virtual double widthTwips() const { return 0; }
    virtual double heightTwips() const { return 0; }

    // Report canvas members (page twips).
    virtual void DrawLine(double, double, double, double) {}
    virtual void DrawText(const std::string&, double, double, double, double) {}
};

class PictureNetCanvas final : public NetCanvas
{
public:
    explicit PictureNetCanvas(gdi::PictureBox& box) : m_box(box) {}
    bool isPicture() const override { return true; }
    void Cls() override;
    void Scale(double x1, double y1, double x2, double y2) override;
    double ScaleTop() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void setDrawStyle(int style) override;
    void setDrawWidth(int width) override;
    void setFontSize(double points) override;
    void setCurrent(double x, double y) override;
    void Print(const std::string& text) override;
    void Line(double x1, double y1, double x2, double y2, long colour) override;
    double widthTwips() const override;
    double heightTwips() const override;

private:
    gdi::PictureBox& m_box;
};

class ReportNetCanvas final : public NetCanvas
{
public:
    explicit ReportNetCanvas(report::PageCanvas& canvas) : m_canvas(canvas) {}
    bool isPicture() const override { return false; }
    void setFontSize(double points) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawText(const std::string& text, double x, double y, double w, double h) override;

private:
    report::PageCanvas& m_canvas;
};

} // namespace area
