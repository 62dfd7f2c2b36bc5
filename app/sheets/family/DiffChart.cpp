/*
 * Writes the same three values into every row of the chart's data through its current row and
 * column, which it sets back to 1, 1 at the end.
 */
#include "sheets/family/DiffChart.h"

#include "chart/Chart.h"

namespace family {

void setLimitLines(chart::Chart& ch, const KijuntiRecord& record, long firstColumn)
{
    if (ch.ColumnCount() < firstColumn + 2)
        ch.setColumnCount(firstColumn + 2);
    const double values[3] = {record.上限, 0.0, record.下限};
    for (long r = 1; r <= ch.RowCount(); ++r)
        for (int c = 0; c < 3; ++c) {
            ch.setRow(r);
            ch.setColumn(c + firstColumn);
            ch.setData(values[c]);
        }
    ch.setRow(1);
    ch.setColumn(1);
}

} // namespace family
