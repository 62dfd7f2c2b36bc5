#include "sheets/river_bridge_pile/A120/DamFigure.h"

#include "sheets/river_bridge_pile/FigurePicture.h"

#include <QPainter>
#include <QPolygonF>

namespace modA120 {

namespace {

// The left edge and the top of each slope's pair of boxes: slopes 1 and 4
// at the outer crest and higher, 2 and 3 lower on either side of the notch,
// their "1:" and captions clear of its walls and floor.
const QPointF SlopeAt[4] = {{0.14, 0.10}, {0.19, 0.30}, {0.61, 0.30}, {0.76, 0.10}};
constexpr double BoxW = 0.10, BoxH = 0.055;

} // namespace

QRectF slopeSlot(int slope, bool planned)
{
    const QPointF a = SlopeAt[slope - 1];
    return QRectF(a.x() + 0.04, a.y() + (planned ? BoxH + 0.005 : 0), BoxW, BoxH);
}

void paintDam(QPainter& p, const QRectF& r)
{
    using figures::centredText;
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    auto at = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    const double unit = std::min(r.width(), r.height());
    const double h = unit * 0.045;
    // Elevation: the crest broken at both ends, the notch in the middle.
    const QPolygonF crest({at(0.06, 0.25), at(0.40, 0.25), at(0.44, 0.38), at(0.56, 0.38),
                           at(0.60, 0.25), at(0.94, 0.25)});
    p.drawPolyline(crest);
    p.drawLine(at(0.06, 0.50), at(0.94, 0.50));
    for (double x : {0.06, 0.94}) {
        p.drawLine(at(x, 0.22), at(x - 0.01, 0.37));
        p.drawLine(at(x - 0.01, 0.37), at(x + 0.01, 0.40));
        p.drawLine(at(x + 0.01, 0.40), at(x, 0.53));
    }
    // Bench mark with its levelling instrument at the left.
    centredText(p, at(0.05, 0.16), h, QStringLiteral("B.M."));
    p.drawLine(at(0.02, 0.30), at(0.05, 0.20));
    p.drawLine(at(0.08, 0.30), at(0.05, 0.20));
    // Points 31-33 in three boxes across the notch.
    for (int k = 0; k < 3; ++k) {
        const QPointF c = at(0.44 + k * 0.06, 0.44);
        p.drawRect(QRectF(c.x() - unit * 0.03, c.y() - unit * 0.03, unit * 0.06, unit * 0.06));
        figures::numberedPoint(p, c, unit * 0.022, QString::number(31 + k));
    }
    // The four slope marks, each "1:" before its measured and planned n.
    for (int s = 1; s <= 4; ++s) {
        const QPointF a = SlopeAt[s - 1];
        centredText(p, at(a.x() + 0.02, a.y() + BoxH), h, QStringLiteral("1:"));
        centredText(p, at(a.x() + 0.18, a.y() + BoxH * 0.5), h * 0.8, QStringLiteral("実測"));
        centredText(p, at(a.x() + 0.18, a.y() + BoxH * 1.5), h * 0.8, QStringLiteral("計画"));
    }
    // Plan: the crest and the apron with the points 1-30 in three rows.
    p.drawRect(QRectF(at(0.06, 0.58), at(0.94, 0.70)));
    p.drawRect(QRectF(at(0.10, 0.70), at(0.90, 0.98)));
    for (int k = 0; k < 30; ++k) {
        const int row = k / 10, col = k % 10;
        figures::numberedPoint(p, at(0.14 + col * 0.08, 0.64 + row * 0.12), unit * 0.022,
                               QString::number(k + 1));
    }
    p.restore();
}

} // namespace modA120
