#pragma once

// A fixed picture on a form: a box that draws itself with a painter the
// form gives, most often the one its printed page uses, so that form and
// page show the same drawing.

#include <QWidget>

#include <functional>

class QPainter;

namespace forms {

using PictureDraw = std::function<void(QPainter&, const QRectF&)>;

class PictureBox : public QWidget
{
public:
    // `draw` gets an antialiased painter and the box's whole rectangle.
    PictureBox(QWidget* parent, PictureDraw draw);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PictureDraw m_draw;
};

} // namespace forms
