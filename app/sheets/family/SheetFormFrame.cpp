#include "sheets/family/SheetFormFrame.h"

#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"

#include <QCursor>
#include <QMenu>

namespace family {

namespace {
// A limit the master does not hold is passed as this and not shown.
constexpr double NoLimit = -9999;
} // namespace

SheetFormFrame::SheetFormFrame(QWidget* parent) : QWidget(parent) {}

void SheetFormFrame::reportHandlerError(const std::exception& e)
{
    forms::gfMsgError(e.what(), forms::applicationTitle());
}

void SheetFormFrame::showHeadLoadError()
{
    forms::gfMsgWarning("HEADデータ取得に失敗しました\r\n処理を中止します", "DBエラー");
}

void SheetFormFrame::showBodyLoadError()
{
    forms::gfMsgWarning("明細データ取得に失敗しました\r\n処理を中止します", "DBエラー");
}

void SheetFormFrame::dispKijunti(const KijuntiRecord& record)
{
    const double upper = record.Kind == 2 ? NoLimit : record.上限;
    const double lower = record.Kind == 1 ? NoLimit : record.下限;
    Mod_Common::gsDispKijunti(record.単位名称, vb::Variant(upper), vb::Variant(lower));
}

void SheetFormFrame::showPopupMenu()
{
    if (auto* menu = window()->findChild<QMenu*>(QStringLiteral("mnuPopup")))
        menu->popup(QCursor::pos());
}

void SheetFormFrame::setIme(int mode)
{
    Mod_Spread::gfSetIme(mode, window());
}

void SheetFormFrame::showCell(grid::Spread& grid, long col, long row, long vMode, long hMode)
{
    long x = 0, y = 0, w = 0, h = 0;
    if (!grid.GetCellPos(col, row, x, y, w, h))
        return;
    // Form coordinates in twips: the cell inside the grid, the grid inside the form.
    const QPoint origin = grid.mapTo(this, QPoint(0, 0));
    Mod_Scroll::gsScrollToControl(origin.y() * 15 + y, h, vMode, origin.x() * 15 + x, w, hMode);
}

void SheetFormFrame::deleteControlsBeforeData()
{
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace family
