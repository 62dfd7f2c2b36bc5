/*
 * Draws the abutment in the left half and the pier in the right half of the given rectangle, with
 * all positions as fractions of it, so form and page get the same picture at any size.
 */
#include "sheets/river_bridge_pile/A130/AbutmentPierPlan.h"

#include "sheets/river_bridge_pile/FigurePicture.h"

#include <QPainter>

namespace modA130 {

namespace {

const QString Circled[6] = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
                            QStringLiteral("④"), QStringLiteral("⑤"), QStringLiteral("⑥")};

} // namespace

void paintAbutmentPier(QPainter& p, const QRectF& r)
{
    using figures::centredText;
    p.save();
    // A pen of width 0 is cosmetic in Qt: one device pixel wide at any scale.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    auto at = [&](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    // Each figure has only half the width, so text is sized by that. At 640 × 360 the unit is
    // min(320, 360) = 320 and the text height 28.8.
    const double unit = std::min(r.width() / 2, r.height());
    const double h = unit * 0.09;
    centredText(p, at(0.25, 0.05), h, QStringLiteral("橋　台"));
    centredText(p, at(0.75, 0.05), h, QStringLiteral("橋　脚"));
    // Abutment: the parapet and the footing in plan, points along them.
    p.drawRect(QRectF(at(0.06, 0.15), at(0.44, 0.30)));
    p.drawRect(QRectF(at(0.04, 0.30), at(0.46, 0.72)));
    // The place in the array is the point's number: the first entry gets ①.
    const QPointF abutment[5] = {at(0.10, 0.22), at(0.40, 0.22), at(0.10, 0.62),
                                 at(0.25, 0.50), at(0.40, 0.62)};
    // Pier: the head beam over the column.
    p.drawRect(QRectF(at(0.54, 0.15), at(0.96, 0.32)));
    p.drawRect(QRectF(at(0.68, 0.32), at(0.82, 0.72)));
    const QPointF pier[6] = {at(0.58, 0.23), at(0.75, 0.23), at(0.92, 0.23),
                             at(0.75, 0.45), at(0.75, 0.58), at(0.75, 0.68)};
    for (int i = 0; i < 5; ++i)
        centredText(p, abutment[i], h, Circled[i]);
    for (int i = 0; i < 6; ++i)
        centredText(p, pier[i], h, Circled[i]);
    // One bench mark for each figure.
    for (double x : {0.02, 0.52}) {
        // The mark ends above 0.86, where the height boxes of BmSlots begin at the same left
        // edges, 0.02 and 0.52.
        centredText(p, at(x + 0.06, 0.80), h * 0.8, QStringLiteral("B.M."));
        p.drawLine(at(x, 0.76), at(x, 0.84));
    }
    p.restore();
}

} // namespace modA130
