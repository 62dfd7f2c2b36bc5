#pragma once

// A picture box that keeps its drawing: primitives go into a backing image at
// any time (also while hidden) and paintEvent only copies that image.

#include <QImage>
#include <QPainter>
#include <memory>
#include <QWidget>

#include "dxfthumb/DxfPicture.h"

namespace dxfthumb {

class PictureBox : public QWidget, public DxfPicture
{
    Q_OBJECT
public:
    // Size in twips, 15 to a pixel.
    PictureBox(double widthTwips, double heightTwips, QWidget* parent = nullptr);

    // The drawing so far.
    const QImage& image() const;
    static QColor toQColor(OleColor c);

protected:
    void paintEvent(QPaintEvent*) override;
    void clearDrawing() override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawPoint(double x, double y) override;

private:
    QPointF toPixels(double x, double y) const;
    QPainter& painter();
    void endPainting() const;

    QImage m_image;
    // Kept open across primitives: a painter per line costs more than the line.
    mutable std::unique_ptr<QPainter> m_painter;
};

} // namespace dxfthumb
