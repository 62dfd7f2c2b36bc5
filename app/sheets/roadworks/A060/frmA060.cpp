/*
 * Runs the entry form for lengths and widths, a grid bound to the sheet's records with
 * differences, colours and totals kept in step. gfFormShow sets the key, reads the limits and then
 * loads head and body; the limits come first because loading the body already judges the
 * differences. An edit passes from sprBody_Change through msCalcDiff and msJudgeCell to
 * msCalcTotal. The unit in dbcSaTanni scales differences and judgement, so changing it rewrites
 * the stored data and reloads the grid. While an EventLock is held, the change handlers return at
 * once and do not react to the form's own writes.
 */
#include "sheets/roadworks/A060/frmA060.h"

#include "sheets/roadworks/A060/rptA060.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/roadworks/A050/modA050Check.h"
#include "sheets/roadworks/A060/modA060.h"
#include "sheets/roadworks/A060/modA060Check.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <cmath>
#include <optional>

namespace {

using family::newLabel;

constexpr int KeyReturn = 13;
constexpr long Red = 255;
constexpr long Black = 0;
// Grid columns count from 1. Besides those named here, 5 is the added distance, 6 and 7 are the
// design and measured length with their difference in 8, and 9 to 11 are the same three for the
// width. The methods below use these numbers directly.
constexpr long ColCounter = 3;
constexpr long ColStation = 4;
constexpr long ColRemark = 12;
constexpr int Width = 900;

const QString Millimetre = QStringLiteral("㎜");

} // namespace

frmA060::frmA060(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA060"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA060 layout;
        family::tellPrintCuts(*this, {&layout});
        // A row prints in the left or the right half of the page, alike:
        // the station, its added distance and the remark in boxes of their own.
        family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
            return c == ColStation      ? QStringLiteral("f測点1")
                   : c == ColStation + 1 ? QStringLiteral("f追加距離1")
                   : c == ColRemark      ? QStringLiteral("f備考1")
                                         : QString();
        });
    }
}

frmA060::~frmA060()
{
    // The row helper was built on sprBody, so it is released while the grid still exists. The
    // controls follow, since the unit combo was given the addresses of adoHead and adoSaTanni.
    m_rows.reset();
    deleteControlsBeforeData();
}

