/*
 * Builds one entry form from a FormSpec, with the figure and its head boxes on the left and the
 * grids stacked on the right. gfFormShow works in a fixed order: it stores the page key, reads the
 * tolerance into mtypKijunti, loads head and grids, and only then puts the formulas in. After that
 * events drive the form, and a changed cell has its digits checked before its row is judged again.
 * One index runs through m_spec.grids, sprBody, adoBody and m_bodySource, and another pairs
 * m_boxes with m_spec.boxes, so these vectors must keep the same order.
 */
#include "sheets/river_bridge_pile/HeightSheetForm.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace heightsheet {

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The arrow codes run from 37 to 40 without a gap, so sprBody_KeyDown can test them as one range.
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr long DiffCol = 3;
constexpr int RowPixels = 22;
constexpr int Top = 84;

// Grid column c takes Headings[c - 1] both as its data field and as its heading. The texts must
// therefore be column names the grid's SELECT returns, and their order must agree with A and B in
// diffFormula and with DiffCol.
const char* const Headings[3] = {"計画高", "実測高", "差"};

// 差 of row r: empty while either height is empty.
QString diffFormula(long r)
{
    // arg replaces every %1, so row 5 becomes B5 minus A5: a measured 12.345 against a planned
    // 12.330 gives +0.015.
    const QString n = QString::number(r);
    return QStringLiteral("if(isempty(A%1)=1|isempty(B%1)=1,\"\",CDbl(B%1)-CDbl(A%1))").arg(n);
}

} // namespace

HeightSheetForm::HeightSheetForm(FormSpec spec, QWidget* parent)
    : SheetFormFrame(parent), m_spec(std::move(spec))
{
    setObjectName(QString::fromUtf8(m_spec.formName));
    // The data objects exist before the controls, whose handlers reach adoBody by grid index. An
    // empty m_bodySource slot means that its source is still to be made in mfLoadBody.
    for (std::size_t i = 0; i < m_spec.grids.size(); ++i) {
        adoBody.push_back(std::make_unique<ado::Adodc>());
        m_bodySource.emplace_back();
    }
    buildControls();
}

HeightSheetForm::~HeightSheetForm()
{
    // Qt deletes child widgets in the QWidget base destructor, which runs after the members of
    // this class are destroyed. The controls are bound to adoHead and the other data members, so
    // they have to go first.
    deleteControlsBeforeData();
}

