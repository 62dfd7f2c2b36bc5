/*
 * Turns drawing calls into operations appended, in call order, to a list the canvas does not own.
 * Shapes take the pen and fill in force at the call, so later changes of state leave recorded
 * operations alone. Text goes through layoutText, which is handed the same list. Without a list
 * the drawing calls do nothing, but measuring still works.
 */
#include "report/PageCanvas.h"

#include "report/TextLayout.h"

#include <QStringList>

namespace report {

Pen PageCanvas::currentPen() const
{
    Pen p;
    p.color = ForeColor;
    p.width = lineWeightToTwips(PenWidth);
    // A number outside 0 to 5 draws solid instead of being cast to a LineStyle.
    p.style = (PenStyle >= 0 && PenStyle <= 5) ? LineStyle(PenStyle) : LineStyle::Solid;
    return p;
}

QColor PageCanvas::currentFill() const
{
    // An invalid colour stands for no fill.
    return FillShapes ? BackColor : QColor();
}

void PageCanvas::DrawLine(double x1, double y1, double x2, double y2)
{
    if (m_ops)
        m_ops->emplace_back(LineOp{{x1, y1}, {x2, y2}, currentPen()});
}

void PageCanvas::DrawRect(double left, double top, double width, double height)
{
    if (m_ops)
        m_ops->emplace_back(RectOp{QRectF(left, top, width, height), currentPen(), currentFill(), false});
}

void PageCanvas::DrawEllipse(double left, double top, double width, double height)
{
    if (m_ops)
        m_ops->emplace_back(RectOp{QRectF(left, top, width, height), currentPen(), currentFill(), true});
}

void PageCanvas::DrawPolygon(const QPolygonF& points, bool closed)
{
    // An open outline gets no fill even with FillShapes set, and fewer than two points record
    // nothing.
    if (m_ops && points.size() >= 2)
        m_ops->emplace_back(PolygonOp{points, currentPen(), closed ? currentFill() : QColor(), closed});
}

void PageCanvas::DrawText(const QString& text, double left, double top, double width, double height)
{
    if (!m_ops)
        return;
    TextBox box;
    box.rect = QRectF(left, top, width, height);
    box.align = TextAlign;
    // Tenths of a degree become degrees: 450 gives 45.0.
    box.angle = TextAngle / 10.0;
    box.wordWrap = TextAngle == 0;
    layoutText(*m_ops, text, Font, ForeColor, box);
}

void PageCanvas::DrawTextAt(const QString& text, double left, double top)
{
    if (!m_ops)
        return;
    TextBox box;
    // The box is one twip larger each way than the measured text. TextAlign is not applied here,
    // so the box keeps its default alignment.
    box.rect = QRectF(left, top, TextWidth(text) + 1, TextHeight(text) + 1);
    box.angle = TextAngle / 10.0;
    box.wordWrap = false;
    layoutText(*m_ops, text, Font, ForeColor, box);
}

void PageCanvas::DrawPicture(const QImage& image, double left, double top, double width, double height)
{
    if (m_ops && !image.isNull())
        m_ops->emplace_back(ImageOp{QRectF(left, top, width, height), image, {}});
}

double PageCanvas::TextWidth(const QString& text) const
{
    double w = 0;
    for (const QString& line : wrapText(text, Font, 0, false))
        w = std::max(w, textWidth(line, Font));
    return w;
}

double PageCanvas::TextHeight(const QString& text) const
{
    // Empty text still counts as one line high.
    return lineHeight(Font) * std::max<qsizetype>(1, wrapText(text, Font, 0, false).size());
}

} // namespace report
