/*
 * Builds and runs an entry form made of a head record (measurer and interval), a bound grid of
 * drain lines and a row of totals. gfFormShow loads the reference limits first and then head and
 * body, because loading the body already judges cells against mudtKijunti. From then on the grid's
 * events drive the work: a change recalculates the length difference of its row, recolours the
 * judged cell, refreshes the totals and gives m_rows the chance to handle the spare line. These
 * steps share fixed column numbers, so columns 7 to 27 have to stay in groups of three per item.
 */
#include "sheets/channel/A100/frmA100.h"

#include "sheets/channel/A100/rptA100.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/channel/A100/UnderdrainSketch.h"
#include "sheets/channel/A100/modA100.h"
#include "sheets/channel/ChannelGrid.h"
#include "vb/Conversions.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace {

using family::newLabel;

constexpr int KeyReturn = 13;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr long ColCounter = 3;
constexpr long ColPlot = 4;
constexpr long ColRemark = 30;
constexpr long RowsWithoutScroll = 30;
constexpr int Width = 1180;
// The judged differences: the two lengths (lower limit) and ａ-ｄ (both).
constexpr long JudgedColumns[] = {9, 12, 15, 18, 21, 24};

// The record of a column's item, 0 for columns outside the seven items.
long itemOfColumn(long col)
{
    // Integer division maps the 設計, 実測 and 差 columns of a group to one item: columns 19, 20 and 21
    // give 12/3, 13/3 and 14/3, all 4, so item 5 (ｃ). The slope columns 28 and 29 fall outside and
    // give 0.
    return col >= 7 && col <= 27 ? (col - 7) / 3 + 1 : 0;
}

} // namespace

frmA100::frmA100(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA100"));
    // The controls have to exist before the print cuts are wired, since sprBody is dereferenced
    // below and stays null until this call.
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA100 layout;
        family::tellPrintCuts(*this, {&layout});
        family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
            return c == ColPlot ? QStringLiteral("fほ区") : QString();
        });
    }
}

frmA100::~frmA100()
{
    // m_rows was built on sprBody, so it goes before the grid does. The controls follow while the
    // recordsets still exist; left to the QWidget base, they would be deleted after the Adodc
    // members they are bound to.
    m_rows.reset();
    deleteControlsBeforeData();
}

