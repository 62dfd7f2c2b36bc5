#pragma once

// The picture-box drawing model over a backing image or a printer page: user
// scale, Cls, PSet, Line (plain, box, filled box), Circle with aspect ratio,
// draw width, style and mode (13 copy, 7 XOR, never antialiased), fill style
// and colour, hatches, fonts, and polygons on the box's device context in
// pixels; text printed at the current position. The screen widget only
// copies the image; drawing happens here. A log set on the box records each
// operation (the recording mode of the tests).

#include "gdi/Fonts.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPaintDevice;

namespace gdi {

// A log of what reached a surface, one line per operation, for tests.
using SurfaceLog = std::vector<std::string>;

class PictureBox
{
public:
    // A box with its own image of width x height pixels.
    PictureBox(int width, int height);
    // A box drawing on a device that another owner keeps (a printer page).
    explicit PictureBox(QPaintDevice& device);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Every point drawn asks for the size: an own image answers without the
    // device's virtual metric.
    int pixelWidth() const { return m_image ? m_image->width() : m_device->width(); }
    int pixelHeight() const { return m_image ? m_image->height() : m_device->height(); }
    // Image boxes only: a new size keeps the user scale's window.
    void resize(int width, int height);
    // The image with every drawing so far (image boxes only).
    const QImage& image();
    // Ends the drawing in progress (a printer page before the job ends).
    void finish();
    QPaintDevice* device() const { return m_device; }
    // The painter of the box, in pixels, set for the current draw mode.
    QPainter& painter();

    // User scale: (left, top) is the top-left corner, the sizes may be negative.
    void Scale(double x1, double y1, double x2, double y2);
    void ScaleReset();
    double ScaleLeft() const { return m_left; }
    double ScaleTop() const { return m_top; }
    double ScaleWidth() const { return m_width; }
    double ScaleHeight() const { return m_height; }
    // The user scale as it stands, for many points in a row.
    struct PixelScale
    {
        double left, top, width, height, pixelWidth, pixelHeight;
        QPointF at(double x, double y) const
        {
            return {(x - left) * pixelWidth / width, (y - top) * pixelHeight / height};
        }
        // Rounded, halves to even.
        QPoint point(double x, double y) const
        {
            const QPointF p = at(x, y);
            return {int(nearestEven(p.x())), int(nearestEven(p.y()))};
        }
    };
    PixelScale pixelScale() const
    {
        return {m_left, m_top, m_width, m_height, double(pixelWidth()), double(pixelHeight())};
    }
    QPointF toPixels(double x, double y) const { return pixelScale().at(x, y); }
    // Rounded, halves to even.
    QPoint toPixelPoint(double x, double y) const { return pixelScale().point(x, y); }
    // Halves to even without a call: below 2^51 adding and taking away
    // 1.5 * 2^52 leaves the nearest whole number, as the processor rounds.
    static double nearestEven(double v)
    {
        constexpr double kShift = 6755399441055744.0;
        return std::fabs(v) < 2251799813685248.0 ? (v + kShift) - kShift : std::nearbyint(v);
    }
    double ScaleX(double width) const;  // user width to pixels
    double ScaleY(double height) const; // user height to pixels
    double fromPixelsX(double px) const;
    double fromPixelsY(double py) const;

    long ForeColor = 0;
    long BackColor = 0xFFFFFF;
    long FillColor = 0;
    int FillStyle = 1;   // 0 solid, 1 transparent, 2-7 hatches
    int DrawWidth = 1;   // pixels
    int DrawStyle = 0;   // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside
    int DrawMode = 13;   // 13 copy pen, 7 XOR pen
    FontSpec Font{"ＭＳ ゴシック", 9};
    // Sets the font face; false (nothing changed) for a face that is not
    // installed.
    bool setFontName(const std::string& face);

    // The print position in user units: the top-left corner of the next
    // printed text. Cls puts it back to the top-left corner of the scale.
    double CurrentX = 0;
    double CurrentY = 0;
    // The character size of printed text, in points (the font's em at
    // 96 pixels to the inch).
    double FontSize() const { return Font.size * 72.0 / 96.0; }
    void setFontSize(double points);

    void Cls();
    // Prints the text with its top-left corner at (CurrentX, CurrentY) in
    // ForeColor; the position moves to the start of the next line.
    void Print(const std::string& text);
    void PSet(double x, double y, std::optional<long> colour = {});
    void Line(double x1, double y1, double x2, double y2, std::optional<long> colour = {});
    // The box form of Line: outline in the colour (ForeColor without one);
    // filled solid with that colour when fill is set.
    void Box(double x1, double y1, double x2, double y2, std::optional<long> colour, bool fill);
    // Circle or ellipse: radius in horizontal user units; an aspect below 1
    // squeezes the height, above 1 the width. Filled by FillStyle/FillColor,
    // outlined in the colour (ForeColor without one).
    void Circle(double x, double y, double radius, std::optional<long> colour = {}, double aspect = 1.0);

    // The device context's own calls, in pixels: filled with FillStyle and
    // FillColor, outlined in the current pen.
    void polygonPixels(const std::vector<QPoint>& points);
    void polylinePixels(const std::vector<QPoint>& points, std::optional<long> colour = {});
    // A line between whole pixels in the pen.
    void linePixels(const QLine& line, const QPen& pen);
    // An image into the pixel rectangle (already turned and flipped).
    void drawImagePixels(const QRect& target, const QImage& image);

    void setLog(SurfaceLog* log) { m_log = log; }

private:
    void begin();
    QPen currentPen(long colour) const;
    // The pen last made, for the next line of the same colour, width and
    // style (a drawing's lines come thousands at a time in one pen).
    mutable QPen m_pen;
    mutable long m_penColour = -1;
    mutable int m_penWidth = -1, m_penStyle = -1;
    QBrush currentBrush() const;
    void note(const std::string& line);
    // Lines on the image in one solid pen, not yet drawn.
    void drawPendingLines();
    std::vector<QLine> m_pendingLines;
    QPen m_pendingPen;

    std::unique_ptr<QImage> m_image;
    QPaintDevice* m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    double m_left = 0, m_top = 0, m_width = 1, m_height = 1;
    bool m_userScale = false;
    SurfaceLog* m_log = nullptr;
};

// Brush style of a fill style code: 0 solid, 1 none, 2 horizontal, 3
// vertical, 4 upward diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross.
Qt::BrushStyle brushStyleOf(int fillStyle);

} // namespace gdi
