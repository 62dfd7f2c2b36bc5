/*
 * Builds, loads and drives the grids, labels and combos that the entry forms derived from this
 * frame have in common. Grid and combo signals are connected through guard, and their handlers
 * move the active cell, write changed cells through a grid's link or data control and then scroll
 * the work area to the cell. mblnEventLock is the state these methods share: it is set during
 * loads and while the program itself changes cells, so that a form can tell those changes from
 * typing. A form builds its controls first, loads head and then body into them, and ends with the
 * digit check, which also shows the form.
 */
#include "sheets/family/SheetFormFrame.h"

#include "ado/Adodc.h"
#include "ado/Errors.h"
#include "ctlSheetLink.h"
#include "core/MOD_ADO.h"
#include "core/Mod_AutoComp.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "grid/AdodcSource.h"
#include "grid/Spread.h"
#include "grid/SpreadModel.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "shell/Mod_Reports.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace family {

namespace {
// A limit the master does not hold is passed as this and not shown.
constexpr double NoLimit = -9999;
// Windows virtual-key codes, not Qt::Key values. Left to Down run from 37 to 40, so the range
// tests below take in the right arrow (39), which has no name here.
constexpr int KeyDelete = 46, KeyReturn = 13, KeyLeft = 37, KeyUp = 38, KeyDown = 40;
} // namespace

// The parent owns the label, so a caller with no further use for it may drop the returned pointer,
// as buildPageAndMeasurer does with its captions.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    return l;
}

ctlSheetLink* newSheetLink(QWidget* parent, const QString& name)
{
    auto* link = new ctlSheetLink(parent);
    link->setObjectName(name);
    link->setGeometry(0, 0, 1, 1);
    // Hidden explicitly, because Qt shows a child together with its parent unless the child itself
    // was hidden.
    link->hide();
    return link;
}

QString numberText(double v)
{
    return QString::fromStdString(vb::CStr(vb::Variant(v)));
}

// The widest single line decides: texts are split at line feeds and each part is measured in the
// view's font. Lines of 40 and 62 pixels give 62 + 9 = 71. An empty list gives 0, which widens
// nothing.
int pixelsToShow(const grid::Spread& grid, const QStringList& texts)
{
    // The cell's text margins and a pixel for the font's rounding.
    constexpr int CellMargins = 8 + 1;
    const QFontMetrics fm(grid.view()->font());
    int px = 0;
    for (const QString& t : texts)
        for (const QString& line : t.split(QLatin1Char('\n')))
            px = std::max(px, fm.horizontalAdvance(line) + CellMargins);
    return px;
}

void widenToShow(grid::Spread& grid, long col, const QStringList& texts)
{
    const int px = pixelsToShow(grid, texts);
    // Grid columns count from 1 and the Qt view's from 0, hence col - 1 in each call to the view.
    if (px <= grid.view()->columnWidth(int(col - 1)))
        return;
    // Set as the grid's own width of the column, so that binding the grid
    // to its rows, which lays out its columns again, keeps it.
    const int digit = grid.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Turns pixels back into the character widths setColWidth takes. For 71 pixels and a digit 7
    // pixels wide it asks for 65.5 / 7, about 9.36 characters. The max keeps a font that reports
    // no digit width from dividing by zero.
    grid.setColWidth(col, (px - 6 + 0.5) / std::max(digit, 1));
    // Measured again, because the width in characters may come out a little short of px; the view
    // is then set to the exact pixels.
    if (px > grid.view()->columnWidth(int(col - 1)))
        grid.view()->setColumnWidth(int(col - 1), px);
}

