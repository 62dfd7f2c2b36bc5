#include "sheets/sewer/A320/StandardSection.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace modA320 {

namespace {

// A dimension line with end ticks.
void dimension(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    const QPointF tick = a.x() == b.x() ? QPointF(1.5, 0) : QPointF(0, 1.5);
    p.drawLine(a - tick, a + tick);
    p.drawLine(b - tick, b + tick);
}

void text(QPainter& p, const QRectF& box, const QString& s, int align = Qt::AlignCenter)
{
    p.drawText(box, align | Qt::TextDontClip, s);
}

} // namespace

void paintStandardSection(QPainter& p, const QRectF& area, bool fittings)
{
    p.save();
    // Drawn in a 200 × 94 box scaled to the area.
    p.translate(area.topLeft());
    p.scale(area.width() / 200.0, area.height() / 94.0);
    QPen pen(Qt::black);
    pen.setWidthF(0.35);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QFont font = p.font();
    font.setPixelSize(4);
    p.setFont(font);
    QPen dashed = pen;
    dashed.setStyle(Qt::DashLine);

    text(p, QRectF(2, 0, 40, 6), QStringLiteral("標準断面図"), Qt::AlignLeft | Qt::AlignVCenter);

    // The ground, the trench and the road boundary.
    p.drawLine(QPointF(6, 16), QPointF(130, 16));
    p.drawLine(QPointF(76, 12), QPointF(76, 20));
    p.setPen(dashed);
    QPainterPath trench;
    trench.moveTo(9, 16);
    trench.lineTo(9, 71);
    trench.lineTo(24, 71);
    trench.lineTo(125, 54);
    trench.lineTo(125, 16);
    p.drawPath(trench);
    p.setPen(pen);

    // The main, the branch and bend, the straight pipes and the inlet box.
    p.drawEllipse(QPointF(16, 64), 6, 6);
    p.drawLine(QPointF(16, 58), QPointF(16, 53));
    p.drawLine(QPointF(16, 53), QPointF(22, 49));
    const QPointF bendEnd(22, 49), joint(68, 47), boxWall(112, 45);
    p.drawLine(bendEnd, joint);
    p.drawLine(joint, boxWall);
    p.drawLine(joint - QPointF(0, 2), joint + QPointF(0, 2));
    p.drawRect(QRectF(112, 16, 10, 36));
    pen.setWidthF(1.2);
    p.setPen(pen);
    p.drawLine(QPointF(111, 43), QPointF(111, 47));
    pen.setWidthF(0.35);
    p.setPen(pen);
    text(p, QRectF(30, 41, 30, 6), QStringLiteral("直管（L1）"));
    text(p, QRectF(76, 39, 30, 6), QStringLiteral("（L2）"));
    if (fittings) {
        // Right of the main's circle (to x 22), clear of it.
        text(p, QRectF(23.5, 55, 14, 5), QStringLiteral("支管"), Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(24, 49.5, 14, 5), QStringLiteral("曲管"), Qt::AlignLeft | Qt::AlignVCenter);
        // Ending a little before the box's thick wall mark (x 111).
        text(p, QRectF(98.5, 47, 10, 5), QStringLiteral("止水"), Qt::AlignRight | Qt::AlignVCenter);
    }

    // Distances over and under the section.
    dimension(p, {16, 9}, {76, 9});
    text(p, QRectF(26, 4, 40, 5), QStringLiteral("道路部距離（D）"));
    dimension(p, {16, 80}, {117, 80});
    text(p, QRectF(46, 75, 40, 5), QStringLiteral("距離（B）"));
    dimension(p, {22, 88}, {112, 88});
    text(p, QRectF(47, 83, 40, 5), QStringLiteral("延長距離（C）"));
    // Depths at the main and at the box.
    dimension(p, {4, 16}, {4, 71});
    // Inside the trench, right of its wall, which would strike it through.
    text(p, QRectF(10, 25, 24, 5), QStringLiteral("本管部（E）"), Qt::AlignLeft | Qt::AlignVCenter);
    dimension(p, {128, 16}, {128, 54});
    text(p, QRectF(80, 24, 30, 5), QStringLiteral("桝部（F）"), Qt::AlignRight | Qt::AlignVCenter);

    // The trench across the pipe.
    QPainterPath cross;
    cross.moveTo(146, 20);
    cross.lineTo(156, 70);
    cross.lineTo(184, 70);
    cross.lineTo(194, 20);
    p.drawPath(cross);
    p.drawLine(QPointF(140, 20), QPointF(199, 20));
    p.drawEllipse(QPointF(170, 66), 4, 4);
    dimension(p, {146, 14}, {194, 14});
    text(p, QRectF(155, 8, 30, 5), QStringLiteral("上幅（H）"));
    dimension(p, {164, 20}, {164, 70});
    text(p, QRectF(165, 36, 30, 5), QStringLiteral("平均掘削深"), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(165, 41, 30, 5), QStringLiteral("（G）"), Qt::AlignLeft | Qt::AlignVCenter);
    dimension(p, {170, 76}, {184, 76});
    // Under the dimension's end ticks (to y 77.5), clear of them.
    text(p, QRectF(150, 79.5, 50, 5), QStringLiteral("掘削幅/２（W）"));
    text(p, QRectF(150, 86, 50, 5), QStringLiteral("0.55＋0.2×G"));
    p.restore();
}

} // namespace modA320
