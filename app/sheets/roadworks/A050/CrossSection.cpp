#include "sheets/roadworks/A050/CrossSection.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace modA050 {

namespace {

// A dimension between two points with end ticks and its letter beside it.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& letter, QPointF textAt)
{
    p.drawLine(a, b);
    const bool vertical = a.x() == b.x();
    const QPointF tick = vertical ? QPointF(2, 0) : QPointF(0, 2);
    p.drawLine(a - tick, a + tick);
    p.drawLine(b - tick, b + tick);
    p.drawText(QRectF(textAt - QPointF(6, 6), QSizeF(12, 12)), Qt::AlignCenter, letter);
}

} // namespace

void paintCrossSection(QPainter& p, const QRectF& area)
{
    p.save();
    // Drawn in a 100 × 50 box scaled to the area.
    p.translate(area.topLeft());
    p.scale(area.width() / 100.0, area.height() / 50.0);
    QPen pen(Qt::black);
    pen.setWidthF(0.4);
    pen.setCosmetic(false);
    p.setPen(pen);
    QFont font = p.font();
    font.setPixelSize(6);
    p.setFont(font);

    // Ground line with the road body, shoulders sloping down at both ends.
    QPainterPath road;
    road.moveTo(6, 30);
    road.lineTo(14, 24);
    road.lineTo(86, 24);
    road.lineTo(94, 30);
    p.drawPath(road);
    // The gravel layer on the carriageway.
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(24, 21, 52, 3));
    p.setBrush(Qt::NoBrush);

    // Centre line.
    QPen dash = pen;
    dash.setStyle(Qt::DashDotLine);
    p.setPen(dash);
    p.drawLine(QPointF(50, 8), QPointF(50, 34));
    p.setPen(pen);
    p.drawText(QRectF(42, 1, 16, 7), Qt::AlignCenter, QStringLiteral("中心"));

    // Widths under the section: the road Ｂ, the gravel ｂ. ｂ stands left
    // of the centre line, which would otherwise run through the letter.
    dimension(p, {14, 40}, {86, 40}, QStringLiteral("Ｂ"), {50, 45});
    dimension(p, {24, 34}, {76, 34}, QStringLiteral("ｂ"), {38, 30});
    // Over the left shoulder: ｃ outer, ｇ inner; the height ｅ at the end.
    dimension(p, {6, 16}, {14, 16}, QStringLiteral("ｃ"), {10, 11});
    dimension(p, {14, 16}, {24, 16}, QStringLiteral("ｇ"), {19, 11});
    dimension(p, {3, 24}, {3, 30}, QStringLiteral("ｅ"), {3, 35});
    // Over the right shoulder: ｈ inner, ｄ outer; the height ｆ at the end.
    dimension(p, {76, 16}, {86, 16}, QStringLiteral("ｈ"), {81, 11});
    dimension(p, {86, 16}, {94, 16}, QStringLiteral("ｄ"), {90, 11});
    dimension(p, {97, 24}, {97, 30}, QStringLiteral("ｆ"), {97, 35});
    p.restore();
}

} // namespace modA050
