#pragma once

// The fixed figures of A130, drawn alike on the entry form and the printed
// page: the abutment with its points ①-⑤ and the pier with ①-⑥, each with
// its own bench mark.

#include <QRectF>

class QPainter;

namespace modA130 {

void paintAbutmentPier(QPainter& p, const QRectF& r);

// Where the two bench-mark heights are laid (abutment, pier), in the
// figure's unit square.
inline const QRectF BmSlots[2] = {QRectF(0.02, 0.86, 0.22, 0.10),
                                  QRectF(0.52, 0.86, 0.22, 0.10)};

} // namespace modA130
