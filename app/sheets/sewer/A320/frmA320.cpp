/*
 * Shows and edits one page of the service connection report in a single bound grid, under headings
 * made of labels. The constructor builds the controls; gfFormShow then registers the digit rules,
 * stores the sheet key, loads the head and the body, and shows the form. Edits come back through
 * the grid's events, where an event lock keeps the form's own cell changes from being handled as
 * typing. The column table drives widths, cell types, lengths and captions alike, so a changed
 * column has to agree with the digit rules, the groups and the query.
 */
#include "sheets/sewer/A320/frmA320.h"

#include "sheets/sewer/A320/rptA320.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "sheets/sewer/A320/StandardSection.h"
#include "sheets/sewer/A320/modA320.h"
#include "forms/PictureBox.h"

#include <QFrame>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <cmath>
#include <QPainter>
#include <QTableView>

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;

// Columns is indexed by c − FirstShown, so its 14 entries must match grid columns 4 to 17 exactly.
constexpr long FirstShown = 4;
constexpr long Cols = 17;
constexpr int MinWidth = 880;
constexpr int HeadingHeight = 66;

// The shown columns from 4 on: width in characters, cell kind and longest
// text, and the captions the form writes over them.
struct Column
{
    double width;
    int type;
    int maxLen;
    const char* caption;
};

// A length of 0 sets no limit; the combo box columns have it because they take their texts from a
// list.
const Column Columns[] = {
    {7, grid::CellTypeEdit, 7, "取付管№"},
    {4.4, grid::CellTypeComboBox, 0, "＋　－"},
    {7, grid::CellTypeEdit, 9, "取付管ｍ"},
    {4.4, grid::CellTypeComboBox, 0, "左　右"},
    {7, grid::CellTypeEdit, 10, "距　離\nｍ\n(Ｂ)"},
    {7, grid::CellTypeEdit, 10, "延長距離\nｍ\n(Ｃ)"},
    {7, grid::CellTypeEdit, 10, "道路部分\n距　　離\nｍ　(Ｄ)"},
    {7, grid::CellTypeEdit, 9, "本管\n(Ｅ)"},
    {7, grid::CellTypeEdit, 9, "桝\n(Ｆ)"},
    {7, grid::CellTypeInteger, 5, "支　　管\n(個)"},
    {7, grid::CellTypeEdit, 9, "(L1)"},
    {7, grid::CellTypeEdit, 9, "(L2)"},
    {7, grid::CellTypeInteger, 4, "曲　　管\n(度)"},
    {7, grid::CellTypeInteger, 5, "止水\nキャップ\n(個)"},
};

// Captions over several columns: the first and last column, the text.
struct Group
{
    long first, last;
    const char* caption;
};

// The columns of number characters, checked against their digits.
bool takesNumberCharacters(long col)
{
    return col == 6 || (col >= 8 && col <= 12) || col == 14 || col == 15;
}

// The columns at their widths, each grown to show a value of its length
// limit whole: digits in a column of number characters, full-width
// characters in a text one. Returns the pixels they take.
int layOutColumns(grid::Spread& spr)
{
    int width = 0;
    for (long c = FirstShown; c <= Cols; ++c) {
        const Column& col = Columns[c - FirstShown];
        spr.setColWidth(c, col.width);
        // Column 12 is measured with nine digits, column 4 with seven full-width characters. Combo
        // and integer columns keep their plain width.
        if (col.type == grid::CellTypeEdit && col.maxLen)
            family::widenToShow(spr, c,
                                {QString(col.maxLen, takesNumberCharacters(c) ? QChar(u'8') : QChar(u'国'))});
        // Read after the widening, so the sum is what the columns really take. The view counts
        // columns from 0, the grid from 1.
        width += spr.view()->columnWidth(int(c - 1));
    }
    return width;
}

const Group Groups[] = {{4, 7, "取付管位置"}, {11, 12, "掘 削 深"}, {14, 15, "直管 (ｍ)"}};


QLabel* headingLabel(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    QLabel* l = newLabel(parent, name, text, r);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

frmA320::frmA320(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA320"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA320 layout;
        family::tellPrintCuts(*this, {&layout});
    }
}

frmA320::~frmA320()
{
    // Members are destroyed before QWidget deletes its children, so the bound controls must go
    // while the record sets they use still exist.
    deleteControlsBeforeData();
}