void frmA060::buildControls()
{
    auto* title =
        newLabel(this, QStringLiteral("lblTitle"),
                 QStringLiteral("延 長 、幅 員 出 来 形 管 理 表"), QRect(0, 10, Width, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // The sheet shows no page number of its own.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->hide();
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(10, 44);
    newLabel(this, QStringLiteral("lblSa"), QStringLiteral("差の単位"), QRect(400, 48, 70, 20));
    dbcSaTanni = new input::DataCombo(this);
    dbcSaTanni->setObjectName(QStringLiteral("dbcSaTanni"));
    dbcSaTanni->setGeometry(472, 46, 70, 24);
    // The unit is picked from the unit list: the differences are rescaled
    // and judged by it, and the page prints it beside them.
    dbcSaTanni->setListOnly();
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位: ｍ"),
             QRect(Width - 110, 48, 100, 20));

    auto* fraSpread = new QFrame(this);
    fraSpread->setObjectName(QStringLiteral("fraSpread"));
    fraSpread->setGeometry(10, 80, Width - 20, 560);
    // These positions are provisional; placeHeads moves the headings and the unit labels over
    // their columns once the grid is loaded.
    const struct
    {
        const char* text;
        QRect rect;
    } heads[] = {{"延　　　　長", QRect(205, 0, 240, 18)},
                 {"幅　　　　員", QRect(445, 0, 240, 18)}};
    for (int k = 0; k < 2; ++k) {
        lblHead[k] = newLabel(fraSpread, QStringLiteral("lblHead_%1").arg(k),
                              QString::fromUtf8(heads[k].text), heads[k].rect);
        lblHead[k]->setAlignment(Qt::AlignCenter);
    }
    for (int k = 0; k < 2; ++k) {
        // Created without text, which msShowUnit fills in from the stored unit.
        lblSaTanni[k] = newLabel(fraSpread, QStringLiteral("lblSaTanni_%1").arg(k), QString(),
                                 QRect(k == 0 ? 405 : 645, 0, 40, 18));
        lblSaTanni[k]->setAlignment(Qt::AlignCenter);
    }
    sprBody = new grid::Spread(fraSpread);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setGeometry(0, 20, Width - 20, 540);

    auto* fraTotal = new QFrame(this);
    fraTotal->setObjectName(QStringLiteral("fraTotal"));
    fraTotal->setGeometry(10, 646, Width - 20, 28);
    newLabel(fraTotal, QStringLiteral("lblTotal"), QStringLiteral("合　計"), QRect(100, 4, 80, 20));
    // Addresses of the member pointers, so that the loop can assign each new box to its member.
    input::NumberBox** boxes[3] = {&numPlan, &numKanri, &numSa};
    const char* names[3] = {"numPlan", "numKanri", "numSa"};
    for (int k = 0; k < 3; ++k) {
        auto* box = new input::NumberBox(fraTotal);
        box->setObjectName(QString::fromUtf8(names[k]));
        box->setGeometry(205 + k * 80, 2, 78, 24);
        // The totals come from msCalcTotal alone, so the boxes take neither input nor focus.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        *boxes[k] = box;
    }
    buildFooter(680, Width, lblFoodNm, lblFoodVer);
    resize(Width, 710);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(dbcSaTanni); });
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(dbcSaTanni, &input::DataCombo::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            showControl(*dbcSaTanni, 2, 2);
            setIme(3);
        });
    });
    connect(dbcSaTanni, &input::DataCombo::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(sprBody);
        });
    });
    connect(dbcSaTanni, &input::DataCombo::evChange, this,
            [this] { guard([&] { dbcSaTanni_Change(); }); });

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evKeyPress, this, [this](int& a) {
        guard([&] {
            if (sprBody->ActiveCol() == ColStation)
                dropSignAndPoint(a);
        });
    });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*sprBody, c, r, m);
            if (c == ColStation) {
                // Keeps sprBody_Change from starting a recalculation if the call below writes to
                // the cell.
                EventLock lock(*this);
                Mod_Spread::gsSetNoCell(*sprBody, c, r, m);
            }
        });
    });
    connect(sprBody, &grid::Spread::evClick, this,
            [this](long c, long) { guard([&] { msShowCellKijunti(c); }); });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long newCol, long, bool&) {
                // Follows the column being entered, not the one being left: the remark takes mode
                // 1, all others mode 3.
                guard([&] { setIme(newCol == ColRemark ? 1 : 3); });
            });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // A focus gained by a press skips the scrolling, so that the grid does not move under
            // the pointer.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            msShowCellKijunti(sprBody->ActiveCol());
            setIme(sprBody->ActiveCol() == ColRemark ? 1 : 3);
        });
    });
    connect(sprBody, &grid::Spread::evLostFocus, this, [this] { guard([&] { msCalcTotal(); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { sprBody_RightClick(); }); });
}

// Returns 0 once the form is filled and shown, and 1 when the limits or the data could not be
// read.
long frmA060::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules are kept in Mod_Spread, not in this form, so those of a sheet opened earlier
    // are dropped before the new ones are registered.
    Mod_Spread::gsClearDigitSpecs();
    // Only the design and measured columns are registered; the difference columns 8 and 11 are
    // locked against input in mfLoadBody.
    for (long c : {6L, 7L, 9L, 10L})
        Mod_Spread::gfRegistColDigit(0, c, 4, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // A sheet without its lower limits is not opened; the loader reports a
    // failing read itself.
    if (modA060Check::gfGetKijyunA060(mudtKijunti, mtypSheetKey))
        return 1;
    if (mfLoadData())
        return 1;
    checkDigitsAndShow(std::span<grid::Spread* const>(&sprBody, 1));
    return 0;
}

