#pragma once

// One generated page: the drawing operations of a report page in page
// coordinates (twips from the paper's top left corner). The viewer, the
// printer path and the PDF exporter all draw from this one list.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace report {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kTwipsPerInch = 1440.0;

// Line styles shared by controls and the page canvas: 0 none, 1 solid,
// 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot.
enum class LineStyle { Transparent = 0, Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5 };

struct Pen
{
    QColor color = Qt::black;
    double width = 15.0; // twips
    LineStyle style = LineStyle::Solid;

    bool visible() const { return style != LineStyle::Transparent && color.alpha() != 0; }
    // Dash pattern in multiples of the pen width (empty for solid).
    std::vector<double> dashPattern() const;
};

// Line weights are whole numbers; 0 is the thinnest line the device draws.
double lineWeightToTwips(int weight);

struct FontSpec
{
    QString name = QStringLiteral("ＭＳ 明朝");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

enum class Align { Left = 0, Right = 1, Center = 2 };
// Where a box's lines stand between its top and its foot.
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

// The drawn shapes take their clip last and optional, so that a shape
// written as its points and pen stays unclipped.
struct LineOp
{
    LineOp() = default;
    LineOp(QPointF from, QPointF to, Pen pen, QRectF clip = {}) : from(from), to(to), pen(pen), clip(clip) {}

    QPointF from, to;
    Pen pen;
    QRectF clip; // empty: not clipped
};

struct RectOp
{
    RectOp() = default;
    RectOp(QRectF rect, Pen pen, QColor fill, bool ellipse = false, QRectF clip = {})
        : rect(rect), pen(pen), fill(fill), ellipse(ellipse), clip(clip)
    {
    }

    QRectF rect;
    Pen pen;              // Transparent: no border
    QColor fill;          // invalid or alpha 0: not filled
    bool ellipse = false; // the ellipse inscribed in rect
    QRectF clip;          // empty: not clipped
};

struct PolygonOp
{
    PolygonOp() = default;
    PolygonOp(QPolygonF points, Pen pen, QColor fill, bool closed = true, QRectF clip = {})
        : points(std::move(points)), pen(pen), fill(fill), closed(closed), clip(clip)
    {
    }

    QPolygonF points;
    Pen pen;
    QColor fill;
    bool closed = true;
    QRectF clip; // empty: not clipped
    // Filled by the even-odd rule: a figure of several rings joined into one
    // (a glyph, a frame and its hole) keeps its holes.
    bool evenOdd = false;
};

// One line of text already laid out: its baseline origin, rotated by angle
// (degrees, counter-clockwise) about that origin.
struct TextOp
{
    QPointF origin;
    QString text;
    FontSpec font;
    QColor color = Qt::black;
    double angle = 0.0;
    double width = 0.0; // advance of the text in twips, for underlines
    QRectF clip;        // empty: not clipped
    // On the first line of a text its box could not hold even at the
    // smallest size: the whole text, of which only the lines drawn print.
    QString cutFrom;
};

// The image as drawn upright. A photo read from a JPEG file carries that
// file too: a PDF holds its bytes as they stand, turned as the camera's
// orientation tag asks, and the image then only serves the screen and the
// printer.
struct ImageOp
{
    QRectF rect;
    QImage image;
    QRectF clip;     // empty: not clipped
    QByteArray jpeg; // empty: none
};

// Pictures print at no more than this many dots per inch of their frame,
// about what a printer resolves; more pixels only make files larger.
constexpr double kPictureDpi = 300.0;

// The pixel size a picture of `size` needs to print in a frame of `frame`
// twips: its own size when that is no more than kPictureDpi needs, else
// that resolution's, keeping the picture's proportions.
QSize printedPictureSize(QSize size, QSizeF frame);

using DrawOp = std::variant<LineOp, RectOp, PolygonOp, TextOp, ImageOp>;

// Paper size of a Windows paper code in twips, portrait; A4 for unknown codes.
QSizeF paperSizeTwips(int paperCode);

struct Page
{
    QSizeF size; // paper size in twips, orientation applied
    std::vector<DrawOp> ops;
};

} // namespace report
