#pragma once

// A fixed explanatory figure on an entry form: a picture box that draws
// its figure with the painter the printed page uses, so form and page show
// the same drawing; the form lays its entry boxes over it.

#include "forms/PictureBox.h"

namespace figures {

using Painter = forms::PictureDraw;

class FigurePicture : public forms::PictureBox
{
public:
    FigurePicture(QWidget* parent, Painter painter);

    // A rectangle of the figure given in its unit square (0..1 both ways),
    // in the picture's pixels: where a box the figure names is laid.
    QRect place(const QRectF& unit) const;
};

// A rectangle given in the unit square of `area`, in the area's units.
QRectF placeIn(const QRectF& area, const QRectF& unit);

// Text centred on a point of the figure, `h` high.
void centredText(QPainter& p, const QPointF& c, double h, const QString& text);

// A numbered point: a circle of radius r with the number inside.
void numberedPoint(QPainter& p, const QPointF& c, double r, const QString& number);

} // namespace figures
