#pragma once

// The drawing surface the thumbnail reader draws on: a picture with a user
// scale, a drawing colour and pen style, lines and single points. Subclasses
// put the primitives somewhere (a widget's backing image, a test's log).

#include <cstdint>
#include <vector>

namespace dxfthumb {

// Colours as the platform writes them: 0x00BBGGRR, or 0x800000nn for system
// colour nn.
using OleColor = std::uint32_t;
inline constexpr OleColor SysWindow = 0x80000005;
inline constexpr OleColor SysWindowText = 0x80000008;

class DxfPicture
{
public:
    // Outer size in twips; the scale starts as twips over the whole area.
    DxfPicture(double outerWidth, double outerHeight);
    virtual ~DxfPicture();

    void Cls();
    void Line(double x1, double y1, double x2, double y2);
    void PSet(double x, double y);
    // Sets the user scale: (x1, y1) is the top left corner, (x2, y2) the
    // bottom right one.
    void Scale(double x1, double y1, double x2, double y2);

    double ScaleLeft() const { return m_scaleLeft; }
    double ScaleTop() const { return m_scaleTop; }
    double ScaleWidth() const { return m_scaleWidth; }
    double ScaleHeight() const { return m_scaleHeight; }
    double Width() const { return m_outerWidth; }
    double Height() const { return m_outerHeight; }

    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor c);
    OleColor BackColor() const { return m_backColor; }
    // Like the platform's picture box, a new background erases the drawing.
    void setBackColor(OleColor c);
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style);

    // Every call is also made on the mirror (tests watch a widget this way).
    void setMirror(DxfPicture* mirror) { m_mirror = mirror; }

protected:
    virtual void clearDrawing() = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawPoint(double x, double y) = 0;

private:
    double m_outerWidth;
    double m_outerHeight;
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_scaleWidth;
    double m_scaleHeight;
    OleColor m_foreColor = SysWindowText;
    OleColor m_backColor = SysWindow;
    int m_drawStyle = 0;
    DxfPicture* m_mirror = nullptr;
};

// Keeps every primitive in user-scale numbers, as drawn.
class RecordingPicture : public DxfPicture
{
public:
    struct Primitive
    {
        enum Kind { Line, Point } kind;
        double x1, y1, x2, y2;
        OleColor color;
        int style;
    };

    RecordingPicture(double outerWidth = 2000, double outerHeight = 1500)
        : DxfPicture(outerWidth, outerHeight)
    {
    }

    const std::vector<Primitive>& primitives() const { return m_primitives; }
    int clearCount() const { return m_clears; }

protected:
    void clearDrawing() override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawPoint(double x, double y) override;

private:
    std::vector<Primitive> m_primitives;
    int m_clears = 0;
};

} // namespace dxfthumb
