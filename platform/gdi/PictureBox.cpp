#include "gdi/PictureBox.h"

#include "gdi/Colour.h"

#include <QPaintDevice>

#include <cmath>
#include <sstream>

namespace gdi {

namespace {

// Pixel radius, outline included, up to which a filled circle on an image
// is a dot.
constexpr double kDotRadius = 5.0;
// True when no corner of the path turns by more than a right angle.
bool turnsAtMostSquare(const std::vector<QPoint>& points)
{
    for (std::size_t i = 2; i < points.size(); ++i) {
        const QPoint a = points[i - 1] - points[i - 2], b = points[i] - points[i - 1];
        if (qint64(a.x()) * b.x() + qint64(a.y()) * b.y() < 0)
            return false;
    }
    return true;
}

// The pixels a solid pen with round ends gives a level or plumb line between
// whole pixels: one pixel wide, the line's own from end to end; two pixels
// wide, the centres within one pixel of it, a rectangle reaching one pixel
// before its top left (the next centres lie farther than the round end
// reaches).
QRect levelRun(const QLine& line, int width)
{
    const int grow = width == 2 ? 1 : 0;
    return QRect(QPoint(std::min(line.x1(), line.x2()) - grow, std::min(line.y1(), line.y2()) - grow),
                 QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2())));
}

bool isLevelOrPlumb(const QLine& line)
{
    return (line.dx() == 0) != (line.dy() == 0);
}

// Lines waiting to be drawn together, at most.
constexpr std::size_t kMostPendingLines = 4096;