void frmA320::buildControls()
{
    // Made without a parent at first: its column widths decide the form's width, and the frame
    // that will own it is sized from that. Columns of 900 pixels give 936, columns of 700 give the
    // minimum of 880.
    sprBody = new grid::Spread();
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setMaxCols(Cols);
    sprBody->setMaxRows(modA320::BodyRows);
    // The form grows with its columns where they need more than its width.
    const int Width = std::max(MinWidth, layOutColumns(*sprBody) + 4 + 32);
    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("取 付 管 施 工 報 告 書"), QRect((Width - 400) / 2, 10, 400, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);

    fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    // A margin of 16 on both sides, so a form 880 wide has a frame of 848. The headings take the
    // top 66 pixels, the grid the 274 below.
    fraBody->setGeometry(16, 80, Width - 32, HeadingHeight + 274);
    sprBody->setParent(fraBody);
    sprBody->setGeometry(0, HeadingHeight, Width - 32, 274);
    sprBody->view()->verticalHeader()->hide();
    // The form writes the headings over the grid itself.
    sprBody->view()->horizontalHeader()->hide();

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long, long) { guard([&] { sprBody_Change(); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*sprBody, c, r, m);
            if (c == FirstShown) {
                // Writing the number cell would raise the change event again; sprBody_Change
                // returns early while the lock is held.
                EventLock lock(*this);
                Mod_Spread::gsSetNoCell(*sprBody, c, r, m);
            }
        });
    });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // No focus is requested here, as the grid has just received it.
            msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            setIme(3);
        });
    });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });

    // The fixed cross-section, drawn by the painter the printed page uses.
    auto* image = new forms::PictureBox(
        this, [](QPainter& p, const QRectF& box) { modA320::paintStandardSection(p, box, false); });
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(123, 436, 634, 299);
    buildFooter(746, Width, lblFoodNm, lblFoodVer);
    resize(Width, 776);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(sprBody); });
}

// The headings over the grid's columns, placed where the bound grid shows
// them.
void frmA320::buildHeading()
{
    // The body can be loaded more than once, but the labels are made once. Column 4 is the first
    // one made, so its label shows that the work is done.
    if (fraBody->findChild<QLabel*>(QStringLiteral("lblHead_4")))
        return;
    QTableView* view = sprBody->view();
    auto left = [&](long c) { return view->x() + view->columnViewportPosition(int(c - 1)); };
    auto width = [&](long c) { return view->columnWidth(int(c - 1)); };
    // 66 / 3 is 22: a group caption fills the top 22 pixels, and the columns under it start there
    // and keep 44. Ungrouped columns use the full height.
    const int half = HeadingHeight / 3;
    for (long c = FirstShown; c <= Cols; ++c) {
        bool grouped = false;
        for (const Group& g : Groups)
            grouped = grouped || (c >= g.first && c <= g.last);
        const int top = grouped ? half : 0;
        headingLabel(fraBody, QStringLiteral("lblHead_%1").arg(c),
                     QString::fromUtf8(Columns[c - FirstShown].caption),
                     QRect(left(c), top, width(c), HeadingHeight - top));
    }
    int k = 0;
    // A group spans from the left edge of its first column to the right edge of its last, so 4 to
    // 7 is one box over four columns.
    for (const Group& g : Groups)
        headingLabel(fraBody, QStringLiteral("lblGroup_%1").arg(k++), QString::fromUtf8(g.caption),
                     QRect(left(g.first), 0, left(g.last) + width(g.last) - left(g.first), half));
}

long frmA320::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // Rules registered earlier are cleared so that they do not mix with this form's. Column 6 is
    // registered with 1 in the last place, the other number columns with 2. Grid number 0 is the
    // one the later digit checks pass.
    Mod_Spread::gsClearDigitSpecs();
    for (long c = FirstShown; c <= Cols; ++c)
        if (takesNumberCharacters(c))
            Mod_Spread::gfRegistColDigit(0, c, 4, c == 6 ? 1 : 2);
    // Set before the two steps below, which read the page number and build their queries from it.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // A status other than 0 ends the opening at once and goes back to the caller, before the form
    // is shown.
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    grid::Spread* grids[1] = {sprBody};
    checkDigitsAndShow(grids);
    return 0;
}

long frmA320::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    return 0;
}

long frmA320::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA320::mfLoadHead()
{
    // The head record must be open before the measurer list is bound to it.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA320::gfGetSqlHead(mtypSheetKey)))
        return status;
    return Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei);
}