void frmA100::buildControls()
{
    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("暗 渠 排 水 工 出 来 形 管 理 表"),
                           QRect(20, 10, 420, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // The call above hands back only the label and the combo, so the frames are looked up by
    // object name and moved only if found.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->move(Width - 140, 10);
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(20, 50);

    auto* fraDanmen = new QFrame(this);
    fraDanmen->setObjectName(QStringLiteral("fraDanmen"));
    fraDanmen->setGeometry(20, 84, 200, 28);
    newLabel(fraDanmen, QStringLiteral("lblDanmen"), QStringLiteral("断　面"), QRect(4, 4, 60, 20));
    numHead = new input::NumberBox(fraDanmen);
    numHead->setObjectName(QStringLiteral("numHead"));
    numHead->setGeometry(70, 2, 80, 24);
    numHead->setRange(0, 99999.99);
    newLabel(fraDanmen, QStringLiteral("lblDanmenTani"), QStringLiteral("ｍ"), QRect(154, 4, 30, 20));

    newLabel(this, QStringLiteral("lblRyakuzu"), QStringLiteral("略　図"), QRect(440, 50, 60, 20));
    Picture1 = newLabel(this, QStringLiteral("Picture1"), QString(), QRect(500, 46, 300, 140));
    // The sketch is rendered once at the label's own size. For 300 × 140 the scale is min(300/400,
    // 140/190) = 0.737, so the height decides and a narrow margin is left at each side.
    Picture1->setPixmap(QPixmap::fromImage(channel::underdrainSketch(Picture1->size())));
    buildNotes();

    auto* fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    fraBody->setGeometry(10, 196, Width - 20, 520);
    sprBody = new grid::Spread(fraBody);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setGeometry(0, 0, Width - 20, 520);
    // Two heading lines: each measured item's name over its 設計, 実測 and
    // 差 columns (勾配 over 設計 and 実測); the columns without an item take
    // both lines.
    {
        std::vector<grid::HeaderBand> bands;
        const char* items[] = {"吸水渠延長(ｍ)", "集水渠延長(ｍ)", "ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
        // Starts at column 7. Seven items of three columns end at 27, which leaves col at 28 for
        // the two slope columns after the loop.
        long col = ColPlot + 3;
        for (const char* item : items) {
            bands.push_back({col, col + 2, 0, 0, QString::fromUtf8(item)});
            col += 3;
        }
        bands.push_back({col, col + 1, 0, 0, QStringLiteral("勾配")});
        grid::setHeaderBands(*sprBody, 2, std::move(bands));
    }

    auto* fraSum = new QFrame(this);
    fraSum->setObjectName(QStringLiteral("fraSum"));
    fraSum->setGeometry(10, 722, 700, 50);
    newLabel(fraSum, QStringLiteral("lblSokuten"), QStringLiteral("合　計"), QRect(4, 24, 80, 20));
    sprSum = new grid::Spread(fraSum);
    sprSum->setObjectName(QStringLiteral("sprSum"));
    sprSum->setGeometry(90, 0, 600, 50);
    sprSum->setMaxCols(6);
    sprSum->setMaxRows(1);
    const char* sumHeads[] = {"吸水渠 設計", "吸水渠 実測", "差", "集水渠 設計", "集水渠 実測", "差"};
    // Columns 1-3 belong to 吸水渠 and 4-6 to 集水渠; mfSetTotal writes to these same positions.
    for (long c = 1; c <= 6; ++c) {
        sprSum->SetText(c, 0, QString::fromUtf8(sumHeads[c - 1]));
        sprSum->setColWidth(c, 9);
    }
    // Column -1 with row -1 addresses the whole grid, so the lock and the cell type below hold for
    // every total.
    sprSum->setCol(-1);
    sprSum->setRow(-1);
    sprSum->setLock(true);
    // The totals show the decimals of the lengths they add up.
    sprSum->setCellType(grid::CellTypeFloat);
    sprSum->setTypeFloatDecimalPlaces(2);
    sprSum->setFocusPolicy(Qt::NoFocus);

    buildFooter(780, Width, lblFoodNm, lblFoodVer);
    resize(Width, 810);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(numHead); });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(numHead, &input::EditBox::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            numHead->selectAll();
            showControl(*numHead, 0, 2);
        });
    });
    connect(numHead, &input::EditBox::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(sprBody);
        });
    });
    connect(numHead, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { numHead_LostFocus(); }); });

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*sprBody, c, r, m);
            // The slope columns get their own cell handling when edit mode changes. The lock makes
            // sprBody_Change return at once for changes this raises.
            if (c == 28 || c == 29) {
                EventLock lock(*this);
                Mod_Spread::gsSetScaleCell(*sprBody, c, r, m);
            }
        });
    });
    connect(sprBody, &grid::Spread::evClick, this,
            [this](long c, long) { guard([&] { msDispColKijunti(c); }); });
    // The input mode follows the column being entered, not the one being left.
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long newCol, long, bool&) { guard([&] { msSetIme(newCol); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // After a mouse press the grid is not scrolled, so the cells stay where the user
            // pressed. Otherwise the active cell is brought into view, with focus passed as false
            // because the grid already has it.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            msDispColKijunti(sprBody->ActiveCol());
            msSetIme(sprBody->ActiveCol());
        });
    });
    connect(sprBody, &grid::Spread::evLostFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(sprBody, &grid::Spread::evCustomFunction, this,
            [this](const QString& name, int count, long c, long r, int& status) {
                guard([&] { Mod_Spread::gsCustomFunction(*sprBody, name, count, c, r, status); });
            });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

// The notes are split into separate labels around two gaps, lblDanmen1 and lblDanmen2. They start
// empty and msShowDanmen fills both with the section interval.
void frmA100::buildNotes()
{
    auto* fraNote = new QFrame(this);
    fraNote->setObjectName(QStringLiteral("fraNote"));
    fraNote->setGeometry(820, 50, Width - 830, 140);
    newLabel(fraNote, QStringLiteral("lblTekiyo"), QStringLiteral("適　用"), QRect(4, 0, 80, 20));
    newLabel(fraNote, QStringLiteral("lblNote1"), QStringLiteral("1)　断面管理は各路線又は、"),
             QRect(4, 24, 200, 20));
    lblDanmen1 = newLabel(fraNote, QStringLiteral("lblDanmen1"), QString(), QRect(204, 24, 40, 20));
    lblDanmen1->setAlignment(Qt::AlignCenter);
    newLabel(fraNote, QStringLiteral("lblNote1b"), QStringLiteral("ｍ毎とする。"),
             QRect(246, 24, 90, 20));
    newLabel(fraNote, QStringLiteral("lblNote2"),
             QStringLiteral("2)　管理規格値　基準高±5cm、延長－0.2ｍ。"), QRect(4, 48, 340, 20));
    newLabel(fraNote, QStringLiteral("lblNote3"),
             QStringLiteral("3)　写真は基準高（埋没深）保護材断面を各路"), QRect(4, 72, 340, 20));
    newLabel(fraNote, QStringLiteral("lblNote3b"), QStringLiteral("線又は、"), QRect(28, 96, 60, 20));
    lblDanmen2 = newLabel(fraNote, QStringLiteral("lblDanmen2"), QString(), QRect(90, 96, 40, 20));
    lblDanmen2->setAlignment(Qt::AlignCenter);
    newLabel(fraNote, QStringLiteral("lblNote3c"), QStringLiteral("ｍ毎に写すこと。"),
             QRect(132, 96, 140, 20));
}

long frmA100::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit specs live outside the form, so those of a sheet shown earlier are dropped before
    // the four length columns are registered. The 0 is the same number sprBody_Change passes to
    // gsCheckActiveDigit.
    Mod_Spread::gsClearDigitSpecs();
    for (long c : {7L, 8L, 10L, 11L})
        Mod_Spread::gfRegistColDigit(0, c, 4, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // Any non-zero status ends the opening here or after the load, before the form is shown.
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(std::span<grid::Spread* const>(&sprBody, 1));
    Mod_Spread::gsResetSelBlock(*sprSum);
    return 0;
}

long frmA100::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    lblDanmen1->clear();
    lblDanmen2->clear();
    // A sheet without its reference values is not opened; the loader
    // reports a failing read itself.
    return modA100Check::gfGetKijyunA100(mudtKijunti, mtypSheetKey);
}

