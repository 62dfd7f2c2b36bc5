/*
 * Shows a picture through a view rectangle, kept in twips of the picture, that painting stretches
 * over the whole box. Fitting, zooming and panning all go through setView, which gives the view
 * the box's proportions. In an interactive box a press starts a timer: held nearly still, the drag
 * becomes a pan, otherwise the release zooms to the rectangle drawn. Releasing the right button
 * fits the whole picture again.
 */
#include "PhotoView.h"

#include "forms/Twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace sketch {

namespace {

QCursor& panCursor()
{
    // Built on the first call, because a QCursor needs the application object; all boxes share it.
    static QCursor cursor(Qt::ClosedHandCursor);
    return cursor;
}

QPoint boxUnits(const QPointF& p)
{
    return QPoint(int(std::lround(p.x() * forms::TwipsPerPixelX)), int(std::lround(p.y() * forms::TwipsPerPixelY)));
}

} // namespace

PhotoView::PhotoView(QWidget* parent, bool interactive) : QWidget(parent), m_interactive(interactive)
{
    m_hold.setInterval(200);
    connect(&m_hold, &QTimer::timeout, this, [this] { tick(); });
}

PhotoView::~PhotoView()
{
    // A box destroyed during a pan would otherwise leave its pointer set for the whole program.
    endPanPointer();
}

void PhotoView::setPanCursor(const QCursor& cursor)
{
    panCursor() = cursor;
}

// The pan pointer is the program's, not the box's: it stays while the
// pointer leaves the box during a pan.
void PhotoView::endPanPointer()
{
    // Qt stacks override cursors, so the flag pairs each one set with a single restore.
    if (m_panPointer)
        QApplication::restoreOverrideCursor();
    m_panPointer = false;
}

double PhotoView::boxWidth() const
{
    return forms::pixelsToTwips(width());
}

double PhotoView::boxHeight() const
{
    return forms::pixelsToTwips(height());
}

double PhotoView::pictureWidth() const
{
    return forms::pixelsToTwips(m_picture.width());
}

double PhotoView::pictureHeight() const
{
    return forms::pixelsToTwips(m_picture.height());
}

void PhotoView::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (m_picture.isNull())
        m_view = QRectF(0, 0, boxWidth(), boxHeight());
    else
        fit();
    update();
}

void PhotoView::fit()
{
    setView(0, 0, pictureWidth(), pictureHeight());
}

// Widens or heightens the rectangle about its centre to the box's proportions, so nothing asked
// for is cut off or distorted. In a 3000 by 1500 box, (0, 0, 1000, 1000) gives r = 1 and a = 0.5,
// so vw = 2000 and the view starts at x = -500. An empty rectangle, as from a null picture, leaves
// the view unchanged.
void PhotoView::setView(double x1, double y1, double x2, double y2)
{
    const double w = x2 - x1, h = y2 - y1;
    if (w == 0 || h == 0 || boxWidth() <= 0)
        return;
    const double a = boxHeight() / boxWidth();
    const double r = h / w;
    double vw = w, vh = h;
    if (r > a) {
        vw = w * (r / a);
        vh = h;
    } else {
        vw = w;
        vh = w * a;
    }
    m_view = QRectF(x1 + w / 2 - vw / 2, y1 + h / 2 - vh / 2, vw, vh);
}

// Takes opposite corners in box units, in either order. With a view 6000 wide in a box 3000 wide,
// sx = 2, so box x 500 lies 1000 right of the view's left edge.
void PhotoView::zoomTo(double a, double b, double c, double d)
{
    const double xa = std::min(a, c), xb = std::max(a, c);
    const double ya = std::min(b, d), yb = std::max(b, d);
    const double sx = m_view.width() / boxWidth(), sy = m_view.height() / boxHeight();
    const double x1 = sx * xa + m_view.left(), y1 = sy * ya + m_view.top();
    setView(x1, y1, sx * (xb - xa) + x1, sy * (yb - ya) + y1);
    update();
}

void PhotoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_picture.isNull() && isEnabled() && m_view.width() > 0 && m_view.height() > 0) {
        // The view in picture pixels, drawn over the whole box.
        const QRectF source(m_view.left() / forms::TwipsPerPixelX, m_view.top() / forms::TwipsPerPixelY,
                            m_view.width() / forms::TwipsPerPixelX, m_view.height() / forms::TwipsPerPixelY);
        p.drawImage(QRectF(rect()), m_picture, source);
    }
    if (m_held && !m_pan && m_corner != m_press) {
        // The rubber band of a zoom drag.
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        const QPoint a(m_press.x() / forms::TwipsPerPixelX, m_press.y() / forms::TwipsPerPixelY);
        const QPoint b(m_corner.x() / forms::TwipsPerPixelX, m_corner.y() / forms::TwipsPerPixelY);
        p.drawRect(QRect(a, b).normalized());
    }
}

void PhotoView::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive)
        return;
    m_press = m_corner = boxUnits(event->position());
    m_held = true;
    m_ticks = 0;
    m_pan = false;
    endPanPointer();
    m_hold.start();
}

void PhotoView::tick()
{
    ++m_ticks;
    // The third tick, about 600 ms after the press, is the earliest that can start a pan.
    if (std::abs(m_press.x() - m_corner.x()) < 100 && std::abs(m_press.y() - m_corner.y()) < 100 && m_ticks > 2) {
        m_pan = true;
        m_hold.stop();
        if (!m_panPointer)
            QApplication::setOverrideCursor(panCursor());
        m_panPointer = true;
    }
}

void PhotoView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_interactive || !m_held)
        return;
    const QPoint at = boxUnits(event->position());
    if (m_pan) {
        const int dx = at.x() - m_press.x(), dy = at.y() - m_press.y();
        if (std::abs(dx) > 10 && std::abs(dy) > 10) {
            // A box-sized rectangle shifted against the drag keeps the scale. Moving m_press along
            // makes the next offset count from the new view; smaller moves add up until the
            // release applies them.
            zoomTo(-dx, -dy, boxWidth() - dx, boxHeight() - dy);
            m_press = m_corner = at;
        }
        return;
    }
    m_corner = at;
    update();
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_interactive) {
        emit released();
        return;
    }
    const bool wasHeld = m_held;
    m_held = false;
    m_hold.stop();
    endPanPointer();
    const QPoint at = boxUnits(event->position());
    if (event->button() == Qt::RightButton) {
        m_pan = false;
        fit();
        update();
        return;
    }
    if (m_pan) {
        m_pan = false;
        const int dx = at.x() - m_press.x(), dy = at.y() - m_press.y();
        zoomTo(std::round(-dx), std::round(-dy), std::round(boxWidth() - dx), std::round(boxHeight() - dy));
        return;
    }
    m_corner = at;
    update();
    // A click without a drag has no area to zoom to.
    if (wasHeld && m_corner.x() != m_press.x() && m_corner.y() != m_press.y())
        zoomTo(m_press.x(), m_press.y(), m_corner.x(), m_corner.y());
}

} // namespace sketch