// Also serves as the reload after rows were deleted in sprBody_KeyDown.
long frmA060::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA060::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA060::gfSqlA060Head(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (const long status = MOD_ADO::gfOpenAdodc(adoSaTanni, modA060::gfSqlA060Unit()))
        return status;
    dbcSaTanni->setDataSource(&adoHead);
    dbcSaTanni->setRowSource(&adoSaTanni);
    dbcSaTanni->setListField("単位名称");
    // List text and bound value are the same column, so the head record stores the unit's name
    // itself. That is why the text of the combo can be passed to the modA060 functions as the
    // unit.
    dbcSaTanni->setBoundColumn("単位名称");
    dbcSaTanni->setDataField("差単位");
    msShowUnit();
    return 0;
}

// Reads the unit from the head record and not from the combo, so the labels show what is stored
// even when the combo holds other text. Without an open record they become empty.
void frmA060::msShowUnit()
{
    const auto rs = adoHead.Recordset();
    const QString unit =
        rs && rs->isOpen() && !rs->eof()
            ? QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("差単位")))
            : QString();
    for (auto* l : lblSaTanni)
        l->setText(unit);
}

// Runs for the first load and again after each change of unit. Returns the binding's status on
// failure, -1 when no row counter is found, and 0 on success.
long frmA060::mfLoadBody()
{
    grid::Spread& spr = *sprBody;
    spr.setMaxRows(1);
    // The nine headings belong to columns 4 to 12, starting at ColStation. The empty one is column
    // 5, the added distance.
    const std::vector<const char*> heads = {"測　点",   "",         "設計値 ①", "管理値 ②", "差",
                                            "設計値 ③", "管理値 ④", "差",       "備　考"};
    if (const long status =
            bindPageGrid(spr, adoBody, m_bodySource, modA060::gfSqlA060Body(mtypSheetKey),
                         ColStation, heads, std::vector<double>(heads.size(), 8)))
        return status;
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, modA060::BodyTable) <= 0)
        return -1;
    // The differences are the form's own.
    for (long c : {8L, 11L}) {
        spr.setCol(c);
        // Row -1 addresses the whole column, so the lock covers every row.
        spr.setRow(-1);
        spr.setLock(true);
    }
    spr.SetActiveCell(ColStation, 1);
    // Made once and kept for later reloads, as grid and key stay the same. The counters are read
    // anew each time because the rows may have changed.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, modA060::BodyTable, family::GrowingRows::boundStore(spr, mtypSheetKey));
    m_rows->readCounters(ColCounter);
    Mod_Spread::gsSetColWidthByRows(spr, ColRemark, 23, 9.2, 11.1);
    // Has to follow the width adjustment, since it measures the columns as they are laid out.
    placeHeads();
    msCalcTotal();
    // Stored differences are judged but not calculated again; only an edit or a clearing of cells
    // does that.
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        msJudgeCell(8, r);
        msJudgeCell(11, r);
    }
    return 0;
}

void frmA060::placeHeads()
{
    // Each heading stands over its design and measured columns, the
    // difference unit over its difference column.
    const QTableView& v = *sprBody->view();
    const QHeaderView& rows = *v.verticalHeader();
    // The row heads' width as the view lays them out, shown or not yet.
    const int heads = rows.isHidden() ? 0
                                      : qBound(rows.minimumWidth(), rows.sizeHint().width(),
                                               rows.maximumWidth());
    // Column positions are relative to the view's viewport, so the grid's own offset, its frame
    // and the row heads are added to reach the coordinates of the surrounding frame.
    const int left = sprBody->x() + v.frameWidth() + heads;
    const auto columnSpan = [&](long first, long last) {
        // The view counts columns from 0 and the grid from 1.
        const int x = left + v.columnViewportPosition(int(first - 1));
        return std::pair(x, left + v.columnViewportPosition(int(last - 1)) +
                                v.columnWidth(int(last - 1)) - x);
    };
    // For k = 1 the heading spans columns 9 and 10, and the unit label stands over column 11.
    for (int k = 0; k < 2; ++k) {
        const long design = k == 0 ? 6 : 9;
        const auto [x, w] = columnSpan(design, design + 1);
        lblHead[k]->setGeometry(x, 0, w, 18);
        const auto [dx, dw] = columnSpan(design + 2, design + 2);
        lblSaTanni[k]->setGeometry(dx, 0, dw, 18);
    }
}