long frmA100::mfLoadData()
{
    // Also used as the reload after rows are deleted, so everything called from here must be able
    // to run repeatedly on the same form.
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA100::mfLoadHead()
{
    // The head recordset comes first: the measurer list, the binding of numHead and the interval
    // labels all use it.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA100::gfGetSqlAnkyoHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    numHead->setDataSource(&adoHead);
    numHead->setDataField("断面");
    msShowDanmen();
    return 0;
}

void frmA100::msShowDanmen()
{
    const auto rs = adoHead.Recordset();
    // A missing recordset, an empty one and a Null interval all end as blank labels instead of an
    // error.
    const QString text = rs && rs->isOpen() && !rs->eof()
                             ? QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("断面")))
                             : QString();
    lblDanmen1->setText(text);
    lblDanmen2->setText(text);
}

long frmA100::mfLoadBody()
{
    grid::Spread& spr = *sprBody;
    spr.setMaxRows(1);
    // The item names stand over their columns in the heading's first line
    // (the heading bands set when the form is built).
    const std::vector<const char*> heads = {
        "ほ区　　耕区番号", "路線番号", "口径", "設計", "実測", "差",   "設計",
        "実測",          "差",      "設計", "実測", "差",   "設計", "実測",
        "差",            "設計",    "実測", "差",   "設計", "実測", "差",
        "設計",          "実測",    "差",   "設計", "実測", "備　　考"};
    std::vector<double> widths(heads.size(), 6);
    // Index 0 is grid column 4 (ColPlot), so indexes 3 and 6 are columns 7 and 10, the design
    // lengths.
    widths[0] = 12;
    widths[3] = widths[6] = 9;
    if (const long status = bindPageGrid(spr, adoBody, m_bodySource,
                                         modA100::gfGetSqlAnkyoBody(mtypSheetKey), ColPlot, heads,
                                         widths))
        return status;
    // A page is created with one line of counter 1, so a highest counter of 0 or less means there
    // is no page to edit, and the load fails.
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, modA100::BodyTable) <= 0)
        return -1;
    spr.SetActiveCell(ColPlot, 1);
    // Built once and kept over reloads. deleteSelectedRows calls mfLoadData back from inside this
    // very object, so replacing it here would destroy it during its own call.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, modA100::BodyTable, family::GrowingRows::boundStore(spr, mtypSheetKey));
    m_rows->readCounters(ColCounter);
    // The differences show the decimals of the lengths they come from; the
    // data keeps the numbers.
    for (long c : {9L, 12L}) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setCellType(grid::CellTypeFloat);
        spr.setTypeFloatDecimalPlaces(2);
    }
    // Locked once the grid has its columns: binding gives it them afresh.
    msSetDiffFormula();
    Mod_Spread::gsSetColWidthByRows(spr, ColRemark, RowsWithoutScroll, 7.2, 10.5);
    // Totals and colours are not stored, so they are worked out anew from the loaded rows on each
    // load.
    mfSetTotal(7);
    mfSetTotal(10);
    for (long r = 1; r <= spr.MaxRows(); ++r)
        for (long c : JudgedColumns)
            msCheckCell(r, c);
    return 0;
}

