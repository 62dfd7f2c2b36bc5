#pragma once

// The fixed plan of A140's measuring points, drawn alike on the entry form
// and the printed page: 21 numbered points in seven columns of three
// between the abutments Ａ１ and Ａ２, and the bench mark near Ａ１.

#include <QRectF>

class QPainter;

namespace modA140 {

void paintPointPlan(QPainter& p, const QRectF& r);

// Where the bench-mark height is laid, in the plan's unit square.
inline const QRectF BmSlot(0.20, 0.88, 0.20, 0.10);

} // namespace modA140