// `lines` must be at least 1, since the length limit is divided by it.
int wrapToShowLimits(grid::Spread& grid, long firstCol, long lastCol, int lines)
{
    QTableView& view = *grid.view();
    view.setWordWrap(true);
    // Pixels here, points in setRowHeight, hence 3/4 (72 points to 96 pixels). Two lines at a
    // spacing of 16 make 34 pixels, or 25.5 points. Rows that are already higher keep their
    // height.
    const int rowPx = lines * QFontMetrics(view.font()).lineSpacing() + 2;
    for (long r = 1; r <= grid.MaxRows(); ++r)
        if (view.rowHeight(int(r - 1)) < rowPx)
            grid.setRowHeight(r, rowPx * 3.0 / 4.0);
    int width = 0;
    for (long c = firstCol; c <= lastCol; ++c) {
        // A hidden column is neither widened nor counted, so the sum matches what is on screen.
        if (view.isColumnHidden(int(c - 1)))
            continue;
        // Row 1 stands for the whole column: its cell's format gives the limit and the type for
        // all rows.
        const grid::Cell& cell = grid.model()->cell(c, 1);
        const int n = cell.format.maxLen;
        // A limit equal to the format's default means that none was set for the column; it keeps
        // its width but still counts in the sum.
        if (cell.format.type == grid::CellTypeEdit && n != grid::CellFormat{}.maxLen) {
            // Digits are measured as one line of n characters, while text is shared over the lines
            // and rounded up: a limit of 25 on 2 lines needs room for 13 full-width characters.
            const bool digits = grid.isNumberCell(c, 1) || cell.format.charSet == grid::CharSetNumeric;
            widenToShow(grid, c,
                        {digits ? QString(n, QLatin1Char('8'))
                                : QString((n + lines - 1) / lines, QChar(u'国'))});
        }
        width += view.columnWidth(int(c - 1));
    }
    return width;
}

// Sets the width on the view alone, unlike widenToShow, so binding the grid afterwards, which lays
// out its columns again, can undo it. Call it once the grid is bound and its headings are set.
void widenToShowHeading(grid::Spread& grid, long col)
{
    const QHeaderView& head = *grid.view()->horizontalHeader();
    const int margin = head.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &head);
    const QString text = grid.view()->model()->headerData(int(col - 1), Qt::Horizontal).toString();
    // The style's header margin counts on both sides, with 2 pixels to spare.
    const int px = QFontMetrics(head.font()).horizontalAdvance(text) + 2 * margin + 2;
    if (px > grid.view()->columnWidth(int(col - 1)))
        grid.view()->setColumnWidth(int(col - 1), px);
}

SheetFormFrame::SheetFormFrame(QWidget* parent) : QWidget(parent) {}

