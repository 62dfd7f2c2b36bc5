/*
 * Common part of an entry form with a head, a grid of rows and a footer of totals. buildTop
 * creates the widgets and must run before the other layout methods, which measure the grid's
 * columns and place labels in the footer frame; finishLayout closes the form. The load methods
 * then connect the head, body and footer records. An edit in the grid is checked, saved through
 * the sheet link and followed by msCalcTotals for its column, while setFoot puts values into the
 * footer record and storeRow writes a record out.
 */
#include "sheets/manhole/QuantityForm.h"

#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace manhole {

namespace {
constexpr int KeyReturn = 13;
constexpr int KeyDelete = 46;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
constexpr int RowPixels = 22;
} // namespace

QString SpreadCells::text(long col, long row) const
{
    return m_spr.cellText(col, row);
}

// The spread reports the list item of its current Col and Row, so both are set first. They stay
// changed afterwards, and code that relies on them must set them again.
int SpreadCells::selectedIndex(long col, long row) const
{
    m_spr.setCol(col);
    m_spr.setRow(row);
    return m_spr.TypeComboBoxCurSel();
}

int SpreadCells::listCount(long col) const
{
    // Row 1 stands for the whole column, so the answer holds only while the column's cells share
    // one list.
    m_spr.setCol(col);
    m_spr.setRow(1);
    return m_spr.TypeComboBoxCount();
}

std::optional<double> SpreadCells::number(long col, long row) const
{
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(m_spr, col, row, v))
        return std::nullopt;
    return vb::CDbl(v);
}

QuantityForm::QuantityForm(const QString& name, long cols, long rows, QWidget* parent)
    : SheetFormFrame(parent), m_cols(cols), m_rows(rows)
{
    setObjectName(name);
}

// Left to Qt, child widgets would be deleted by the QWidget base destructor, after this class's
// own members are gone. The footer boxes hold a pointer to adoFoot, so the controls have to go
// first.
QuantityForm::~QuantityForm()
{
    deleteControlsBeforeData();
}

// Returns the y position below the footer's six lines, where the form can go on. With 15 rows and
// 2 heading lines the grid is 17 * 22 + 8 = 382 high, the footer starts at 80 + 382 + 6 = 468 and
// the result is 468 + 132 + 40 = 640.
int QuantityForm::buildTop(const QString& title, int colPixels, const char* const* captions,
                           int headingLines, const std::vector<LongestValue>& longest)
{
    m_colPixels = colPixels;
    m_headingLines = headingLines;
    auto* fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    sprBody = new grid::Spread(fraBody);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setMaxCols(m_cols);
    sprBody->setMaxRows(m_rows);
    sprBody->view()->verticalHeader()->setFixedWidth(30);
    // Columns 1 to 3 hold data that is not shown; row -1 addresses the whole column. Entry columns
    // start at 4, a number the rest of the class relies on.
    for (long c = 1; c <= 3; ++c) {
        sprBody->setCol(c);
        sprBody->setRow(-1);
        sprBody->setColHidden(true);
    }
    for (long c = 4; c <= m_cols; ++c) {
        // The first caption belongs to column 4, so the caller must pass at least m_cols - 3 of
        // them.
        sprBody->SetText(c, 0, QString::fromUtf8(captions[c - 4]));
        sprBody->view()->setColumnWidth(int(c - 1), colPixels);
    }
    // A value as long as its column takes reads whole: the column grows to
    // it, and the form with its columns.
    for (const LongestValue& v : longest)
        family::widenToShow(*sprBody, v.col,
                            {QString(v.chars, v.digits ? QChar(u'8') : QChar(u'国'))});
    // Measured only after the widening above, since the title, the frames and the form itself all
    // take this width.
    m_width = 40 + colsWidth(4, int(m_cols - 3)) + 20;

    lblTitle = family::newLabel(this, QStringLiteral("lblTitle"), title, QRect(0, 8, m_width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(m_width, lblPage, dbcSokutei);

    const int gridHeight = (int(m_rows) + headingLines) * RowPixels + 8;
    fraBody->setGeometry(0, 80, m_width, gridHeight);
    sprBody->setGeometry(0, 0, m_width - 10, gridHeight);
    ctlSheetLink1 = family::newSheetLink(this, QStringLiteral("ctlSheetLink1"));
    const int footTop = 80 + gridHeight + 6;
    fraFoot = new QFrame(this);
    fraFoot->setObjectName(QStringLiteral("fraFoot"));
    fraFoot->setGeometry(0, footTop, m_width, 6 * RowPixels + 30);
    family::newLabel(fraFoot, QStringLiteral("lblFootCaption"), QStringLiteral("計"),
                     QRect(4, 0, 24, RowPixels));

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    // The key code is passed on by reference, so the handler can change it for the grid.
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, c, r, m); });
    });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // The grid has the focus already, so the cell is only scrolled into view and no focus
            // is set.
            msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            setIme(3);
        });
    });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    return footTop + 6 * RowPixels + 40;
}

// The 30 is the fixed width of the row header set in buildTop; the two must change together for
// footer labels to stay under their columns. Column 4 starts at 30, column 5 at 30 plus the width
// of column 4.
int QuantityForm::colLeft(long col) const
{
    return 30 + colsWidth(4, int(col - 4));
}

// Spread columns count from 1 and the view's from 0, hence the c - 1.
int QuantityForm::colsWidth(long col, int span) const
{
    int w = 0;
    for (long c = col; c < col + span; ++c)
        w += sprBody->view()->columnWidth(int(c - 1));
    return w;
}

void QuantityForm::setHeadingBands(std::vector<grid::HeaderBand> bands)
{
    grid::setHeaderBands(*sprBody, m_headingLines, std::move(bands), RowPixels);
}