void HeightSheetForm::buildControls()
{
    const QSize fig = m_spec.figureSize;
    const int gridLeft = 10 + fig.width() + 24;
    constexpr int gridWidth = 70 + 3 * 96;
    // A figure 400 wide puts the grids at 434 and makes the form 808 wide; with one of 300 the sum
    // is only 708 and the minimum of 760 applies.
    const int width = std::max(gridLeft + gridWidth + 16, 760);

    auto* title = newLabel(this, QStringLiteral("lblTitle"), QString::fromUtf8(m_spec.title),
                           QRect(0, 8, width, 30));
    QFont tf = title->font();
    tf.setPointSize(15);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位: ｍ"), QRect(10, 48, 100, 22));
    buildPageAndMeasurer(width, lblPage, dbcSokutei);

    picMame = new figures::FigurePicture(this, m_spec.figure);
    picMame->setObjectName(QStringLiteral("picMame"));
    // The size must be set before place() is called, because place() turns unit slots into pixels
    // of this picture. The title combo and the boxes are its children, so those pixels are already
    // their own coordinates.
    picMame->setGeometry(10, Top, fig.width(), fig.height());
    if (m_spec.titleCombo) {
        dbcTitle = new input::DataCombo(picMame);
        dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
        dbcTitle->setEditable(true);
        dbcTitle->setGeometry(picMame->place(m_spec.titleSlot));
    }
    for (const BoxSpec& b : m_spec.boxes) {
        auto* box = new input::NumberBox(picMame);
        box->setObjectName(QString::fromUtf8(b.name));
        box->setGeometry(picMame->place(b.slot));
        box->setRange(-9999.999, 9999.999);
        box->setInputFormat("####.###");
        box->setDisplayFormat("###0.000;-###0.000;;0");
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_boxes.push_back(box);
        const long v = b.vMode, h = b.hMode;
        connect(box, &input::EditBox::evGotFocus, this, [this, box, v, h] {
            guard([&] {
                box->selectAll();
                Mod_Common::gsClearStatusBar();
                showControl(*box, v, h);
            });
        });
        // The boxes and combos share adoHead, so leaving one box updates the record that holds
        // them all.
        connect(box, &input::EditBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }

    int top = Top;
    const bool several = m_spec.grids.size() > 1;
    for (std::size_t k = 0; k < m_spec.grids.size(); ++k) {
        const int i = int(k);
        const long rows = m_spec.grids[k].rows;
        // One row more than the data, for the headings: 10 rows take 11 × 22 + 6 = 248 pixels.
        const int h = int(rows + 1) * RowPixels + 6;
        auto* spr = new grid::Spread(this);
        spr->setObjectName(several ? QStringLiteral("%1_%2").arg(QString::fromUtf8(m_spec.gridName))
                                         .arg(i)
                                   : QString::fromUtf8(m_spec.gridName));
        spr->setGeometry(gridLeft, top, gridWidth, h);
        spr->setMaxCols(3);
        spr->setMaxRows(rows);
        spr->view()->verticalHeader()->setFixedWidth(70);
        // "NO" heads the row numbers, in the grid's corner over them.
        grid::setCornerText(*spr, QStringLiteral("NO"));
        for (long c = 1; c <= 3; ++c)
            spr->setColWidth(c, 10);
        sprBody.push_back(spr);
        top += h + 12;

        // These handlers outlive the loop, so they capture the index i by value.
        connect(spr, &grid::Spread::evChange, this,
                [this, i](long c, long r) { guard([&] { sprBody_Change(i, c, r); }); });
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
        connect(spr, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
            guard([&] { Mod_Spread::gsSelectCellText(*sprBody[i], c, r, m); });
        });
        connect(spr, &grid::Spread::evCustomFunction, this,
                [this, i](const QString& name, int count, long c, long r, int& status) {
                    guard([&] {
                        Mod_Spread::gsCustomFunction(*sprBody[i], name, count, c, r, status);
                    });
                });
        connect(spr, &grid::Spread::evClick, this,
                [this](long, long) { guard([&] { dispKijunti(mtypKijunti); }); });
        // The grid already has the focus here, so msScrollToCell is told not to set it. The limits
        // are shown again because the boxes and the measurer clear the status bar.
        connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
            guard([&] {
                if (!Mod_Spread::gfFocusByPress())
                    msScrollToCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                setIme(3);
                dispKijunti(mtypKijunti);
            });
        });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    }
    // The footer goes under whichever ends lower, grids or figure. One grid of 10 rows ends at 84
    // + 248 + 12 = 344, a figure 300 high at 396, so bottom is 396.
    const int bottom = std::max(top, Top + fig.height() + 12);
    buildFooter(bottom, width, lblFoodNm, lblFoodVer);
    resize(width, bottom + 30);

    // Enter in the measurer goes to the title, or else to the first box;
    // Enter in the title to the first box.
    QWidget* first = m_boxes.empty() ? static_cast<QWidget*>(sprBody.front()) : m_boxes.front();
    // Without boxes, first is the first grid, so a sheet that has no boxes must have at least one
    // grid.
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this, first] {
        return dbcTitle ? static_cast<QWidget*>(dbcTitle) : first;
    });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    if (dbcTitle)
        wireMeasurerCombo(*dbcTitle, adoHead, adoTitle, [first] { return first; }, "MTタイトル");
}

// Returns 0 when the form is ready, otherwise the status of the first step that failed, with the
// later steps left undone. The tolerance has to be read before the data, since loading already
// judges each row against it.
long HeightSheetForm::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // Digit specs are registered by grid index, so old ones are cleared before this form adds its
    // own. Only the two height columns get one; 差 is calculated.
    Mod_Spread::gsClearDigitSpecs();
    for (std::size_t i = 0; i < sprBody.size(); ++i)
        for (long c : {1L, 2L})
            Mod_Spread::gfRegistColDigit(int(i), c, 4, 3);
    // The caption, the tolerance and all the SQL below read this key, so it is set ahead of them.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfSetCaption())
        return status;
    if (const long status = mfLoadData())
        return status;
    msSetFormula();
    checkDigitsAndShow(sprBody);
    return 0;
}

long HeightSheetForm::mfSetCaption()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (dbcTitle)
        dbcTitle->setMaxTextLength(20);
    // A missing tolerance row closes the form without a message of its own.
    return m_spec.getKijun(mtypKijunti, mtypSheetKey);
}

long HeightSheetForm::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); },
                           [this] {
                               if (const long status = mfLoadBody())
                                   return status;
                               // Judged on the stored differences.
                               for (std::size_t i = 0; i < sprBody.size(); ++i)
                                   for (long r = 1; r <= m_spec.grids[i].rows; ++r)
                                       msJudgeRow(int(i), r);
                               return 0L;
                           });
}

long HeightSheetForm::mfLoadHead()
{
    // The head is opened first because the combos and boxes below are bound to it.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, m_spec.sqlHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (dbcTitle)
        if (const long status = Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle))
            return status;
    for (std::size_t k = 0; k < m_boxes.size(); ++k) {
        m_boxes[k]->setDataSource(&adoHead);
        m_boxes[k]->setDataField(m_spec.boxes[k].column);
    }
    return 0;
}