double frmA060::factor() const
{
    return double(modA060::gfDiffFactorA060(dbcSaTanni->Text().toStdString()));
}

// Measured − design in the difference unit, to the unit's decimals.
double frmA060::difference(double design, double measured) const
{
    return modA060::gfDifferenceA060(design, measured, dbcSaTanni->Text().toStdString());
}

// Accepts any column and returns for those that feed no difference. This includes 8 and 11, so a
// change event for a difference it has written itself leads to no further calculation.
void frmA060::msCalcDiff(long col, long row)
{
    long design = 0, target = 0;
    if (col == 6 || col == 7)
        design = 6, target = 8;
    else if (col == 9 || col == 10)
        design = 9, target = 11;
    else
        return;
    grid::Spread& spr = *sprBody;
    vb::Variant a, b;
    // Both cells must hold a number. If either is empty, the difference is cleared instead of
    // being counted from zero.
    const bool both = Mod_Spread::gfGetCellNumber(spr, design, row, a) &&
                      Mod_Spread::gfGetCellNumber(spr, design + 1, row, b);
    spr.SetText(target, row,
                both ? family::numberText(difference(vb::CDbl(a), vb::CDbl(b))) : QString());
    // The text was set by code, so the cell is saved explicitly.
    Mod_Spread::gsSaveBoundCells(spr, target, row);
    msJudgeCell(target, row);
}

void frmA060::msJudgeCell(long col, long row)
{
    grid::Spread& spr = *sprBody;
    spr.setCol(col);
    spr.setRow(row);
    // Black is set before anything is tested, so a cell that was red loses the colour when its
    // value is corrected or emptied.
    spr.setForeColor(Black);
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(spr, col, row, v))
        return;
    // The limits are in millimetres.
    const double value = vb::CDbl(v) * (dbcSaTanni->Text() == Millimetre ? 1 : 10);
    // Column 8 is judged by limit 1, the length, and column 11 by limit 2, the width.
    if (!modA050Check::gfCheckKikakuKagen(value, mudtKijunti[col == 8 ? 1 : 2])) {
        // setForeColor acts on the current cell, so the address is set again after the read in
        // between.
        spr.setCol(col);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

// Cells without a number are skipped. The design and measured totals are then 0, whereas the
// difference total stays empty if no row has a difference. Only the length columns 6 to 8 are
// summed.
void frmA060::msCalcTotal()
{
    grid::Spread& spr = *sprBody;
    double plan = 0, kanri = 0;
    // The total difference is the sum of the rows' differences, as the page
    // prints it: a row measured or designed only has none and adds nothing.
    std::optional<double> sa;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        vb::Variant v;
        if (Mod_Spread::gfGetCellNumber(spr, 6, r, v))
            plan += vb::CDbl(v);
        if (Mod_Spread::gfGetCellNumber(spr, 7, r, v))
            kanri += vb::CDbl(v);
        if (Mod_Spread::gfGetCellNumber(spr, 8, r, v))
            sa = sa.value_or(0.0) + vb::CDbl(v);
    }
    numPlan->setValue(vb::Variant(plan));
    numKanri->setValue(vb::Variant(kanri));
    if (sa) {
        // Rounds to the unit's decimals to remove the binary remainder of the sum. With one
        // decimal, 0.1 + 0.2 gives 0.30000000000000004, which is scaled by 10, rounded to 3 and
        // divided back to 0.3.
        const double scale = std::pow(10.0, modA060::gfDiffDecimalsA060(dbcSaTanni->Text().toStdString()));
        numSa->setValue(vb::Variant(std::round(*sa * scale) / scale));
    }
    else
        numSa->setValue(vb::Variant::null());
}

