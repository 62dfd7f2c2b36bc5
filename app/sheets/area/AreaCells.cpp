/*
 * Reads and changes single cells for the area forms and opens their pop-up menu. The lock and
 * colour helpers work by moving the grid's current column and row, and they leave them there, so a
 * caller that relies on the current cell must set it again afterwards.
 */
#include "sheets/area/AreaCells.h"

#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace area {

double formatted(double v, const char* pattern)
{
    // Rounds by way of the text, so later sums use the figure as shown: 2.346 with "#0.00" becomes
    // 2.35.
    return vb::CDbl(vb::Variant(vb::Format(vb::Variant(v), pattern)));
}

QString twoDecimals(double v)
{
    QString t = QString::fromStdString(vb::CStr(vb::Variant(v)));
    // Only pads, never rounds: "6.5" has one digit after the point and gets a "0", while 1.234
    // keeps its three.
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        t += QStringLiteral(".00");
    else if (t.size() - dot - 1 == 1)
        t += QLatin1Char('0');
    return t;
}

bool cellNumber(grid::Spread& grid, long col, long row, double& v)
{
    vb::Variant value;
    const bool has = Mod_Spread::gfGetCellNumber(grid, col, row, value);
    v = has ? vb::CDbl(value) : 0;
    return has;
}

void lockCell(grid::Spread& grid, long col, long row, bool locked)
{
    grid.setCol(col);
    grid.setRow(row);
    grid.setLock(locked);
}

bool cellLocked(grid::Spread& grid, long col, long row)
{
    grid.setCol(col);
    grid.setRow(row);
    return grid.Lock();
}

void setCellFore(grid::Spread& grid, long col, long row, long colour)
{
    grid.setCol(col);
    grid.setRow(row);
    grid.setForeColor(colour);
}

long cellFore(grid::Spread& grid, long col, long row)
{
    grid.setCol(col);
    grid.setRow(row);
    return grid.ForeColor();
}

bool ticked(grid::Spread& grid, long col, long row)
{
    return grid.cellText(col, row).trimmed() == QStringLiteral("1");
}

void lockRow(grid::Spread& grid, long row)
{
    grid.setCol(-1);
    grid.setRow(row);
    grid.setLock(true);
}

void showGridPopup(QWidget& form, grid::Spread& grid)
{
    auto* menu = form.window()->findChild<QMenu*>(QStringLiteral("mnuPopup"));
    if (!menu)
        return;
    if (grid.IsWholeRowBlock()) {
        QList<QAction*> edits;
        for (const char* name : {"mnuPopupCut", "mnuPopupCopy", "mnuPopupPaste"})
            if (auto* a = form.window()->findChild<QAction*>(QString::fromUtf8(name)))
                edits << a;
        for (auto* a : edits)
            a->setEnabled(false);
        // popup() returns while the menu is still open, so the items are switched on again when it
        // hides. The list is captured by value because it must outlive this call, and the
        // single-shot connection keeps handlers from piling up.
        QObject::connect(
            menu, &QMenu::aboutToHide, &form,
            [edits] {
                for (auto* a : edits)
                    a->setEnabled(true);
            },
            Qt::SingleShotConnection);
    }
    menu->popup(QCursor::pos());
}

} // namespace area
