#pragma once

// Layout pieces the sewer pipe reports share: the framed blocks of manhole
// columns and pipe-bottom columns, a difference chart on the fixed -40 to
// +40 mm scale with its scale labels, and the chart's look.

#include "sheets/family/SheetReportFrame.h"

#include <QString>

namespace chart {
class Chart;
}

namespace sewer {

// A difference chart of `rows` points: series 1 the difference with
// markers, 2 and 3 the limit lines; its size is that of `rect` on the page.
void setUpDiffChart(chart::Chart& ch, long rows, const QRectF& rect);

// The output formats of the sewer pipe reports.
inline const QString LengthFormat = QStringLiteral("#0.00;-#0.00");
inline const QString HeightFormat = QStringLiteral("#0.000;-#0.000");
inline const QString CmFormat = QStringLiteral("+#0cm;-#0cm;±0cm");
inline const QString MmFormat = QStringLiteral("+#0mm;-#0mm;±0mm");

// Manhole column boundaries and the boundaries of the pipe columns between
// them (twips).
inline constexpr double ManholeEdges[8] = {1474, 3402, 5329, 7257, 9184, 11112, 13039, 15025};
inline constexpr double PipeEdges[8] = {1474, 2438, 4365, 6303, 8220, 10156, 12088, 14013};
inline constexpr double PointLeft = 1474;
inline constexpr double PointWidth = 964;

} // namespace sewer
