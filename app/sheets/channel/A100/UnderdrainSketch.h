#pragma once

// The fixed sketch (略図) of the underdrain sheet: a trench cross-section
// with the drain pipe in its filter material, marking the dimensions ａ to
// ｅ the sheet records. The same drawing serves the entry form and the
// printed page.

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace channel {

// Draws the sketch into `area`, scaled to fit and centred.
void paintUnderdrainSketch(QPainter& p, const QRectF& area);

// The sketch on a white image of `size` pixels.
QImage underdrainSketch(QSize size);

} // namespace channel