Qt::PenStyle penStyleOf(int drawStyle, int width)
{
    // Windows draws styled pens only one pixel wide; wider pens are solid.
    if (drawStyle == 5)
        return Qt::NoPen;
    if (width > 1)
        return Qt::SolidLine;
    switch (drawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

Qt::BrushStyle brushStyleOf(int fillStyle)
{
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

PictureBox::PictureBox(int width, int height)
    : m_image(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32))
{
    m_device = m_image.get();
    m_image->fill(toQColor(BackColor));
    ScaleReset();
}

PictureBox::PictureBox(QPaintDevice& device) : m_device(&device)
{
    ScaleReset();
}

PictureBox::~PictureBox()
{
    finish();
}

void PictureBox::resize(int width, int height)
{
    if (!m_image)
        return;
    finish();
    *m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_image->fill(toQColor(BackColor));
    if (!m_userScale)
        ScaleReset();
}

const QImage& PictureBox::image()
{
    finish();
    static const QImage none;
    return m_image ? *m_image : none;
}

void PictureBox::finish()
{
    drawPendingLines();
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

void PictureBox::begin()
{
    if (m_painter)
        return;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        m_painter.reset();
        throw std::runtime_error("the drawing surface cannot be opened");
    }
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setBackgroundMode(Qt::TransparentMode);
}

void PictureBox::drawPendingLines()
{
    if (m_pendingLines.empty())
        return;
    begin();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A level or plumb line is filled straight. All lines here share one
    // opaque pen, so the order they are drawn in leaves the same pixels.
    const QColor colour = m_pendingPen.color();
    auto slanting = m_pendingLines.begin();
    for (const QLine& line : m_pendingLines) {
        if (isLevelOrPlumb(line))
            m_painter->fillRect(levelRun(line, 1), colour);
        else
            *slanting++ = line;
    }
    m_painter->setPen(m_pendingPen);
    m_painter->drawLines(m_pendingLines.data(), int(slanting - m_pendingLines.begin()));
    m_pendingLines.clear();
}

QPainter& PictureBox::painter()
{
    begin();
    // Whatever comes next is drawn over the lines before it.
    drawPendingLines();
    // XOR works on the raw pixels; antialiasing would leave half-tones that
    // a second XOR cannot take away.
    m_painter->setCompositionMode(DrawMode == 7 ? QPainter::RasterOp_SourceXorDestination
                                                : QPainter::CompositionMode_SourceOver);
    return *m_painter;
}

void PictureBox::Scale(double x1, double y1, double x2, double y2)
{
    m_left = x1;
    m_top = y1;
    m_width = x2 - x1;
    m_height = y2 - y1;
    m_userScale = true;
}

void PictureBox::ScaleReset()
{
    m_left = 0;
    m_top = 0;
    m_width = pixelWidth();
    m_height = pixelHeight();
    m_userScale = false;
}

double PictureBox::ScaleX(double width) const
{
    return width * pixelWidth() / m_width;
}

double PictureBox::ScaleY(double height) const
{
    return height * pixelHeight() / m_height;
}

double PictureBox::fromPixelsX(double px) const
{
    return m_left + px * m_width / pixelWidth();
}

double PictureBox::fromPixelsY(double py) const
{
    return m_top + py * m_height / pixelHeight();
}

bool PictureBox::setFontName(const std::string& face)
{
    if (!isKnownFace(face))
        return false;
    Font.name = face;
    return true;
}

QPen PictureBox::currentPen(long colour) const
{
    const int width = std::max(DrawWidth, 1);
    if (colour == m_penColour && width == m_penWidth && DrawStyle == m_penStyle)
        return m_pen;
    QPen pen(toQColor(colour), width, penStyleOf(DrawStyle, width), Qt::RoundCap, Qt::RoundJoin);
    if (width == 1)
        pen.setCosmetic(true);
    m_pen = pen;
    m_penColour = colour;
    m_penWidth = width;
    m_penStyle = DrawStyle;
    return pen;
}

QBrush PictureBox::currentBrush() const
{
    const Qt::BrushStyle style = brushStyleOf(FillStyle);
    if (style == Qt::NoBrush || !isColour(FillColor))
        return Qt::NoBrush;
    return QBrush(toQColor(FillColor), style);
}

void PictureBox::note(const std::string& line)
{
    if (m_log)
        m_log->push_back(line);
}

void PictureBox::Cls()
{
    finish();
    if (m_image) {
        m_image->fill(toQColor(BackColor));
    } else {
        QPainter& p = painter();
        p.fillRect(QRect(0, 0, pixelWidth(), pixelHeight()), toQColor(BackColor));
    }
    CurrentX = m_left;
    CurrentY = m_top;
    note("Cls");
}

void PictureBox::setFontSize(double points)
{
    Font.size = points * 96.0 / 72.0;
}

void PictureBox::Print(const std::string& text)
{
    const QString t = QString::fromStdString(text);
    const QPointF at = toPixels(CurrentX, CurrentY);
    QPainter& p = painter();
    p.setPen(toQColor(ForeColor));
    p.setFont(makeFont(Font, Font.size));
    p.drawText(QPointF(at.x(), at.y() + fontAscent(Font, Font.size, m_device)), t);
    if (m_log) {
        std::ostringstream s;
        s << "Print " << CurrentX << ' ' << CurrentY << ' ' << FontSize() << ' ' << text;
        note(s.str());
    }
    CurrentX = m_left;
    CurrentY = fromPixelsY(at.y() + textExtent(Font, Font.size, t, m_device).height());
}

void PictureBox::PSet(double x, double y, std::optional<long> colour)
{
    const long c = colour.value_or(ForeColor);
    QPainter& p = painter();
    p.setPen(QPen(toQColor(c), 1));
    p.drawPoint(toPixelPoint(x, y));
    note("PSet");
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<long> colour)
{
    linePixels(QLine(toPixelPoint(x1, y1), toPixelPoint(x2, y2)), currentPen(colour.value_or(ForeColor)));
    if (m_log) {
        std::ostringstream s;
        s << "Line " << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << " colour "
          << colour.value_or(ForeColor) << " width " << DrawWidth << " style " << DrawStyle;
        note(s.str());
    }
}

void PictureBox::Box(double x1, double y1, double x2, double y2, std::optional<long> colour, bool fill)
{
    const long c = colour.value_or(ForeColor);
    QPainter& p = painter();
    const QRect r = QRect(toPixelPoint(x1, y1), toPixelPoint(x2, y2)).normalized();
    if (fill) {
        p.fillRect(r.adjusted(0, 0, 1, 1), toQColor(c));
    } else {
        p.setPen(currentPen(c));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    note(fill ? "BoxFill" : "Box");
}

void PictureBox::Circle(double x, double y, double radius, std::optional<long> colour, double aspect)
{
    const long c = colour.value_or(ForeColor);
    double rx = std::fabs(ScaleX(radius));
    double ry = rx;
    if (aspect > 0 && aspect < 1)
        ry = rx * aspect;
    else if (aspect > 1)
        rx = ry / aspect;
    QPainter& p = painter();
    const QPen pen = currentPen(c);
    const QBrush brush = currentBrush();
    const QPointF centre = toPixels(x, y);
    // A dot (a dimension's end, a marked point: filled in its outline's
    // colour) comes thousands at a time: on whole pixels the image's painter
    // draws it straight, not through curves. A wider outline only makes the
    // dot larger by half its width.
    const bool dot = m_image && brush.style() == Qt::SolidPattern && brush.color() == pen.color();
    const double grow = pen.width() > 1 ? pen.width() / 2.0 : 0;
    if (dot && rx + grow <= kDotRadius && ry + grow <= kDotRadius) {
        const int cx = int(std::nearbyint(centre.x())), cy = int(std::nearbyint(centre.y()));
        const int ix = std::max(1, int(std::nearbyint(rx + grow))), iy = std::max(1, int(std::nearbyint(ry + grow)));
        p.setPen(grow > 0 ? QPen(Qt::NoPen) : pen);
        p.setBrush(brush);
        p.drawEllipse(QRect(cx - ix, cy - iy, 2 * ix, 2 * iy));
    } else {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawEllipse(centre, rx, ry);
    }
    note("Circle");
}

void PictureBox::polygonPixels(const std::vector<QPoint>& points)
{
    note("Polygon " + std::to_string(points.size()));
    if (points.empty())
        return;
    QPainter& p = painter();
    p.setPen(currentPen(ForeColor));
    p.setBrush(currentBrush());
    p.drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
}

void PictureBox::polylinePixels(const std::vector<QPoint>& points, std::optional<long> colour)
{
    note("Polyline " + std::to_string(points.size()));
    if (points.size() < 2)
        return;
    QPainter& p = painter();
    QPen pen = currentPen(colour.value_or(ForeColor));
    if (pen.width() == 2 && pen.joinStyle() == Qt::RoundJoin && turnsAtMostSquare(points)) {
        // A two-pixel pen on whole-pixel points: where no corner turns by
        // more than a right angle, a pointed corner covers the very pixel
        // centres a round one does (none lies between one pixel and the
        // corner's point, at most the square root of two away), and the
        // painter draws it without curves. Zoomed-in arcs come by the
        // thousand.
        pen.setJoinStyle(Qt::MiterJoin);
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), int(points.size()));
}

void PictureBox::linePixels(const QLine& line, const QPen& pen)
{
    // Opaque, solid and round-ended, copied onto the image: the pixels do not
    // depend on the order or the way lines are drawn.
    const bool copied = m_image && DrawMode != 7 && pen.style() == Qt::SolidLine && pen.capStyle() == Qt::RoundCap
                        && pen.color().alpha() == 255;
    if (copied && pen.widthF() <= 1) {
        // A drawing's lines come thousands at a time in one pen, and each
        // call of the painter sets up its stroker again: they are drawn
        // together, before anything else is drawn over them. Thin solid
        // lines copied onto the image give the same pixels in one call or
        // many.
        if (!m_pendingLines.empty() && pen != m_pendingPen)
            drawPendingLines();
        if (m_pendingLines.empty())
            m_pendingPen = pen;
        m_pendingLines.push_back(line);
        if (m_pendingLines.size() >= kMostPendingLines)
            drawPendingLines();
        return;
    }
    QPainter& p = painter();
    if (copied && pen.widthF() == 2 && isLevelOrPlumb(line)) {
        // Filled without the stroker's curves: small texts' grey dashes
        // come this way.
        p.fillRect(levelRun(line, 2), pen.color());
        return;
    }
    p.setPen(pen);
    p.drawLine(line);
}

void PictureBox::drawImagePixels(const QRect& target, const QImage& image)
{
    QPainter& p = painter();
    p.drawImage(target, image);
    note("Image");
}

} // namespace gdi
