#include "sheets/river_bridge_pile/A140/PointPlan.h"

#include "sheets/river_bridge_pile/FigurePicture.h"

#include <QPainter>

namespace modA140 {

void paintPointPlan(QPainter& p, const QRectF& r)
{
    using figures::centredText;
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    auto at = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    const double unit = std::min(r.width(), r.height());
    // The deck between the two abutments.
    p.drawRect(QRectF(at(0.12, 0.12), at(0.88, 0.68)));
    for (double x : {0.10, 0.90})
        p.drawRect(QRectF(at(x - 0.02, 0.06), at(x + 0.02, 0.74)));
    centredText(p, at(0.10, 0.80), unit * 0.09, QStringLiteral("Ａ１"));
    centredText(p, at(0.90, 0.80), unit * 0.09, QStringLiteral("Ａ２"));
    // Points 1..21, numbered top to bottom within each column.
    for (int c = 0; c < 7; ++c)
        for (int k = 0; k < 3; ++k)
            figures::numberedPoint(p, at(0.18 + c * 0.107, 0.22 + k * 0.18), unit * 0.05,
                                   QString::number(c * 3 + k + 1));
    // The bench mark and its levelling staff near Ａ１.
    p.drawLine(at(0.04, 0.96), at(0.04, 0.70));
    p.drawLine(at(0.02, 0.70), at(0.06, 0.70));
    centredText(p, at(0.13, 0.96), unit * 0.07, QStringLiteral("B.M."));
    p.restore();
}

} // namespace modA140
