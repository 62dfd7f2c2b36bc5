/*
 * Works out the pixels the frame leaves for columns, gives each visible column a floor width, then
 * takes the excess off the columns with the most slack. The narrowing runs on local copies, and
 * the view is resized only at the end.
 */
#include "sheets/family/ColumnFit.h"

#include "grid/HeaderBands.h"
#include "grid/Spread.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace family {

void fitColumnsToFrame(grid::Spread& grid, long firstCol, int valueChars, bool rowsScroll,
                       const std::vector<long>& keep)
{
    QTableView& v = *grid.view();
    const QHeaderView& head = *v.horizontalHeader();
    const int bar = rowsScroll ? v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v) : 0;
    // The row heads as wide as the view will lay them out, shown yet or not.
    const QHeaderView& rowHeads = *v.verticalHeader();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int heads = rowHeads.isHidden() ? 0
                                          : std::clamp(rowHeads.sizeHint().width(), rowHeads.minimumWidth(),
                                                       std::max(rowHeads.minimumWidth(), rowHeads.maximumWidth()));
    const int room = grid.width() - heads - 2 * v.frameWidth() - bar;
    const QFontMetrics hfm(head.font()), fm(v.font());
    const int margin = head.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &head);
    struct Col
    {
        int index, width, least;
    };
    std::vector<Col> cols;
    int total = 0;
    for (long c = firstCol; c <= grid.MaxCols(); ++c) {
        const int i = int(c - 1);
        if (v.isColumnHidden(i) || v.columnWidth(i) <= 0)
            continue;
        int least = fm.horizontalAdvance(QString(valueChars, QLatin1Char('8'))) + 9;
        for (const QString& line : v.model()->headerData(i, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            least = std::max(least, hfm.horizontalAdvance(line) + 2 * std::max(margin, grid::HeaderCellMargin) + 2);
        if (std::find(keep.begin(), keep.end(), c) != keep.end())
            least = v.columnWidth(i);
        // A column already narrower than its need is never widened: 40 wide with a need of 60
        // gives a floor of 40.
        cols.push_back({i, v.columnWidth(i), std::min(least, v.columnWidth(i))});
        total += v.columnWidth(i);
    }
    int excess = total - room;
    // The widest slack gives first, a pixel at a time, so the columns stay
    // as even as their texts allow.
    while (excess > 0) {
        // Slacks of 5 and 3 with 4 pixels to lose end at 2 and 2; on a tie the strict comparison
        // takes the earlier column.
        Col* most = nullptr;
        for (Col& c : cols)
            if (c.width > c.least && (!most || c.width - c.least > most->width - most->least))
                most = &c;
        // Every column is at its floor, so the loop must stop though the columns are still too
        // wide.
        if (!most)
            break;
        --most->width;
        --excess;
    }
    for (const Col& c : cols)
        v.setColumnWidth(c.index, c.width);
}

} // namespace family