// The two length differences are the form's own: measured − design,
// empty while either is empty, stored with their row.
void frmA100::msSetDiffFormula()
{
    grid::Spread& spr = *sprBody;
    Mod_Spread::gsAddCustomFunction(spr);
    // Only the two calculated differences are locked here. Those of ａ to ｄ are not calculated by
    // the form; they are judged as entered.
    for (long c : {9L, 12L}) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setLock(true);
    }
}

void frmA100::msCalcDiff(long col, long row)
{
    // Writing the difference may itself raise a change event, and the lock keeps that from
    // re-entering sprBody_Change. Either operand column selects its pair, so callers pass 7 or 10
    // to recalculate a whole row; other columns do nothing.
    EventLock lock(*this);
    if (col == 7 || col == 8)
        channel::storeDifference(*sprBody, 7, 8, 9, row);
    else if (col == 10 || col == 11)
        channel::storeDifference(*sprBody, 10, 11, 12, row);
}

void frmA100::msCheckCell(long row, long col)
{
    grid::Spread& spr = *sprBody;
    spr.setCol(col);
    spr.setRow(row);
    // Black is set before the value is read, so a cell that has been emptied loses the red of its
    // former value.
    spr.setForeColor(Black);
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(spr, col, row, v))
        return;
    const long item = itemOfColumn(col);
    // Items 1 and 2 are lengths and fail only when too short; the others have to lie between both
    // limits. Column 12 is item 2 and uses the lower limit, column 15 is item 3 and uses both.
    const bool pass = item <= 2 ? modA100Check::gfCheckKikakuKagen(vb::CDbl(v), mudtKijunti, item)
                                : modA100Check::gfCheckKikakuHani(vb::CDbl(v), mudtKijunti, item);
    if (!pass) {
        // The cell is addressed again so that the colour does not depend on where the calls above
        // left the grid's current cell.
        spr.setCol(col);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

void frmA100::mfSetTotal(long col)
{
    // design is the body column of the planned length and first the total's column in sprSum. A
    // column that belongs to neither length returns without touching the totals, so sprBody_Change
    // can pass any column.
    long design = 0, first = 0;
    if (col == 7 || col == 8)
        design = 7, first = 1;
    else if (col == 10 || col == 11)
        design = 10, first = 4;
    else
        return;
    grid::Spread& spr = *sprBody;
    double plan = 0, kanri = 0;
    // Empty cells are skipped one by one, not by row. Rows of 10 / 10.1 and 20 / empty give 30,
    // 10.1 and -19.9, although the second row's own difference stays empty.
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        vb::Variant v;
        if (Mod_Spread::gfGetCellNumber(spr, design, r, v))
            plan += vb::CDbl(v);
        if (Mod_Spread::gfGetCellNumber(spr, design + 1, r, v))
            kanri += vb::CDbl(v);
    }
    sprSum->SetText(first, 1, family::numberText(channel::cutRemainder(plan)));
    sprSum->SetText(first + 1, 1, family::numberText(channel::cutRemainder(kanri)));
    // Taken from the full sums, not from the two texts just shown.
    sprSum->SetText(first + 2, 1, family::numberText(channel::cutRemainder(kanri - plan)));
}

void frmA100::msSetIme(long col)
{
    // Plot names and remarks are typed in Japanese.
    setIme(col == ColPlot || col == ColRemark ? 1 : 3);
}

