/*
 * Keeps caption widgets lined up with runs of grid columns. Scrolling, column changes and the
 * resize, move or show events of the grid and its viewport all lead to one routine, which works
 * out the captions afresh from the view's present state. Only a caption's own top and height carry
 * over from one pass to the next.
 */
#include "sheets/family/ColumnCaptions.h"

#include "grid/Spread.h"

#include <QEvent>
#include <QHeaderView>
#include <QRegion>
#include <QScrollBar>
#include <QTableView>

#include <climits>

namespace family {

// Being a child of the grid, this object is destroyed with it, which also ends its connections and
// event filters.
ColumnCaptions::ColumnCaptions(grid::Spread& grid) : QObject(&grid), m_grid(grid)
{
    QTableView& v = *grid.view();
    connect(v.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    connect(v.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
    connect(v.horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(v.horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { place(); });
    v.viewport()->installEventFilter(this);
    grid.installEventFilter(this);
}

void ColumnCaptions::add(QWidget* caption, long first, long last, Edge left, Edge right)
{
    m_captions.push_back({caption, first, last, left, right});
    place();
}

bool ColumnCaptions::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
        place();
        break;
    default:
        break;
    }
    // False lets the grid and the viewport handle the event as usual.
    return false;
}

void ColumnCaptions::place()
{
    QTableView& v = *m_grid.view();
    QWidget* parent = m_grid.parentWidget();
    if (!parent)
        return;
    // The grid's columns in the captions' parent: where the viewport shows them.
    const QPoint origin = v.viewport()->mapTo(parent, QPoint(0, 0));
    const int shownLeft = origin.x(), shownRight = origin.x() + v.viewport()->width();
    for (const Caption& c : m_captions) {
        // The QPointer turns null once the caption widget has been destroyed.
        if (!c.widget)
            continue;
        // These inverted start values survive when no column of the run is usable, so x1 >= x2
        // then means there is nothing to head.
        int x1 = INT_MAX, x2 = INT_MIN;
        for (long col = c.first; col <= c.last; ++col) {
            const int i = int(col - 1);
            if (i >= v.model()->columnCount() || v.isColumnHidden(i) || v.columnWidth(i) <= 0)
                continue;
            x1 = std::min(x1, v.columnViewportPosition(i));
            x2 = std::max(x2, v.columnViewportPosition(i) + v.columnWidth(i));
        }
        if (x1 >= x2) {
            c.widget->hide();
            continue;
        }
        const auto at = [&](const Edge& e) { return origin.x() + (e.fromRight ? x2 : x1) + e.offset; };
        const int left = at(c.left), right = at(c.right);
        QRect r = c.widget->geometry();
        r.setLeft(left);
        r.setWidth(std::max(0, right - left));
        c.widget->setGeometry(r);
        // Only the part over the columns the grid shows.
        const int keepLeft = std::max(0, shownLeft - r.left());
        const int keepRight = std::min(r.width(), shownRight - r.left());
        if (keepRight <= keepLeft) {
            c.widget->hide();
            continue;
        }
        if (keepLeft == 0 && keepRight == r.width())
            c.widget->clearMask();
        else
            c.widget->setMask(QRegion(keepLeft, 0, keepRight - keepLeft, r.height()));
        // A caption hidden on an earlier pass comes back here.
        c.widget->show();
    }
}

} // namespace family