// guard ends here for whatever std::exception a handler raised. The noted storage fault, not the
// type of the exception, decides which text is shown.
void SheetFormFrame::reportHandlerError(const std::exception& e)
{
    // A write the disk or the folder refused is a failed update, with its
    // cause under it, not the data layer's own words.
    if (ado::storageFaultNoted()) {
        forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
        return;
    }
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

// Kind 1 has an upper limit only and kind 2 a lower one only; other kinds show both. A record of
// kind 1 with 上限 10 and 下限 5 passes 10 and -9999.
void SheetFormFrame::dispKijunti(const KijuntiRecord& record)
{
    const double upper = record.Kind == 2 ? NoLimit : record.上限;
    const double lower = record.Kind == 1 ? NoLimit : record.下限;
    Mod_Common::gsDispKijunti(record.単位名称, vb::Variant(upper), vb::Variant(lower));
}

void SheetFormFrame::showPopupMenu(bool wholeRows)
{
    // The menu and its items belong to the main window and are found by object name; in a window
    // without them the right click does nothing.
    auto* menu = window()->findChild<QMenu*>(QStringLiteral("mnuPopup"));
    if (!menu)
        return;
    if (wholeRows) {
        // Collected first, so that the same actions can be switched on again when the menu closes.
        // The lambda holds its own copy of the list, which outlives this call.
        QList<QAction*> edits;
        for (const char* name : {"mnuPopupCut", "mnuPopupCopy", "mnuPopupPaste"})
            if (auto* a = window()->findChild<QAction*>(QString::fromUtf8(name)))
                edits << a;
        for (auto* a : edits)
            a->setEnabled(false);
        // The items come back for the next menu, whatever this one did.
        connect(
            menu, &QMenu::aboutToHide, this,
            [edits] {
                for (auto* a : edits)
                    a->setEnabled(true);
            },
            Qt::SingleShotConnection);
    }
    // popup returns at once, unlike exec, so the items cannot be switched on again after this
    // line; the connection to aboutToHide does it. Being single-shot, it does not pile up on the
    // shared menu.
    menu->popup(QCursor::pos());
}

void SheetFormFrame::showRowPopupMenu(const grid::Spread& grid)
{
    showPopupMenu(grid.IsWholeRowBlock());
}

void SheetFormFrame::setIme(int mode)
{
    Mod_Spread::gfSetIme(mode, window());
}

// Does nothing when the grid reports no position for the cell. scrollToCell is the one that first
// brings the cell into the grid's view.
void SheetFormFrame::showCell(grid::Spread& grid, long col, long row, long vMode, long hMode)
{
    long x = 0, y = 0, w = 0, h = 0;
    if (!grid.GetCellPos(col, row, x, y, w, h))
        return;
    // Form coordinates in twips: the cell inside the grid, the grid inside the form.
    const QPoint origin = grid.mapTo(this, QPoint(0, 0));
    // GetCellPos already answers in twips, while Qt's origin is in pixels, at 15 twips each: a
    // grid 40 pixels down with a cell at 300 twips gives 40 * 15 + 300 = 900.
    Mod_Scroll::gsScrollToControl(origin.y() * 15 + y, h, vMode, origin.x() * 15 + x, w, hMode);
}

bool SheetFormFrame::locateCell(grid::Spread& grid, long col, long row, QRect& twips)
{
    // mapTo needs the grid to be a descendant of this form. The origin is taken once, as scrolling
    // the work area does not move the grid within the form.
    const QPoint origin = grid.mapTo(this, QPoint(0, 0));
    long x = 0, y = 0, w = 0, h = 0;
    // The bound ends the search for a cell that cannot become visible. `twips` is left untouched
    // when false is returned.
    for (int round = 0; round <= 1000; ++round) {
        if (grid.GetCellPos(col, row, x, y, w, h)) {
            twips = QRect(int(origin.x() * 15 + x), int(origin.y() * 15 + y), int(w), int(h));
            return true;
        }
        // Both scrolls are needed: the first brings the grid into the work area, the second brings
        // the cell into the grid's own viewport.
        Mod_Scroll::gsScrollTo(origin.y() * 15, origin.x() * 15);
        grid.view()->scrollTo(grid.model()->index(int(row - 1), int(col - 1)));
    }
    return false;
}

void SheetFormFrame::scrollToCell(grid::Spread& grid, long col, long row, long vMode, long hMode,
                                  long top, long extra)
{
    QRect r;
    if (!locateCell(grid, col, row, r))
        return;
    const long t = top < 0 ? r.top() : top;
    // QRect::bottom is the last row inside the rectangle, hence the + 1. A cell from 900 with
    // height 300 has its bottom at 1199; with `top` 600 and `extra` 60 the height is 1200 - 600 +
    // 60 = 660.
    const long height = r.bottom() + 1 - t + extra;
    Mod_Scroll::gsScrollToControl(t, height, vMode, r.left(), r.width(), hMode);
}

// A lastCol or lastRow of -1 stands for col or row itself, so a single cell can be saved without
// naming its end.
bool SheetFormFrame::saveBoundBlock(grid::Spread& grid, ado::Adodc& data, long col, long row,
                                    long lastCol, long lastRow)
{
    const auto& con = Mod_DBIO::gAdoCon;
    // Outside the try: if no transaction can be begun, the exception goes to the caller and there
    // is nothing to roll back.
    Mod_DBIO::gfBeginTrans(con);
    try {
        Mod_Spread::gsSaveBoundCells(grid, col, row, lastCol, lastRow);
        Mod_DBIO::gfCommitTrans(con);
        return true;
    } catch (const std::exception&) {
        // A failing rollback is swallowed so that the steps below still run: the grid has to be
        // refilled and the user told.
        try {
            Mod_DBIO::gfRollbackTrans(con);
        } catch (const std::exception&) {
            // The connection has already dropped the transaction.
        }
    }
    // A block refused for want of room or rights on the disk stays typed in
    // its cells, still changed, for the next save to keep once the disk is
    // mended; any other refusal shows again what the data hold.
    struct Kept
    {
        // One typed text with its cell, held across the Refresh below.
        long col, row;
        QString text;
    };
    std::vector<Kept> kept;
    if (ado::isRoomFault(ado::notedStorageFault())) {
        // The texts must be read before the Refresh, which overwrites them. Column 3, row 5 with
        // both ends -1 keeps just the cell (3, 5).
        const long endCol = lastCol == -1 ? col : lastCol;
        const long endRow = lastRow == -1 ? row : lastRow;
        for (long c = col; c <= endCol; ++c)
            for (long r = row; r <= endRow; ++r)
                kept.push_back({c, r, grid.cellText(c, r)});
    }
    // The data control's copy still holds what was written before the
    // refusal: read the page again, which refills the grid.
    try {
        // A failure here is passed over too, so the typed texts are still put back and the message
        // still appears.
        data.Refresh();
    } catch (const std::exception&) {
    }
    for (const Kept& k : kept) {
        // The text goes in first and is then marked as kept, so that a later save takes the cell
        // for changed.
        grid.SetText(k.col, k.row, k.text);
        grid.SetCellKept(k.col, k.row);
    }
    forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
    return false;
}

void SheetFormFrame::showControl(QWidget& control, long vMode, long hMode)
{
    const QPoint p = control.mapTo(this, QPoint(0, 0));
    long v = vMode, h = hMode;
    Mod_Scroll::gsScrollToControl(p.y() * 15, control.height() * 15, v, p.x() * 15,
                                  control.width() * 15, h);
}

long SheetFormFrame::bindPageGrid(grid::Spread& grid, ado::Adodc& dc,
                                  std::unique_ptr<grid::AdodcSource>& source,
                                  const std::string& sql, long firstShown,
                                  const std::vector<const char*>& headings,
                                  const std::vector<double>& widths)
{
    // The open comes first: when it fails, the grid keeps its present source, columns and
    // headings.
    if (const long status = MOD_ADO::gfOpenAdodc(dc, sql))
        return status;
    // Made on the first load and used again for later pages. The grid gets a bare pointer, so the
    // caller must keep both `source` and `dc` alive while the grid is bound.
    if (!source)
        source = std::make_unique<grid::AdodcSource>(dc);
    grid.setDataSource(source.get());
    // Hiding, headings and widths follow the binding because binding lays out the columns again.
    // Row -1 addresses the whole column.
    for (long c = 1; c < firstShown; ++c) {
        grid.setCol(c);
        grid.setRow(-1);
        grid.setColHidden(true);
    }
    // Row 0 is the heading row. With firstShown 3, headings[0] goes to column 3 and headings[1] to
    // column 4. `widths` may be shorter than `headings`; the columns left over keep the width they
    // have.
    for (std::size_t k = 0; k < headings.size(); ++k) {
        grid.SetText(firstShown + long(k), 0, QString::fromUtf8(headings[k]));
        if (k < widths.size())
            grid.setColWidth(firstShown + long(k), widths[k]);
    }
    return 0;
}

// A single active cell comes back as a block with equal corners, so callers need no case of their
// own for it.
SheetFormFrame::Block SheetFormFrame::selectedBlock(const grid::Spread& grid)
{
    if (grid.IsBlockSelected())
        return {grid.SelBlockCol(), grid.SelBlockRow(), grid.SelBlockCol2(), grid.SelBlockRow2()};
    return {grid.ActiveCol(), grid.ActiveRow(), grid.ActiveCol(), grid.ActiveRow()};
}

void SheetFormFrame::moveToStackedCell(grid::Spread& grid, int i, int grids, long col, long row,
                                       long lastCol, bool focus)
{
    // The cell being typed in ends its edit first: a text a message box
    // refuses keeps the keys in its cell, and the move stops there.
    QWidget* keys = QApplication::focusWidget();
    // Skipped when the keys are already in the target grid or one of its children, since no other
    // control's edit has to end then.
    if (keys && keys != &grid && !grid.isAncestorOf(keys) &&
        forms::endEdit(keys) == forms::EditEnd::Refused)
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&grid);
    grid.SetActiveCell(col, row);
    // The position is read back from the grid, so the scroll follows the cell where the cursor
    // really stands.
    showStackedCell(grid, i, grids, grid.ActiveCol(), grid.ActiveRow(), lastCol, focus);
}

