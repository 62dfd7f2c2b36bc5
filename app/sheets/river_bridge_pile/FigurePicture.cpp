/*
 * Provides a white picture box that draws a figure through a given painter function, with helpers
 * to place and label its parts. Places are fractions of the area, so a figure follows the size of
 * its box.
 */
#include "sheets/river_bridge_pile/FigurePicture.h"

#include <QPainter>

namespace figures {

FigurePicture::FigurePicture(QWidget* parent, Painter painter)
    : forms::PictureBox(parent, [painter = std::move(painter)](QPainter& p, const QRectF& box) {
          // Leaves one pixel free on each side: a box of 100 by 80 gives the painter 98 by 78.
          painter(p, box.adjusted(1, 1, -1, -1));
      })
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QRect FigurePicture::place(const QRectF& unit) const
{
    return placeIn(QRectF(rect()), unit).toRect();
}

QRectF placeIn(const QRectF& area, const QRectF& unit)
{
    return QRectF(area.left() + unit.left() * area.width(),
                  area.top() + unit.top() * area.height(), unit.width() * area.width(),
                  unit.height() * area.height());
}

void centredText(QPainter& p, const QPointF& c, double h, const QString& text)
{
    QFont f = p.font();
    // Kept at 1 or more because Qt rejects a pixel size of 0.
    f.setPixelSize(std::max(1, int(h * 0.8)));
    p.setFont(f);
    // Room for one more full-width character than the text has: three characters at h = 20 get 80.
    const double w = h * (text.size() + 1);
    p.drawText(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), Qt::AlignCenter, text);
}

void numberedPoint(QPainter& p, const QPointF& c, double r, const QString& number)
{
    p.drawEllipse(c, r, r);
    centredText(p, c, r * 1.4, number);
}

} // namespace figures