// Element 1 of the limits belongs to the length columns and element 2 to the width columns. Other
// columns only clear the status bar.
void frmA060::msShowCellKijunti(long col)
{
    Mod_Common::gsClearStatusBar();
    if (col >= 6 && col <= 8)
        dispKijunti(mudtKijunti[1]);
    else if (col >= 9 && col <= 11)
        dispKijunti(mudtKijunti[2]);
}

void frmA060::msScrollToCell(long col, long row, bool focus)
{
    const long top = sprBody->TopRow();
    // With the top row at 5, rows up to 5 pass 2, rows from 27 on pass 1 and those between pass 0.
    // The last argument treats the columns alike, with the station and the remark as its bounds.
    showGridCell(*sprBody, col, row, focus, row <= top ? 2 : (row >= top + 22 ? 1 : 0),
                 col <= ColStation ? 2 : (col >= ColRemark ? 1 : 0));
}

// The unit and the differences rescaled to it are one change: when it
// fails, neither is stored and the combo shows the stored unit again.
void frmA060::dbcSaTanni_Change()
{
    // Only a unit of the list changes the sheet.
    if (mblnEventLock || dbcSaTanni->findText(dbcSaTanni->Text()) < 0)
        return;
    // Works on the stored records, not on the grid, which is why the body is loaded again
    // afterwards.
    const long status = modA060::gfChangeUnitA060(mtypSheetKey, dbcSaTanni->Text().toStdString());
    if (status)
        forms::gfMsgWarning("更新に失敗しました", "DBエラー");
    // readFromData may change the combo's text and raise evChange, which would lead back into this
    // method. The lock also covers the reload of the grid below.
    EventLock lock(*this);
    try {
        adoHead.Refresh();
    } catch (const vb::Error&) {
        // The combo keeps its text; the next load shows the stored one.
    }
    // Runs after a failure too, which puts the combo back to the stored unit.
    dbcSaTanni->readFromData();
    msShowUnit();
    // After a failed update the rows in the grid are still valid, so they are not reloaded.
    if (status)
        return;
    if (mfLoadBody())
        showBodyLoadError();
}

void frmA060::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        // Comes before the calculation, so that the difference is taken from the cell as the digit
        // check leaves it. The lock ends with this block and does not cover the steps below.
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    msCalcDiff(col, row);
    msCalcTotal();
    // An entry in the spare row makes the grid grow, so the width of the remark column is fitted
    // to the rows again.
    if (m_rows->isSpareRow(row)) {
        m_rows->rowChanged(row);
        Mod_Spread::gsSetColWidthByRows(*sprBody, ColRemark, 23, 9.2, 11.1);
    }
}

void frmA060::sprBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody;
    gridKeyDown(
        spr, keyCode, shift,
        [&] {
            // If the helper deletes selected rows, the form is loaded anew and nothing is left to
            // clear. Otherwise only the contents of the selected cells are removed.
            if (m_rows->deleteSelectedRows(mtypSheetKey, [this] { mfLoadData(); }))
                return;
            // Taken before the clearing, because the block is still needed for the calculation and
            // the saving below.
            const Block b = selectedBlock(spr);
            Mod_Spread::gsClearSelCells(spr);
            // Limited to existing rows. Both differences of each row are calculated again
            // whichever columns were cleared, so a row that lost its design value also loses its
            // difference.
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r) {
                msCalcDiff(6, r);
                msCalcDiff(9, r);
            }
            // msCalcDiff saves only the difference cells, so the cleared block has to be saved
            // here.
            Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
            msCalcTotal();
        },
        [&] {
            setIme(spr.ActiveCol() == ColRemark ? 1 : 3);
            msScrollToCell(spr.ActiveCol(), spr.ActiveRow(), true);
            msShowCellKijunti(spr.ActiveCol());
        });
}

void frmA060::sprBody_RightClick()
{
    showRowPopupMenu(*sprBody);
}

void frmA060::Form_Unload()
{
    Mod_Common::gsClearStatusBar();
}
