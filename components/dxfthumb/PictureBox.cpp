/*
 * A fixed-size widget that draws into an off-screen image at 15 twips per pixel and shows itself
 * by copying that image. Lines are scaled to pixels, clipped and drawn with a painter that stays
 * open from one line to the next. That painter must end before the image is filled, written
 * directly, handed out or copied, so those paths call endPainting first and the next line opens a
 * new one.
 */
#include "dxfthumb/PictureBox.h"

#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace dxfthumb {

namespace {
constexpr double TwipsPerPixel = 15;

Qt::PenStyle penStyleOf(int drawStyle)
{
    switch (drawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Cuts a segment to a box a little larger than the image, so that the painter
// never sees far-away or non-finite numbers. False when nothing is left.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x())
        || !std::isfinite(b.y()))
        return false;
    // t0 to t1 is the part of the segment still inside. Edges it enters through raise t0 and edges
    // it leaves through lower t1: from x = -102 to 98 with the left edge at -2, r = -100 / -200 =
    // 0.5, so the cut starts halfway.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, and a negative q means the
        // whole segment lies outside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old start, which the next line overwrites.
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}
} // namespace

PictureBox::PictureBox(double widthTwips, double heightTwips, QWidget* parent)
    : QWidget(parent), DxfPicture(widthTwips, heightTwips),
      m_image(static_cast<int>(std::lround(widthTwips / TwipsPerPixel)),
              static_cast<int>(std::lround(heightTwips / TwipsPerPixel)), QImage::Format_RGB32)
{
    setFixedSize(m_image.size());
    // A new QImage holds undefined pixels until it is filled.
    m_image.fill(toQColor(BackColor()));
}

QColor PictureBox::toQColor(OleColor c)
{
    // The high bit marks a system colour; only the window text index takes the text colour, others
    // the base colour.
    if (c & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        return (c & 0xFF) == (SysWindowText & 0xFF) ? pal.color(QPalette::Text)
                                                    : pal.color(QPalette::Base);
    }
    // Red is the lowest byte, so 0x000000FF is pure red.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QPointF PictureBox::toPixels(double x, double y) const
{
    // A zero scale size gives non-finite numbers, which both drawing hooks reject.
    return {(x - ScaleLeft()) / ScaleWidth() * m_image.width(),
            (y - ScaleTop()) / ScaleHeight() * m_image.height()};
}

QPainter& PictureBox::painter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return *m_painter;
}

void PictureBox::endPainting() const
{
    m_painter.reset();
}

const QImage& PictureBox::image() const
{
    endPainting();
    return m_image;
}

void PictureBox::clearDrawing()
{
    endPainting();
    m_image.fill(toQColor(BackColor()));
    update();
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2)
{
    QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
    // The margin keeps the cut ends outside the visible image.
    const QRectF box(-2.0, -2.0, m_image.width() + 4.0, m_image.height() + 4.0);
    if (!clipSegment(a, b, box))
        return;
    QPainter& p = painter();
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    const QPen pen(toQColor(ForeColor()), 0, penStyleOf(DrawStyle()));
    if (p.pen() != pen)
        p.setPen(pen);
    p.drawLine(a, b);
    update();
}

void PictureBox::drawPoint(double x, double y)
{
    const QPointF a = toPixels(x, y);
    // Also false for non-finite numbers.
    if (a.x() >= 0 && a.y() >= 0 && a.x() < m_image.width() && a.y() < m_image.height()) {
        endPainting();
        // Truncation picks the pixel that contains the point, and the check above keeps it within
        // the image.
        m_image.setPixelColor(static_cast<int>(a.x()), static_cast<int>(a.y()),
                              toQColor(ForeColor()));
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    endPainting();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

} // namespace dxfthumb