void SheetFormFrame::showStackedCell(grid::Spread& grid, int i, int grids, long col, long row,
                                     long lastCol, bool focus)
{
    // Scrolling or taking the focus now would disturb the cell being typed in.
    if (grid.EditMode())
        return;
    if (focus)
        grid.setFocus();
    // The left edge is tested before lastCol, so a cell that meets both conditions is shown from
    // the left. The line below works alike: a stack of one grid counts as the top one.
    const long hMode = col <= grid.LeftCol() ? 2 : (col >= lastCol ? 1 : 0);
    const long vMode = i == 0 ? 2 : (i == grids - 1 ? 1 : 0);
    showCell(grid, col, row, vMode, hMode);
}

bool SheetFormFrame::stackTakesArrow(const grid::Spread& spr, bool neighbour)
{
    return neighbour || !spr.EditMode();
}

// The cases are tried in order: Delete, an arrow leaving the grid, movement within the grid, then
// typing. Delete while a cell is being edited falls through to the last, where it belongs to the
// text.
void SheetFormFrame::stackedKeyDown(const StackedGrids& s, int i, int& keyCode, int shift,
                                    const std::function<void(long, long)>& update,
                                    const std::function<void()>& afterDelete,
                                    const std::function<void()>& moved)
{
    grid::Spread& spr = *s.grids[std::size_t(i)];
    const int count = int(s.grids.size());
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // Taken once, before clearing, so that the clear, the write and the updates all work on
        // the same block.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        Mod_Spread::gfSaveSpreadData(*s.links[std::size_t(i)], b.col, b.row, b.col2, b.row2);
        {
            // The lock covers just the updates; it is back to its former state when afterDelete
            // runs.
            EventLock lock(*this);
            // Clamped to cells that exist: a block from column 0 to 3 and row 2 to 4 hands over
            // columns 1 to 3. The link above gets the block as selected.
            for (long c = std::max(1L, b.col); c <= b.col2 && c <= spr.MaxCols(); ++c)
                for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
                    update(c, r);
        }
        afterDelete();
        keyCode = 0;
        return;
    }
    // Only a plain arrow leaves the grid. The last typed row counts, not MaxRows, as the rows
    // after it are hidden.
    const bool down = keyCode == KeyDown && shift == 0 && spr.ActiveRow() >= s.shownRows(i);
    const bool up = keyCode == KeyUp && shift == 0 && spr.ActiveRow() <= 1;
    // Has a meaning only when `down` or `up` holds. In a stack of three, Down at the end of grid 2
    // gives 3, which is no neighbour: out of edit the key is swallowed without a move, and in edit
    // it goes on to the movement below.
    const int next = down ? i + 1 : i - 1;
    const bool neighbour = next >= 0 && next < count;
    if ((down || up) && stackTakesArrow(spr, neighbour)) {
        if (neighbour) {
            // The column stays the same; Down enters at row 1 and Up at the next grid's last typed
            // row.
            moveToStackedCell(*s.grids[std::size_t(next)], next, count, spr.ActiveCol(),
                              down ? 1 : s.shownRows(next), s.lastCol, true);
            setIme(3);
        }
        // Zero marks the key as used, also when the move stopped at a refused edit, so the grid
        // does not act on it again.
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        // Scrolled before `moved` is called, which therefore finds the cursor and the view in
        // their new place.
        showStackedCell(spr, i, count, spr.ActiveCol(), spr.ActiveRow(), s.lastCol, true);
        moved();
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void SheetFormFrame::gridKeyDown(grid::Spread& spr, int& keyCode, int shift,
                                 const std::function<void()>& deleteKey,
                                 const std::function<void()>& moved)
{
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // Cleared before the call, so the key stays used even if `deleteKey` throws.
        keyCode = 0;
        deleteKey();
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        // Bringing the new cell into view is left to `moved`; unlike stackedKeyDown, this method
        // does no scrolling.
        moved();
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void SheetFormFrame::showGridCell(grid::Spread& spr, long col, long row, bool focus, long vMode,
                                  long hMode)
{
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    showCell(spr, col, row, vMode, hMode);
}

void SheetFormFrame::stackedEditMode(const StackedGrids& s, int i, long col, long row, int mode)
{
    grid::Spread& spr = *s.grids[std::size_t(i)];
    Mod_Spread::gsSelectCellText(spr, col, row, mode);
    // From here on it is grid 0 alone, which is why the write at the end can name links[0].
    if (i != 0)
        return;
    // This must come before the write below: leaving the cell first puts its text into display
    // form, and that text is what gets stored.
    if (row == 1) {
        EventLock lock(*this);
        Mod_Spread::gsSetNoCell(spr, col, row, mode);
    }
    // A station is stored in its display form ("No." and the number).
    if (mode == 0)
        Mod_Spread::gfSaveSpreadData(*s.links[0], col, row);
}

long SheetFormFrame::loadHeadAndBody(const std::function<long()>& head,
                                     const std::function<long()>& body)
{
    // Held until the return, so the message boxes below also open with the form locked.
    EventLock lock(*this);
    // Zero means success. After a failed head the body is not tried, so a single message appears.
    if (const long status = head()) {
        showHeadLoadError();
        return status;
    }
    if (const long status = body()) {
        showBodyLoadError();
        return status;
    }
    return 0;
}

SheetFormFrame::StackedGridParts SheetFormFrame::newStackedGrid(int i, long cols, long rows,
                                                               long shownRows,
                                                               const QStringList& captions,
                                                               int captionWidth, double colChars)
{
    // The frame and the link are children of the form and the grid is a child of the frame, so Qt
    // deletes all three; the struct returned holds plain pointers.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraSpread_%1").arg(i));
    auto* spr = new grid::Spread(frame);
    spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
    spr->setMaxCols(cols);
    spr->setMaxRows(rows);
    // Column 0 is the row head and row 0 the column head, so captions[0] labels row 1.
    for (int r = 0; r < captions.size(); ++r)
        spr->SetText(0, r + 1, captions[r]);
    spr->view()->verticalHeader()->setFixedWidth(captionWidth);
    for (long c = 1; c <= cols; ++c) {
        spr->SetText(c, 0, QString::number(c));
        spr->setColWidth(c, colChars);
    }
    // With shownRows 5 and rows 8, rows 6 to 8 are hidden and locked. Column -1 addresses the
    // whole row.
    for (long r = shownRows + 1; r <= rows; ++r) {
        spr->setCol(-1);
        spr->setRow(r);
        spr->setRowHidden(true);
        spr->setLock(true);
    }
    return {frame, spr, newSheetLink(this, QStringLiteral("ctlSheetLink_%1").arg(i))};
}

long SheetFormFrame::loadStackedBody(std::span<grid::Spread* const> grids,
                                     std::span<ctlSheetLink* const> links, ado::Adodc& body,
                                     std::unique_ptr<grid::AdodcSource>& source,
                                     const std::string& sql,
                                     const std::function<std::pair<long, long>(int)>& fields)
{
    // One record set and one source serve all the grids; each link copies its own range of fields
    // out of it.
    if (const long status = MOD_ADO::gfOpenAdodc(body, sql))
        return status;
    if (!source)
        source = std::make_unique<grid::AdodcSource>(body);
    // `links` runs parallel to `grids` and must be at least as long.
    for (std::size_t i = 0; i < grids.size(); ++i) {
        ctlSheetLink& link = *links[i];
        // For example, with 20 fields to a grid starting at field 5, fields(0) is (5, 24) and
        // fields(1) is (25, 44).
        const auto [first, last] = fields(int(i));
        link.setProp_Direction(grid::横);
        link.setProp_StartCol(first);
        link.setProp_EndCol(last);
        link.setProp_DataSource(source.get());
        link.setProp_Spread(grids[i]);
        // The direction, range, source and grid must all be set before this copy. When it stops,
        // the grids before this one are already filled, and the status 1 tells the caller not to
        // use the page.
        if (!link.gfGetData())
            return 1;
    }
    return 0;
}

// Each connection keeps its own copy of the handler, so `e` may be a temporary, but whatever a
// handler captures by reference must outlive the connection. Call it once per grid: a second call
// would run the handlers twice.
void SheetFormFrame::wireGridEvents(grid::Spread& spr, const GridEvents& e)
{
    using grid::Spread;
    if (e.change)
        connect(&spr, &Spread::evChange, this,
                [this, f = e.change](long c, long r) { guard([&] { f(c, r); }); });
    // The key is passed by reference, so the handler can set it to 0 and the grid sees that it was
    // used.
    if (e.keyDown)
        connect(&spr, &Spread::evKeyDown, this,
                [this, f = e.keyDown](int& k, int s) { guard([&] { f(k, s); }); });
    if (e.keyPress)
        connect(&spr, &Spread::evKeyPress, this,
                [this, f = e.keyPress](int& a) { guard([&] { f(a); }); });
    if (e.editMode)
        connect(&spr, &Spread::evEditMode, this,
                [this, f = e.editMode](long c, long r, int m, bool) { guard([&] { f(c, r, m); }); });
    if (e.click)
        connect(&spr, &Spread::evClick, this,
                [this, f = e.click](long c, long r) { guard([&] { f(c, r); }); });
    if (e.gotFocus)
        connect(&spr, &Spread::evGotFocus, this, [this, f = e.gotFocus] { guard(f); });
    // Connected in any case, since an empty `leaveCell` still has the default of switching the
    // input method off.
    connect(&spr, &Spread::evLeaveCell, this,
            [this, f = e.leaveCell](long, long, long, long newRow, bool&) {
                guard([&] {
                    if (f)
                        f(newRow);
                    else
                        setIme(3);
                });
            });
    connect(&spr, &Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    if (!e.keepStatusOnLeave)
        connect(&spr, &Spread::evLostFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
}

void SheetFormFrame::buildFooter(int top, int width, QLabel*& name, QLabel*& version)
{
    auto* fraFood = new QFrame(this);
    fraFood->setObjectName(QStringLiteral("fraFood"));
    fraFood->setGeometry(0, top, width, 26);
    name = newLabel(fraFood, QStringLiteral("lblFoodNm"), QString(), QRect(10, 3, 400, 20));
    // Ends 10 pixels short of the right edge, as the name starts 10 from the left: in a width of
    // 1000 it runs from 740 to 990. Below a width of 670 the two labels would overlap.
    version = newLabel(fraFood, QStringLiteral("lblFoodVer"), QString(),
                        QRect(width - 260, 3, 250, 20));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SheetFormFrame::showPageAndFooter(QLabel& page, long pageNo, QLabel& name, QLabel& version)
{
    page.setText(QString::number(pageNo));
    name.setText(QString::fromStdString(Mod_Reports::gfGetFooterCompanyName()));
    version.setText(QString::fromStdString(Mod_Reports::gfGetFooterVersion()));
}

void SheetFormFrame::checkDigitsAndShow(std::span<grid::Spread* const> grids, int firstGrid)
{
    const long maxGrid = Mod_Spread::gfMaxDigitGrid();
    // Stops at the last registered grid number: with firstGrid 2 and maxGrid 3, four grids given
    // have the first two checked. The loop after it clears the selection of all four.
    for (std::size_t i = 0; firstGrid + long(i) <= maxGrid && i < grids.size(); ++i) {
        EventLock lock(*this);
        Mod_Spread::gsCheckAllDigits(*grids[i], firstGrid + int(i));
    }
    for (auto* spr : grids)
        Mod_Spread::gsResetSelBlock(*spr);
    show();
}

void SheetFormFrame::buildPageAndMeasurer(int width, QLabel*& page,
                                          input::DataCombo*& measurer)
{
    auto* fraPage = new QFrame(this);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    // Both frames are placed from the right edge: in a width of 1000 the page frame takes 480 to
    // 600 and the measurer 610 to 980.
    fraPage->setGeometry(width - 520, 44, 120, 28);
    newLabel(fraPage, QStringLiteral("lblPagemei"), QStringLiteral("ページ"), QRect(4, 4, 50, 20));
    page = newLabel(fraPage, QStringLiteral("lblPage"), QString(), QRect(60, 4, 50, 20));

    auto* fraSokutei = new QFrame(this);
    fraSokutei->setObjectName(QStringLiteral("fraSokutei"));
    fraSokutei->setGeometry(width - 390, 44, 370, 28);
    newLabel(fraSokutei, QStringLiteral("lblSokutei"), QStringLiteral("測定者"),
             QRect(4, 4, 60, 20));
    measurer = new input::DataCombo(fraSokutei);
    measurer->setObjectName(QStringLiteral("dbcSokutei"));
    measurer->setGeometry(70, 2, 290, 24);
    measurer->setEditable(true);
}

void SheetFormFrame::buildThicknessFrame(const QPoint& topLeft, const QString& caption,
                                         const QString& unit, QFrame*& frame,
                                         input::NumberBox*& box, QPushButton*& button)
{
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraAtu"));
    frame->setGeometry(topLeft.x(), topLeft.y(), 320, 28);
    newLabel(frame, QStringLiteral("lblAtu"), caption, QRect(4, 4, 50, 20));
    box = new input::NumberBox(frame);
    box->setObjectName(QStringLiteral("numAtu"));
    box->setGeometry(56, 2, 80, 24);
    // A layer's thickness in metres is added to the design heights it
    // carries up the layers: it takes their digits, four whole and three
    // decimals.
    box->setInputFormat("####.###");
    newLabel(frame, QStringLiteral("lblAtuTani"), unit, QRect(140, 4, 30, 20));
    // The button is only made here; connecting its click is left to the form.
    button = new QPushButton(QStringLiteral("厚さ反映"), frame);
    button->setObjectName(QStringLiteral("cmd_Atu"));
    button->setGeometry(180, 1, 100, 26);
}

// `head` and `list` are captured by reference and `history` as a bare pointer, so all three must
// last as long as the combo; a string literal does for the last.
void SheetFormFrame::wireMeasurerCombo(input::DataCombo& combo, ado::Adodc& head,
                                       ado::Adodc& list, std::function<QWidget*()> next,
                                       const char* history, long vMode, long hMode)
{
    input::DataCombo* c = &combo;
    connect(c, &input::DataCombo::evGotFocus, this, [this, c, vMode, hMode] {
        guard([&] {
            showControl(*c, vMode, hMode);
            setIme(1);
        });
    });
    connect(c, &input::DataCombo::evChange, this,
            [this, &head] { guard([&] { MOD_ADO::gsUpdateAdodc(head); }); });
    connect(c, &input::DataCombo::evLostFocus, this, [this, c, &list, history] {
        guard([&] {
            // Remembered before the Refresh, so that the list read again can already hold the new
            // name. Just vb::Error is passed over there; another exception goes on to guard.
            Mod_AutoComp::gfAddHistory(history, c->Text().toStdString());
            try {
                list.Refresh();
            } catch (const vb::Error&) {
                // The list keeps its old entries.
            }
        });
    });
    connect(c, &input::DataCombo::evKeyDown, this, [this, next](int& k, int) {
        guard([&] {
            // `next` is asked at each Enter, not when wiring, so it may name a different control
            // depending on the form's state.
            if (k == 13)
                Mod_Spread::gsSetFocusIfAble(next());
        });
    });
}

void SheetFormFrame::deleteControlsBeforeData()
{
    // Direct children only: deleting a frame deletes the controls inside it, and a recursive
    // search would list those as well and delete them twice. The form's pointers to its controls
    // dangle afterwards, so this belongs in a destructor.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace family
