/*
 * Passes each repaint to the stored draw function, which must not be empty, since calling it would
 * throw.
 */
#include "forms/PictureBox.h"

#include <QPainter>

namespace forms {

PictureBox::PictureBox(QWidget* parent, PictureDraw draw) : QWidget(parent), m_draw(std::move(draw)) {}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_draw(p, QRectF(rect()));
}

} // namespace forms
