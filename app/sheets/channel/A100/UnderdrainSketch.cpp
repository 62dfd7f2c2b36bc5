#include "sheets/channel/A100/UnderdrainSketch.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace channel {

namespace {

// A dimension line between two points with arrow heads and its letter
// placed at `label` (in the drawing's units).
void dimension(QPainter& p, QPointF a, QPointF b, const QString& letter, QPointF label)
{
    p.drawLine(a, b);
    const QLineF line(a, b);
    for (const auto& [tip, back] : {std::pair{a, b}, std::pair{b, a}}) {
        QLineF head(tip, back);
        head.setLength(5);
        QLineF left = head;
        left.setAngle(head.angle() + 25);
        QLineF right = head;
        right.setAngle(head.angle() - 25);
        p.drawLine(left);
        p.drawLine(right);
    }
    p.drawText(QRectF(label.x() - 12, label.y() - 9, 24, 18), Qt::AlignCenter, letter);
}

} // namespace

// Drawn on a 400 × 190 grid: ground at y 20, trench top 100 wide, bottom
// 50 wide at y 170, the pipe's centre at y 150.
void paintUnderdrainSketch(QPainter& p, const QRectF& area)
{
    constexpr double W = 400, H = 190;
    const double scale = std::min(area.width() / W, area.height() / H);
    p.save();
    p.translate(area.center().x() - W * scale / 2, area.center().y() - H * scale / 2);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black, 1.2);
    p.setPen(pen);
    QFont f = p.font();
    f.setFamily(QStringLiteral("IPAGothic"));
    f.setPixelSize(13);
    p.setFont(f);

    // Ground, trench and the backfill above the filter material.
    p.drawLine(QPointF(40, 20), QPointF(150, 20));
    p.drawLine(QPointF(250, 20), QPointF(360, 20));
    const QPolygonF trench{{150, 20}, {175, 170}, {225, 170}, {250, 20}};
    p.drawPolyline(trench);
    for (double x = 48; x < 150; x += 14)
        p.drawLine(QPointF(x, 20), QPointF(x - 7, 27));
    for (double x = 258; x < 360; x += 14)
        p.drawLine(QPointF(x, 20), QPointF(x - 7, 27));
    // Filter material (dotted) from y 120 to the bottom.
    const double fy = 120;
    const double fl = 150 + 25 * (fy - 20) / 150, fr = 250 - 25 * (fy - 20) / 150;
    p.drawLine(QPointF(fl, fy), QPointF(fr, fy));
    p.save();
    p.setPen(QPen(Qt::black, 1.6));
    for (double y = fy + 6; y < 168; y += 7)
        for (double x = 170; x < 232; x += 8) {
            const double left = 150 + 25 * (y - 20) / 150, right = 250 - 25 * (y - 20) / 150;
            if (x > left + 2 && x < right - 2 && QLineF(QPointF(x, y), QPointF(200, 150)).length() > 14)
                p.drawPoint(QPointF(x, y));
        }
    p.restore();
    // The pipe.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(200, 150), 11, 11);
    p.setBrush(Qt::NoBrush);

    pen.setWidthF(0.8);
    p.setPen(pen);
    // ａ: depth from the ground to the pipe's bottom.
    p.drawLine(QPointF(250, 170), QPointF(300, 170));
    dimension(p, QPointF(295, 20), QPointF(295, 170), QStringLiteral("ａ"), QPointF(310, 95));
    // ｂ: width at the top.
    dimension(p, QPointF(150, 9), QPointF(250, 9), QStringLiteral("ｂ"), QPointF(136, 9));
    // ｃ: width at the bottom.
    p.drawLine(QPointF(175, 170), QPointF(175, 184));
    p.drawLine(QPointF(225, 170), QPointF(225, 184));
    dimension(p, QPointF(175, 180), QPointF(225, 180), QStringLiteral("ｃ"), QPointF(240, 181));
    // ｄ: thickness of the filter material.
    p.drawLine(QPointF(fl, fy), QPointF(120, fy));
    p.drawLine(QPointF(175, 170), QPointF(120, 170));
    dimension(p, QPointF(125, fy), QPointF(125, 170), QStringLiteral("ｄ"), QPointF(108, 145));
    // ｅ: the pipe's diameter.
    dimension(p, QPointF(189, 150), QPointF(211, 150), QStringLiteral("ｅ"), QPointF(200, 130));
    p.restore();
}

QImage underdrainSketch(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintUnderdrainSketch(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

} // namespace channel
