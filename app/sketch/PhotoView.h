#pragma once

// A picture box of the photo viewer: shows a rectangle of its picture (the
// view) stretched over the whole box, with the box's aspect so that nothing
// is distorted. On the single-view box the user drags out a rectangle to
// zoom into it, holds the button still and then moves to pan, and releases
// the right button to see the whole picture again. Lengths are twips.

#include <QCursor>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>

namespace sketch {

class PhotoView : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoView(QWidget* parent = nullptr, bool interactive = false);
    ~PhotoView() override;

    // The pointer the whole program shows while a pan lasts; the viewer sets
    // it from its cursor file as it opens.
    static void setPanCursor(const QCursor& cursor);

    // A null image empties the box. The picture is fitted.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    // The whole picture, centred, with the box's aspect.
    void fit();
    // The view centred on the picture rectangle (X1, Y1)-(X2, Y2), widened to
    // the box's aspect; unchanged when it has no width or no height.
    void setView(double x1, double y1, double x2, double y2);
    // Zooms to the box rectangle between (a, b) and (c, d), box units.
    void zoomTo(double a, double b, double c, double d);
    QRectF view() const { return m_view; }
    double boxWidth() const;
    double boxHeight() const;
    double pictureWidth() const;
    double pictureHeight() const;
    bool panning() const { return m_pan; }

signals:
    // A release on a thumbnail box (not the single view).
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tick();
    void endPanPointer();

    QImage m_picture;
    QRectF m_view;
    bool m_interactive;
    // Pointer state of the single view (box units).
    QPoint m_press, m_corner;
    bool m_held = false;
    bool m_pan = false;
    int m_ticks = 0;
    bool m_panPointer = false; // our pointer is the program's override
    QTimer m_hold;
};

} // namespace sketch
