#include "sheets/sewer/PipeReport.h"

#include "chart/Chart.h"

namespace sewer {

void setUpDiffChart(chart::Chart& ch, long rows, const QRectF& rect)
{
    ch.setColumnCount(3);
    ch.setRowCount(rows);
    // The chart's plot area is set from its own size: that of the page's.
    ch.resize(int(rect.width() / 15), int(rect.height() / 15));
    auto& axis = ch.plot().axis(chart::AxisIdY);
    axis.minimum = -40;
    axis.maximum = 40;
    axis.majorDivision = 8;
    axis.showLabels = false;
    ch.series(1).color = Qt::black;
    ch.series(2).color = Qt::red;
    ch.series(2).penStyle = Qt::DashLine;
    ch.series(3).color = Qt::red;
    ch.series(3).penStyle = Qt::DashLine;
}

} // namespace sewer
