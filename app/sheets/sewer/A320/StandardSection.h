#pragma once

// The standard cross-section of a service connection ("標準断面図"), drawn
// the same on the entry form and on the printed page: on the left the pipe
// from the main (branch, bend, straight pipes L1 and L2, stop cap) to the
// inlet box with the distances B, C, D and the depths E, F; on the right
// the trench with its mean depth G, top width H, half width W and the width
// rule. Its letters head the columns of the pipe table.

class QPainter;
class QRectF;

namespace modA320 {

// `fittings` adds the names of the branch, the bend and the stop cap, as
// the printed page shows them.
void paintStandardSection(QPainter& p, const QRectF& area, bool fittings);

} // namespace modA320
