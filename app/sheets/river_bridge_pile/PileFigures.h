#pragma once

// The fixed figures of the pile sheets, drawn the same on the entry forms
// and on the printed pages: the direction legend (the flow "流水方向" and,
// from one corner, "橋軸直角方向" (ａ＋) with the flow and "橋軸方向" (ｂ＋)
// to the right of someone facing downstream), and the pile head standing in
// its levelling concrete with the heights Ｈ, Ｈ１, Ｈ２ and Ｈ３ measured
// from the reference line.

#include <QWidget>

#include <functional>

class QPainter;
class QRectF;

namespace river_bridge_pile {

void paintFlowLegend(QPainter& p, const QRectF& area);
// The legend of the pile-head form, whose captions read "（ａ＋方向）" and
// "ｂ＋方向".
void paintPileHeadFlowLegend(QPainter& p, const QRectF& area);
// The same legend turned a quarter: the flow to the right, "橋軸直角方向"
// (ａ＋) to the right and "橋軸方向" (ｂ＋) downwards.
void paintFlowLegendAcross(QPainter& p, const QRectF& area);
void paintPileHead(QPainter& p, const QRectF& area);

// A picture box of a form that shows one fixed figure.
class FigureBox : public QWidget
{
public:
    using Painter = void (*)(QPainter&, const QRectF&);
    FigureBox(QWidget* parent, Painter painter) : QWidget(parent), m_painter(painter) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Painter m_painter;
};

} // namespace river_bridge_pile