// Takes its place from the current column widths, so columns widened later would leave the label
// behind. Two pixels are kept free between neighbours.
QLabel* QuantityForm::footLabel(const QString& name, const QString& text, long col, int line,
                                int span)
{
    QLabel* l = family::newLabel(fraFoot, name, text,
                                 QRect(colLeft(col), line * 22, colsWidth(col, span) - 2, 20));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void QuantityForm::finishLayout(int bottom)
{
    buildFooter(bottom, m_width, lblFoodNm, lblFoodVer);
    resize(m_width, bottom + 30);
}

// A status other than 0 is a failure and is returned at once, so the list of measurers is bound
// only to a head record that opened.
long QuantityForm::loadHead(const std::string& sql)
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, sql))
        return status;
    return Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei);
}

long QuantityForm::loadBody(const std::string& sql)
{
    // Made on the first load and used again by later ones, as it refers to the same adoBody.
    if (!m_bodySource)
        m_bodySource = std::make_unique<grid::AdodcSource>(adoBody);
    // The link's columns count from 0, so this range takes in the three hidden columns as well.
    ctlSheetLink1->setProp_StartCol(0);
    ctlSheetLink1->setProp_EndCol(m_cols - 1);
    const long status = Mod_Spread::gfLoadSpreadData(*m_bodySource, *ctlSheetLink1, *sprBody, sql, 0);
    // Column 4 is the first one visible; the active cell is left alone when the load failed.
    if (status == 0)
        sprBody->SetActiveCell(4, 1);
    return status;
}

long QuantityForm::loadFoot(const std::string& sql)
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoFoot, sql))
        return status;
    // Each box is registered under the name of its field, so the key serves as the data field.
    for (auto it = m_footBoxes.cbegin(); it != m_footBoxes.cend(); ++it) {
        it.value()->setDataSource(&adoFoot);
        it.value()->setDataField(it.key().toStdString());
    }
    return 0;
}

// Changes only the field of the current record; storeRow is what writes it out. Without an open
// record on a row the call does nothing.
void QuantityForm::setFoot(const QString& column, const vb::Variant& value)
{
    // Written to the record itself: a text box would store an empty text as
    // Null, and a number box an empty one as Null too.
    const auto rs = adoFoot.Recordset();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    rs->Fields(column.toStdString()).setValue(value);
    // The box does not take part in the change above, so it is told to read the new value from the
    // record.
    if (auto* b = m_footBoxes.value(column))
        b->readFromData();
}

void QuantityForm::storeRow(ado::Adodc& dc)
{
    // What the form shows must be what is stored: a refused write is
    // reported and the footer goes back to what the data file holds.
    const auto rs = dc.Recordset();
    if (!rs || !rs->isOpen() || rs->eof())
        return;
    try {
        rs->Update();
        return;
    } catch (const vb::Error&) {
    }
    // A value the disk refused for want of room stays pending and shown, as
    // every bound box's does: written once there is room, or named before
    // the sheet is left without it.
    if (ado::isRoomFault(ado::notedStorageFault())) {
        forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
        return;
    }
    try {
        // A failing cancel is swallowed so that the boxes are still read again and the message
        // still appears.
        rs->CancelUpdate();
    } catch (const vb::Error&) {
    }
    for (auto* box : m_footBoxes)
        box->readFromData();
    forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
}

// The digit check may change the cell itself, so it runs under the lock and before the save, which
// then stores the checked value. The inner block ends the lock before the save and the totals.
// Only the totals that depend on the edited column need to be worked out.
void QuantityForm::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, col, row);
    msCalcTotals(col);
}

void QuantityForm::sprBody_KeyDown(int& keyCode, int shift)
{
    if (keyCode == KeyDelete) {
        // While a cell is being edited the key is left untouched, so that it acts on the text in
        // the editor and not on the whole cell.
        if (sprBody->EditMode())
            return;
        long c1 = sprBody->ActiveCol(), r1 = sprBody->ActiveRow(), c2 = c1, r2 = r1;
        if (sprBody->IsBlockSelected()) {
            // The block is cut to the entry area: one over columns 1 to 6 becomes 4 to 6, which
            // keeps the hidden columns out of the save.
            c1 = std::max(4L, sprBody->SelBlockCol());
            r1 = std::max(1L, sprBody->SelBlockRow());
            c2 = std::min(m_cols, sprBody->SelBlockCol2());
            r2 = std::min(m_rows, sprBody->SelBlockRow2());
        }
        // The cells are cleared before the save so that the emptied values are stored, and the
        // totals come last, once for each column of the block.
        Mod_Spread::gsClearSelCells(*sprBody);
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, c1, r1, c2, r2);
        for (long c = c1; c <= c2; ++c)
            msCalcTotals(c);
        // Zero tells the grid that the key has been dealt with.
        keyCode = 0;
        return;
    }
    // The arrow keys have consecutive codes, 37 to 40, so one range test covers all four.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        setIme(3);
        msScrollCell(sprBody->ActiveCol(), sprBody->ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

// Does nothing during editing, so the cell being typed in is neither scrolled nor loses the focus.
void QuantityForm::msScrollCell(long col, long row, bool focus)
{
    if (sprBody->EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(sprBody);
    // The first test that fits decides. With 15 rows and row 1 on top, row 1 gives a vertical mode
    // of 2, row 8 gives 0 and row 15 gives 1; across, the last two columns share mode 1.
    const long hMode = col <= 4 ? 2 : (col >= m_cols - 1 ? 1 : 0);
    const long vMode = row <= sprBody->TopRow() ? 2 : (row >= m_rows ? 1 : 0);
    showCell(*sprBody, col, row, vMode, hMode);
}

void QuantityForm::Form_Unload()
{
    Mod_Common::gsClearStatusBar();
}

} // namespace manhole
