#pragma once

// The fixed figure of A120's dam, drawn alike on the entry form and the
// printed page: above, the elevation with the broken crest, the notch, the
// bench mark, the points 31-33 and the four slopes "1:"; below, the plan of
// the crest and the apron with the points 1-30.

#include <QRectF>

class QPainter;

namespace modA120 {

void paintDam(QPainter& p, const QRectF& r);

// Where the entry boxes lie, in the figure's unit square: the title, the
// bench mark, and per slope (1 to 4) its measured and its planned n.
inline const QRectF TitleSlot(0.30, 0.01, 0.40, 0.07);
inline const QRectF BmSlot(0.01, 0.22, 0.12, 0.06);
QRectF slopeSlot(int slope, bool planned);

} // namespace modA120
