/*
 * Builds a fixed grid with its headings, loads the item rows into it and handles its keys, input
 * method and scrolling. A derived form calls buildGrid first, since everything else works on
 * sprBody and on the column list kept there. mfLoadRows then replaces the cells' texts from a
 * recordset. From there the grid's signals drive the form: each handler runs inside guard, and
 * moving between cells sets the input method and scrolls the form to the active cell.
 */
#include "documents/site_notices/GridNoticeForm.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "grid/Spread.h"
#include "sheets/family/SheetFormFrame.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <cstring>

namespace sitenotices {

namespace {

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// Grid columns count from 1 and the first two are hidden, so item column c is described by
// mColumns[c - FirstCol].
constexpr long FirstCol = 3;

} // namespace

GridNoticeForm::GridNoticeForm(QWidget* parent) : contract::DocumentFormFrame(parent) {}

// Works in a fixed order: columns and rows are set up first, then their pixel sizes are read back
// from the view to size the frame and place the headings. Six item columns, for example, give
// lastCol = 3 + 6 - 1 = 8.
void GridNoticeForm::buildGrid(int left, int top, int rows, std::vector<Column> columns)
{
    mColumns = std::move(columns);
    const long lastCol = FirstCol + long(mColumns.size()) - 1;
    auto* fraSpread = new QWidget(this);
    fraSpread->setObjectName("fraSpread");
    sprBody = new grid::Spread(fraSpread);
    sprBody->setObjectName("sprBody");
    sprBody->setMaxCols(lastCol);
    sprBody->setMaxRows(rows);
    sprBody->view()->horizontalHeader()->hide();
    sprBody->view()->verticalHeader()->hide();
    // Row -1 addresses the whole column, here and for the length limits below.
    for (long c : {1L, 2L}) {
        sprBody->setCol(c);
        sprBody->setRow(-1);
        sprBody->setColHidden(true);
    }
    for (long c = FirstCol; c <= lastCol; ++c) {
        const Column& col = mColumns[c - FirstCol];
        sprBody->setColWidth(c, col.width);
        if (col.limit > 0) {
            sprBody->setCol(c);
            sprBody->setRow(-1);
            sprBody->setTypeMaxEditLen(col.limit);
        }
    }
    sprBody->setRowHeight(-1, 12);
    // A kind, a place or a remark as long as its column takes reads whole,
    // over three lines.
    family::wrapToShowLimits(*sprBody, FirstCol, lastCol, 3);
    // Both frame edges and two spare pixels, so that the cells fit without scrolling.
    const int frame = 2 * sprBody->view()->frameWidth() + 2;
    int width = frame;
    // The view counts its columns from 0, the grid from 1, hence c - 1.
    for (long c = FirstCol; c <= lastCol; ++c)
        width += sprBody->view()->columnWidth(int(c - 1));
    // Takes the first row's height for all rows, which holds because they were all set alike.
    const int height = frame + rows * sprBody->view()->rowHeight(0);
    const int line = 22;
    const bool grouped = std::any_of(mColumns.begin(), mColumns.end(),
                                     [](const Column& c) { return c.group != nullptr; });
    // One grouped column is enough to make the heading two lines, 44 pixels instead of 22, for the
    // whole grid.
    const int headingHeight = grouped ? 2 * line : line;
    fraSpread->setGeometry(left, top, width, height + headingHeight);
    sprBody->setGeometry(0, headingHeight, width, height);
    int x = 1;
    for (long c = FirstCol; c <= lastCol; ++c) {
        const Column& col = mColumns[c - FirstCol];
        const int w = sprBody->view()->columnWidth(int(c - 1));
        const bool inGroup = col.group != nullptr;
        auto* l = caption(fraSpread, QStringLiteral("lblHead%1").arg(c).toUtf8().constData(),
                          QString::fromUtf8(col.heading), x, inGroup ? line : 0, w);
        // A column outside a group fills the full heading height; a grouped one leaves the upper
        // line to its group's heading.
        l->resize(w, inGroup ? line : headingHeight);
        l->setAlignment(Qt::AlignCenter);
        // A run's heading over its first column spans the run.
        if (inGroup && (c == FirstCol || mColumns[c - 1 - FirstCol].group == nullptr ||
                        std::strcmp(mColumns[c - 1 - FirstCol].group, col.group) != 0)) {
            // Adds up the neighbouring columns with the same group text. A group name that returns
            // after a different column starts a new run with its own heading.
            int runWidth = 0;
            for (long k = c; k <= lastCol && mColumns[k - FirstCol].group &&
                             std::strcmp(mColumns[k - FirstCol].group, col.group) == 0;
                 ++k)
                runWidth += sprBody->view()->columnWidth(int(k - 1));
            caption(fraSpread, QStringLiteral("lblGroup%1").arg(c).toUtf8().constData(),
                    QString::fromUtf8(col.group), x, 0, runWidth)
                ->setAlignment(Qt::AlignCenter);
        }
        x += w;
    }

    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            msSetCellIme(sprBody->ActiveCol());
        });
    });
    // The input method follows the column being entered, not the one being left.
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long newCol, long, bool&) { guard([&] { msSetCellIme(newCol); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long col, long row, int mode, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, col, row, mode); });
    });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

