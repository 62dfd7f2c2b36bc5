#pragma once

// The fixed cross-section of a levee with the measured positions ａ (top
// width), ｂ (height) and ｃ (base width) and its 1:1.0 slopes: one drawing
// for the entry form and the printed page.

#include <QRectF>

class QPainter;

namespace modA090 {

// Draws the section fitted into `r` (the painter's units).
void paintLeveeSection(QPainter& p, const QRectF& r);

} // namespace modA090