void frmA100::msDispColKijunti(long col)
{
    // Cleared first, so a column without limits does not keep showing those of the previous one.
    Mod_Common::gsClearStatusBar();
    const long item = itemOfColumn(col);
    // ｅ has no reference value: its columns show none.
    if (item >= 1 && item <= 6)
        dispKijunti(mudtKijunti[item]);
}

void frmA100::msScrollToCell(long col, long row, bool focus)
{
    // With the top row at 1, row 30 gives 1 and row 29 still gives 0.
    const long vMode = row >= sprBody->TopRow() + 29 ? 1 : 0;
    const long hMode = col <= ColPlot ? 2 : (col >= ColRemark ? 1 : 0);
    // The first line comes into view with the grid's headings above it.
    if (row == 1 && !sprBody->EditMode()) {
        if (focus)
            Mod_Spread::gsSetFocusIfAble(sprBody);
        // The last argument is the top of fraBody within the form times 15, here 196 × 15 = 2940.
        // It follows the frame if that is moved.
        scrollToCell(*sprBody, col, row, vMode, hMode,
                     sprBody->parentWidget()->mapTo(this, QPoint(0, 0)).y() * 15);
        return;
    }
    showGridCell(*sprBody, col, row, focus, vMode, hMode);
}

void frmA100::numHead_LostFocus()
{
    // The edit is written to the record first, because msShowDanmen reads the labels' text from
    // the recordset and not from numHead.
    MOD_ADO::gsUpdateAdodc(adoHead);
    msShowDanmen();
}

void frmA100::sprBody_Change(long col, long row)
{
    // Changes the form makes itself under an EventLock stop here; whoever holds the lock has to
    // recalculate, judge and total on its own.
    if (mblnEventLock)
        return;
    {
        // The digit check may correct the cell, so it runs under the lock and before the value is
        // used below.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    // A changed operand changes its difference: both are judged.
    msCalcDiff(col, row);
    // A length typed in column 8 is judged through column 9, which msCalcDiff has just refreshed.
    // The differences of ａ to ｄ are judged directly in the changed cell.
    if (col == 7 || col == 8)
        msCheckCell(row, 9);
    else if (col == 10 || col == 11)
        msCheckCell(row, 12);
    else if (std::find(std::begin(JudgedColumns), std::end(JudgedColumns), col) !=
             std::end(JudgedColumns))
        msCheckCell(row, col);
    mfSetTotal(col);
    // Typing into the spare line turns it into a real one. The remark column's width depends on
    // the number of rows, so it is set again afterwards.
    if (m_rows->isSpareRow(row)) {
        m_rows->rowChanged(row);
        Mod_Spread::gsSetColWidthByRows(*sprBody, ColRemark, RowsWithoutScroll, 7.2, 10.5);
    }
}

void frmA100::sprBody_KeyDown(int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody;
    gridKeyDown(
        spr, keyCode, shift,
        [&] {
            // Deleting whole rows takes precedence, and its reload already rebuilds colours and
            // totals. Only if it did not apply are the selected cells cleared.
            if (m_rows->deleteSelectedRows(mtypSheetKey, [this] { mfLoadData(); }))
                return;
            const Block b = selectedBlock(spr);
            {
                // The lock silences the changes of the individual cells while the block is cleared
                // and saved; the loops below then do that work once for the block.
                EventLock lock(*this);
                Mod_Spread::gsClearSelCells(spr);
                Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
            }
            // The bounds keep heading rows below 1 and rows past the end out. Differences are
            // recalculated for all rows before any is judged, since the judging reads them.
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r) {
                msCalcDiff(7, r);
                msCalcDiff(10, r);
            }
            for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
                for (long c : JudgedColumns)
                    msCheckCell(r, c);
            mfSetTotal(7);
            mfSetTotal(10);
        },
        [&] {
            msSetIme(spr.ActiveCol());
            msScrollToCell(spr.ActiveCol(), spr.ActiveRow(), true);
            msDispColKijunti(spr.ActiveCol());
        });
}

void frmA100::Form_Unload()
{
    // Closing need not take the focus from numHead, so a pending interval is saved here. Without a
    // recordset, as after a failed open, there is nothing to save.
    if (adoHead.Recordset())
        numHead_LostFocus();
    Mod_Common::gsClearStatusBar();
}