long GridNoticeForm::mfLoadRows(const std::string& sql, std::initializer_list<const char*> columns)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon); s != 0)
        return s;
    // Without its item rows the record has nothing the grid could store.
    if (rs->eof())
        return 1;
    // Taken after the two early returns, so a failed open or an empty record leaves the grid as it
    // was. Held until the function returns.
    EventLock lock(*this);
    // Empties every row first, so a record with fewer rows than the grid leaves no earlier texts
    // behind.
    for (long r = 1; r <= sprBody->MaxRows(); ++r)
        for (long c = FirstCol; c < FirstCol + long(columns.size()); ++c)
            sprBody->SetText(c, r, QString());
    for (long r = 1; !rs->eof() && r <= sprBody->MaxRows(); rs->MoveNext(), ++r) {
        long c = FirstCol;
        for (const char* column : columns) {
            // A number the cell does not admit is still shown, as the stored text.
            QString text = QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value(column)));
            // A stored number shows as the cell shows it typed (8.6 as 8.600).
            if (!text.isEmpty() && sprBody->isNumberCell(c, r))
                if (const entry::Verdict v = sprBody->admitted(c, r, text); v.taken())
                    text = v.text;
            sprBody->SetText(c++, r, text);
        }
    }
    sprBody->SetActiveCell(FirstCol, 1);
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void GridNoticeForm::finishShow()
{
    Mod_Spread::gsResetSelBlock(*sprBody);
}

// Leaves edit mode under the event lock, which is released on return.
void GridNoticeForm::endCellEdit()
{
    EventLock lock(*this);
    sprBody->setEditMode(false);
}

void GridNoticeForm::deleteCells()
{
    // Whole rows too have only their cells emptied: the rows are fixed.
    Mod_Spread::gsClearSelCells(*sprBody);
}

// keyCode is a reference: Delete outside editing empties the cells and sets it to 0, while during
// editing it is passed on unchanged.
void GridNoticeForm::sprBody_KeyDown(int& keyCode, int shift)
{
    if (keyCode == KeyDelete) {
        if (!sprBody->EditMode()) {
            deleteCells();
            keyCode = 0;
        }
        return;
    }
    // Codes 37 to 40 are the arrow keys. The move comes first, because the input method and the
    // scrolling go by the new active cell.
    if (keyCode == KeyReturn || (keyCode >= 37 && keyCode <= 40)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        msSetCellIme(sprBody->ActiveCol());
        msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

// A column outside the item columns counts as one with the input method off.
void GridNoticeForm::msSetCellIme(long col)
{
    const bool on = col >= FirstCol && col - FirstCol < long(mColumns.size()) &&
                    mColumns[col - FirstCol].imeOn;
    setIme(on ? 1 : 3);
}

// Does nothing while a cell is being edited. The row mode depends on the distance from the grid's
// top row: with top row 1 and a threshold of 4, row 1 gives 2, rows 2 to 4 give 0 and row 5 gives
// 1. The column mode is 2 at the first item column, 1 at the last and 0 between.
void GridNoticeForm::msScrollToCell(long col, long row, bool setFocus)
{
    if (sprBody->EditMode())
        return;
    if (setFocus)
        Mod_Spread::gsSetFocusIfAble(sprBody);
    const long hMode = col <= FirstCol ? 2 : (col >= sprBody->MaxCols() ? 1 : 0);
    const long top = sprBody->TopRow();
    const long vMode = row <= top ? 2 : (row - top < rowThreshold() ? 0 : 1);
    showCell(*sprBody, col, row, vMode, hMode);
}

} // namespace sitenotices
