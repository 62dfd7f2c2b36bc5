#include "sheets/landlevel/A090/LeveeSection.h"

#include <QPainter>
#include <QPolygonF>

namespace modA090 {

void paintLeveeSection(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // The section in a 10 x 5 grid of the rectangle: slopes 1:1.0.
    const double ux = r.width() / 10.0, uy = r.height() / 5.0;
    auto at = [&](double x, double y) { return QPointF(r.left() + x * ux, r.top() + y * uy); };
    const QPolygonF section({at(1.5, 4.2), at(3.5, 1.2), at(6.5, 1.2), at(8.5, 4.2)});
    p.drawPolyline(section);
    p.drawLine(at(0.3, 4.2), at(9.7, 4.2));
    QFont f = p.font();
    p.setFont(f);
    const double h = uy * 0.9;
    auto text = [&](const QPointF& c, const QString& s) {
        p.drawText(QRectF(c.x() - ux, c.y() - h / 2, 2 * ux, h), Qt::AlignCenter, s);
    };
    // ａ across the top, ｂ up the height, ｃ across the base.
    p.drawLine(at(3.5, 0.7), at(6.5, 0.7));
    text(at(5.0, 0.25), QStringLiteral("ａ"));
    p.drawLine(at(9.0, 1.2), at(9.0, 4.2));
    text(at(9.5, 2.7), QStringLiteral("ｂ"));
    // The base's dimension line leaves a gap for its letter, which stands
    // on it: the section's foot leaves no room under it.
    p.drawLine(at(1.5, 4.7), at(4.5, 4.7));
    p.drawLine(at(5.5, 4.7), at(8.5, 4.7));
    text(at(5.0, 4.75), QStringLiteral("ｃ"));
    // Left of the slope it names, clear of the slope's line.
    text(at(1.6, 2.4), QStringLiteral("1:1.0"));
    p.restore();
}

} // namespace modA090
