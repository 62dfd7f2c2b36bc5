#pragma once

// The drawing surface of one generated page, for what a layout cannot hold:
// sketches and drawn charts. Coordinates are page twips (from the paper's top
// left corner); the current pen, fill and font apply to the next operation.

#include "report/DisplayList.h"

#include <QImage>

namespace report {

class PageCanvas
{
public:
    explicit PageCanvas(std::vector<DrawOp>* ops = nullptr) : m_ops(ops) {}

    // Current drawing state, named as the layouts' code uses it.
    QColor ForeColor = Qt::black;
    QColor BackColor = Qt::white;
    bool FillShapes = false;  // rectangles, ellipses and polygons are filled with BackColor
    int PenStyle = 1;         // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
    int PenWidth = 0;         // line weight, 0 the thinnest
    FontSpec Font;
    int TextAngle = 0;        // tenths of a degree, counter-clockwise
    Align TextAlign = Align::Left;

    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRect(double left, double top, double width, double height);
    void DrawEllipse(double left, double top, double width, double height);
    void DrawPolygon(const QPolygonF& points, bool closed = true);
    // Text in a box: wrapped at the box width unless rotated, aligned by TextAlign.
    void DrawText(const QString& text, double left, double top, double width, double height);
    // Text from a point (its top left corner), unwrapped.
    void DrawTextAt(const QString& text, double left, double top);
    void DrawPicture(const QImage& image, double left, double top, double width, double height);

    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    bool isValid() const { return m_ops != nullptr; }
    // Where the canvas draws to, for painters that record onto it.
    std::vector<DrawOp>* ops() const { return m_ops; }

private:
    Pen currentPen() const;
    QColor currentFill() const;

    std::vector<DrawOp>* m_ops;
};

} // namespace report
