#pragma once

// The road cross-section of the road and gravel sheet, drawn the same on the
// entry form and on the printed page: the road with its gravel layer, the
// centre line "中心", the widths Ｂ and ｂ under it, ｃ and ｇ over the left
// shoulder with the height ｅ at its end, ｈ and ｄ over the right shoulder
// with the height ｆ at its end. These letters head the columns of the
// road and gravel tables.

class QPainter;
class QRectF;

namespace modA050 {

void paintCrossSection(QPainter& p, const QRectF& area);

} // namespace modA050