long HeightSheetForm::mfLoadBody()
{
    for (std::size_t i = 0; i < sprBody.size(); ++i) {
        ado::Adodc& dc = *adoBody[i];
        if (const long status = MOD_ADO::gfOpenAdodc(dc, m_spec.grids[i].sql(mtypSheetKey)))
            return status;
        // The source is made once for its Adodc and then kept, so a repeated load reopens the same
        // Adodc and attaches the same source.
        if (!m_bodySource[i])
            m_bodySource[i] = std::make_unique<grid::AdodcSource>(dc);
        grid::Spread& spr = *sprBody[i];
        for (long c = 1; c <= 3; ++c) {
            spr.setCol(c);
            spr.setDataField(QString::fromUtf8(Headings[c - 1]));
        }
        spr.setDataSource(m_bodySource[i].get());
        spr.setMaxCols(3);
        spr.setLeftCol(1);
        // A difference of two heights of three decimals is shown and stored
        // with three decimals, without the remainder of its subtraction
        // (12.345 − 12.330 is 0.015, not 0.015000000000000568). The heights
        // keep the digit check's own rounding.
        spr.setCol(DiffCol);
        // Row -1 stands for all rows, so the cell type applies to the whole of the column chosen
        // above.
        spr.setRow(-1);
        spr.setCellType(grid::CellTypeFloat);
        spr.setTypeFloatDecimalPlaces(3);
        for (long c = 1; c <= 3; ++c)
            spr.SetText(c, 0, QString::fromUtf8(Headings[c - 1]));
        // Column 0 is the row header. The numbers run to MaxRows, so a row without a record is
        // numbered too.
        for (long r = 1; r <= spr.MaxRows(); ++r)
            spr.SetText(0, r, QString::number(r));
    }
    return 0;
}

void HeightSheetForm::msSetFormula()
{
    for (std::size_t i = 0; i < sprBody.size(); ++i) {
        grid::Spread& spr = *sprBody[i];
        // Custom functions are added before the formulas so that a formula can already use them;
        // the grid asks for their results through evCustomFunction.
        Mod_Spread::gsAddCustomFunction(spr);
        for (long r = 1; r <= m_spec.grids[i].rows; ++r)
            Mod_Spread::gsSetCellFormula(spr, DiffCol, r, diffFormula(r));
        // Every difference is its row's formula, never typed.
        spr.setCol(DiffCol);
        spr.setRow(-1);
        spr.setLock(true);
    }
}

// Colours 差 of one row. Black is set first, so a row that has come back within the limits or has
// been emptied loses its red; an empty cell gives no number and stays black. With gfCheckKikakuMm
// and limits of -15 to 15, 0.015 stays black and 0.016 turns red. Needs mtypKijunti to be loaded.
void HeightSheetForm::msJudgeRow(int index, long row)
{
    grid::Spread& spr = *sprBody[index];
    spr.setCol(DiffCol);
    spr.setRow(row);
    spr.setForeColor(Black);
    double value = 0;
    if (spr.GetFloat(DiffCol, row, value) && !m_spec.check(value, mtypKijunti))
        spr.setForeColor(Red);
}

void HeightSheetForm::msScrollToCell(int index, long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody[index];
    // A cell being edited is left alone: neither focus nor scroll position changes.
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long hMode = col >= 2 ? 1 : 0;
    // The top-row test comes first and wins over the last-row test. With TopRow 4 and MaxRows 10,
    // active row 4 gives mode 2, row 10 gives 1 and row 6 gives 0.
    const long vMode = spr.ActiveRow() <= spr.TopRow() ? 2 : (row >= spr.MaxRows() ? 1 : 0);
    scrollToCell(spr, col, row, vMode, hMode);
}

void HeightSheetForm::sprBody_Change(int index, long, long row)
{
    if (mblnEventLock)
        return;
    {
        // The digit check can rewrite the cell and so raise evChange again; the lock makes that
        // nested call return at once. It ends with this block, before the row is judged on the
        // checked value.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[index], index);
    }
    msJudgeRow(index, row);
}

// Handles Delete on selected cells, then Enter and the arrows, and passes what is left to
// gfKeyToEditChar. Delete inside an open editor also takes that last path.
void HeightSheetForm::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[index];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // The block is noted before the clearing, so that exactly the cleared cells are then saved
        // to this grid's data.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        saveBoundBlock(spr, *adoBody[index], b.col, b.row, b.col2, b.row2);
        // A difference emptied by the deletion loses its colour at once.
        EventLock lock(*this);
        // The bounds keep the loop on data rows, since a block can reach past them and row 0 holds
        // the headings.
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
            msJudgeRow(index, r);
        // keyCode is a reference: zero tells the grid that the key has been dealt with.
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        // Read after the move, so ActiveCol and ActiveRow are the new cell.
        msScrollToCell(index, spr.ActiveCol(), spr.ActiveRow(), true);
        dispKijunti(mtypKijunti);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void HeightSheetForm::Form_Unload()
{
    // Covers a head control that still has the focus at closing, whose lost-focus update may not
    // have run.
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}

} // namespace heightsheet
