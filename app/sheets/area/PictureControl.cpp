/*
 * Drawings go into an in-memory picture and painting only copies it to the screen, so what is
 * drawn before the control is shown still appears. The canvas adapter refers to that same picture,
 * which is therefore resized in place and not replaced. Mouse events leave as click, double click
 * and move signals, with positions in twips.
 */
#include "sheets/area/PictureControl.h"

#include "forms/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace area {

namespace {

long rgbOf(const QColor& c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

} // namespace

// Red is the low byte, so 0x0000FF is red. Two system colours get fixed RGB values; anything else
// keeps its low 24 bits.
long solidColour(long colour)
{
    if (colour == long(0x8000000F))
        return rgbOf(QColor(240, 240, 240));
    if (colour == long(0x80000009))
        return rgbOf(QColor(Qt::white));
    return colour & 0xFFFFFF;
}

PictureControl::PictureControl(QWidget* parent)
    : QWidget(parent), m_box(std::make_unique<gdi::PictureBox>(1, 1)), m_canvas(*m_box)
{
    setMouseTracking(true);
}

PictureControl::~PictureControl() = default;

// Qt delays the resize event of a hidden widget, so the picture is sized here as well; a zero side
// becomes one pixel.
void PictureControl::place(const QRect& rect)
{
    setGeometry(rect);
    m_box->resize(std::max(1, rect.width()), std::max(1, rect.height()));
}

// Clearing wipes the drawing, so set the colour first and draw afterwards.
void PictureControl::setBackColor(long colour)
{
    m_backColor = colour;
    m_box->BackColor = solidColour(colour);
    m_box->Cls();
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_box->image());
}

void PictureControl::resizeEvent(QResizeEvent* e)
{
    // The resize a placed control gets when it is first shown keeps what
    // was drawn before (the net drawn at the load); a new size starts a
    // new, empty picture.
    const QSize size(std::max(1, e->size().width()), std::max(1, e->size().height()));
    if (m_box->image().size() != size)
        m_box->resize(size.width(), size.height());
    QWidget::resizeEvent(e);
}

// Releasing outside the control cancels the click.
void PictureControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit evClick();
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit evDblClick();
}

void PictureControl::mouseMoveEvent(QMouseEvent* e)
{
    // Shift adds 1 and Control 2, so both held give 3.
    const int shift = (e->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                      (e->modifiers() & Qt::ControlModifier ? 2 : 0);
    emit evMouseMove(int(e->buttons()), shift, forms::pixelsToTwips(int(e->position().x())),
                     forms::pixelsToTwips(int(e->position().y())));
}

} // namespace area