long frmA320::mfLoadBody()
{
    if (const long status = bindPageGrid(*sprBody, adoBody, m_bodySource,
                                         modA320::gfGetSqlBody(mtypSheetKey), FirstShown, {},
                                         {}))
        return status;
    layOutColumns(*sprBody);
    for (long c = FirstShown; c <= Cols; ++c) {
        const Column& col = Columns[c - FirstShown];
        sprBody->setCol(c);
        // Row −1 addresses the whole column, so the type and length set next hold for its every
        // row.
        sprBody->setRow(-1);
        sprBody->setCellType(col.type);
        if (col.maxLen)
            sprBody->setTypeMaxEditLen(col.maxLen);
        // A count or an angle takes as many digits as its length leaves
        // beside the sign (-9999 to 9999, -999 to 999).
        if (col.type == grid::CellTypeInteger) {
            // pow works in floating point and may land just under a whole number; rounding before
            // the cast keeps 10000 from becoming 9999.
            const long bound = long(std::lround(std::pow(10.0, col.maxLen - 1))) - 1;
            sprBody->setTypeIntegerMin(-bound);
            sprBody->setTypeIntegerMax(bound);
        }
    }
    const struct
    {
        long col;
        const char* items;
    } lists[2] = {{7, "右\t左"}, {5, "＋\t－"}};
    for (const auto& l : lists) {
        sprBody->setCol(l.col);
        sprBody->setRow(-1);
        sprBody->setTypeComboBoxList(QString::fromUtf8(l.items));
    }
    // Comes after the layout because the labels take their places from the view's column
    // positions.
    buildHeading();
    sprBody->SetActiveCell(FirstShown, 1);
    return 0;
}

void frmA320::sprBody_Change()
{
    // Without this return, the digit check's own rewriting of the cell could call the handler
    // again.
    if (mblnEventLock)
        return;
    EventLock lock(*this);
    Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
}

void frmA320::sprBody_KeyDown(int& keyCode, int shift)
{
    // Delete clears the selection only outside editing. While a cell is edited, the key falls
    // through to the last line.
    if (keyCode == KeyDelete && !sprBody->EditMode()) {
        // The block is noted before the clearing, so the save covers exactly the cells that were
        // selected.
        const Block b = selectedBlock(*sprBody);
        Mod_Spread::gsClearSelCells(*sprBody);
        if (!saveBoundBlock(*sprBody, adoBody, b.col, b.row, b.col2, b.row2)) {
            // The grid shows the stored values again, in their digits.
            EventLock lock(*this);
            Mod_Spread::gsCheckAllDigits(*sprBody, 0);
        }
        // keyCode is a reference: 0 tells the grid that the key has been used up.
        keyCode = 0;
        return;
    }
    // Codes 37 to 40 are left, up, right and down. The scrolling follows the move, because it
    // reads the new active cell.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        setIme(3);
        msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

void frmA320::msScrollCell(long col, long row, bool focus)
{
    // Scrolling is left alone while a cell is being edited.
    if (sprBody->EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(sprBody);
    const long hMode = col <= FirstShown ? 2 : (col == Cols ? 1 : 0);
    QTableView* view = sprBody->view();
    // rowAt gives −1 when the rows end above the bottom of the view, and then the last row counts
    // as shown. Otherwise its count from 0 is raised by one: 9 means grid row 10.
    const int lastRow = view->rowAt(view->viewport()->height() - 1);
    const long lastShown = lastRow < 0 ? sprBody->MaxRows() : lastRow + 1;
    if (row <= sprBody->TopRow()) {
        // The headings over the first rows come into view with them.
        const long top = sprBody->mapTo(this, QPoint(0, 0)).y() * 15 - HeadingHeight * 15;
        // top is counted at 15 units a pixel. With the grid at y 146, 80 for the frame and 66 for
        // the headings, it is 146 × 15 − 66 × 15 = 1200, the frame's upper edge.
        scrollToCell(*sprBody, col, row, 2, hMode, top);
    } else {
        // A row at or past the last shown one is scrolled with mode 1; rows in between use 0.
        scrollToCell(*sprBody, col, row, row >= lastShown ? 1 : 0, hMode);
    }
}

void frmA320::Form_Unload()
{
    Mod_Common::gsClearStatusBar();
}
