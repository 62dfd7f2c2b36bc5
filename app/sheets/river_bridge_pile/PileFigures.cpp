#include "sheets/river_bridge_pile/PileFigures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace river_bridge_pile {

namespace {

// Drawing units: each figure is drawn in a box of its own size scaled to the
// area, with a thin pen and a small font.
void begin(QPainter& p, const QRectF& area, double w, double h)
{
    p.save();
    // One scale for both axes, the figure centred in the area.
    const double k = std::min(area.width() / w, area.height() / h);
    p.translate(area.center() - QPointF(w * k / 2, h * k / 2));
    p.scale(k, k);
    QPen pen(Qt::black);
    pen.setWidthF(0.6);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QFont font = p.font();
    font.setPixelSize(5);
    p.setFont(font);
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - u * 3 + n * 1.3);
    head.lineTo(to - u * 3 - n * 1.3);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
}

void text(QPainter& p, const QRectF& r, const QString& s, int align = Qt::AlignCenter)
{
    p.drawText(r, align, s);
}

// A dimension between two heights at x, with its letter to the left or right.
void height(QPainter& p, double x, double y1, double y2, const QString& letter, bool right)
{
    arrow(p, {x, (y1 + y2) / 2}, {x, y1});
    arrow(p, {x, (y1 + y2) / 2}, {x, y2});
    const QRectF r = right ? QRectF(x + 1, (y1 + y2) / 2 - 3.5, 12, 7)
                           : QRectF(x - 13, (y1 + y2) / 2 - 3.5, 12, 7);
    text(p, r, letter, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

} // namespace

namespace {

// The legend with the captions under 橋軸方向 (b) and 橋軸直角方向 (a).
void flowLegend(QPainter& p, const QRectF& area, const QString& bCaption, const QString& aCaption)
{
    begin(p, area, 100, 50);
    // A legend is read on the form beside the grid: its texts are larger
    // than the figures' dimension letters.
    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    // The flow: an arrow pointing down the page, as a downstream direction.
    arrow(p, {6, 3}, {6, 36});
    text(p, QRectF(0, 39, 40, 10), QStringLiteral("流水方向"), Qt::AlignLeft | Qt::AlignVCenter);
    // From one corner: a with the flow (down the page), b to the right hand
    // of someone facing downstream, which is the page's left.
    const QPointF corner(96, 3);
    arrow(p, corner, {96, 47});
    arrow(p, corner, {46, 3});
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    text(p, QRectF(40, 6, 54, 9), QStringLiteral("橋軸方向"), right);
    text(p, QRectF(40, 15, 54, 9), bCaption, right);
    text(p, QRectF(36, 29, 58, 9), QStringLiteral("橋軸直角方向"), right);
    text(p, QRectF(36, 38, 58, 9), aCaption, right);
    p.restore();
}

} // namespace

void paintFlowLegend(QPainter& p, const QRectF& area)
{
    flowLegend(p, area, QStringLiteral("（ｂ＋ 方向）"), QStringLiteral("（ａ＋ 方向）"));
}

void paintPileHeadFlowLegend(QPainter& p, const QRectF& area)
{
    flowLegend(p, area, QStringLiteral("ｂ＋方向"), QStringLiteral("（ａ＋方向）"));
}

void paintFlowLegendAcross(QPainter& p, const QRectF& area)
{
    begin(p, area, 100, 50);
    // The flow runs to the right; a goes with it, b to its right-hand side,
    // which is down the page.
    arrow(p, {2, 8}, {38, 8});
    text(p, QRectF(2, 11, 40, 6), QStringLiteral("流水方向"), Qt::AlignLeft);
    const QPointF corner(48, 8);
    arrow(p, corner, {96, 8});
    arrow(p, corner, {48, 46});
    text(p, QRectF(54, 0, 46, 6), QStringLiteral("橋軸直角方向"), Qt::AlignLeft);
    text(p, QRectF(54, 11, 46, 6), QStringLiteral("（ａ＋ 方向）"), Qt::AlignLeft);
    text(p, QRectF(51, 30, 46, 6), QStringLiteral("橋軸方向"), Qt::AlignLeft);
    text(p, QRectF(51, 37, 46, 6), QStringLiteral("（ｂ＋ 方向）"), Qt::AlignLeft);
    p.restore();
}

void paintPileHead(QPainter& p, const QRectF& area)
{
    begin(p, area, 100, 70);
    // The levelling concrete, with the pile standing in it.
    const double ref = 30, concrete = 42, pileTop = 8, pileBottom = 64, inner = 20;
    p.setBrush(QColor(215, 215, 215));
    p.drawRect(QRectF(20, concrete, 60, 6));
    p.setBrush(Qt::NoBrush);
    // Its name under it, left of the pile: in two lines, since on one it
    // would run through the pile and its height lines.
    text(p, QRectF(4, concrete + 7, 34, 6), QStringLiteral("均し"), Qt::AlignLeft);
    text(p, QRectF(4, concrete + 13, 34, 6), QStringLiteral("コンクリート"), Qt::AlignLeft);
    p.drawRect(QRectF(40, pileTop, 20, pileBottom - pileTop));
    // The pile's inner lines, up to Ｈ３ above the reference line.
    QPen dash = p.pen();
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.drawLine(QPointF(45, inner), QPointF(45, pileBottom));
    p.drawLine(QPointF(55, inner), QPointF(55, pileBottom));
    // The reference line across.
    dash.setStyle(Qt::DashDotLine);
    p.setPen(dash);
    p.drawLine(QPointF(14, ref), QPointF(92, ref));
    QPen pen = p.pen();
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    height(p, 30, pileTop, ref, QStringLiteral("Ｈ"), false);
    height(p, 30, ref, concrete, QStringLiteral("Ｈ２"), false);
    height(p, 70, inner, ref, QStringLiteral("Ｈ３"), true);
    height(p, 85, ref, pileBottom, QStringLiteral("Ｈ１"), true);
    p.restore();
}

void FigureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_painter)
        m_painter(p, QRectF(rect()));
}

} // namespace river_bridge_pile
