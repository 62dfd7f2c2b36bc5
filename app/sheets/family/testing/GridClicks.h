#pragma once

// Mouse clicks on an entry-form grid's cells as a user makes them
// (offscreen).

#include "grid/Spread.h"
#include "grid/SpreadModel.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace sheettest {

// A left click in the middle of cell (col, row) of the grid.
inline void clickCell(grid::Spread& g, long col, long row)
{
    QTableView* v = g.view();
    const QRect r = v->visualRect(g.model()->index(int(row - 1), int(col - 1)));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
}

} // namespace sheettest
