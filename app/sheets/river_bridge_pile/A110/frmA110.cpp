/*
 * Drives a stack of four linked grids and three difference charts. gfFormShow stores the sheet
 * key, then loads captions and tolerance limits, then the records, and finally judges grids 1 to
 * 3; a nonzero status ends the sequence early. After that each edit runs sprBody_Change: the
 * digits are checked, mfUpdateCell writes the differences and the edited cell through the grid's
 * link, and msJudgeGrid redraws the chart and recolours measured heights from those differences.
 * The index 0 to 3 ties together a grid, its link, its frame and its spec; from 1 on it also
 * selects the chart and the limit record.
 */
#include "sheets/river_bridge_pile/A110/frmA110.h"

#include "sheets/river_bridge_pile/A110/rptA110.h"
#include "sheets/family/PrintCuts.h"

#include "chart/Chart.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Chart.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "grid/Keys.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/CentimetreRules.h"
#include "sheets/family/DiffChart.h"
#include "sheets/family/StationColumns.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A110/modA110Check.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <cmath>

namespace {

using family::newLabel;
using family::numberText;

// Per grid: the link's field range, its rows, the rows the user types into
// (the differences below them are computed, stored and charted, shown but
// never typed), the block's caption and its row captions.
struct GridSpec
{
    // Field positions in the BODY select, counted from 0 with three key fields first. Each range
    // holds as many fields as the grid has rows: 10 to 14 gives the five revetment rows. A column
    // added to or moved in the select shifts these numbers.
    long startCol, endCol;
    long rows;
    long typedRows;
    // UTF-8 text, so it is read with fromUtf8; the ideographic spaces spread the characters over
    // the tall label.
    const char* block;
    QStringList captions;
};

// Built once on first use and shared afterwards. The index is not checked, so callers must keep to
// 0 to 3.
const GridSpec& spec(int i)
{
    static const GridSpec specs[4] = {
        {3, 4, 2, 2, "測　点", {QStringLiteral("測点"), QStringLiteral("追加距離")}},
        {5,
         9,
         5,
         3,
         "築　　　　　堤",
         {QStringLiteral("計 画 高"), QStringLiteral("左実測高"), QStringLiteral("右実測高"),
          QStringLiteral("左　差"), QStringLiteral("右　差")}},
        {10,
         14,
         5,
         3,
         "護　　　　　岸",
         {QStringLiteral("計 画 高"), QStringLiteral("左実測高"), QStringLiteral("右実測高"),
          QStringLiteral("左　差"), QStringLiteral("右　差")}},
        {15,
         17,
         3,
         2,
         "河　　　　　床",
         {QStringLiteral("計 画 高"), QStringLiteral("実 測 高"), QStringLiteral("差")}},
    };
    return specs[i];
}

// One grid column a point. It has to agree with the 20 BODY rows created for a page and the 20
// chart rows set in setUpChart.
constexpr long Points = 20;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr int CaptionWidth = 110;
constexpr int BlockWidth = 30;
constexpr int RowPixels = 22;

} // namespace

frmA110::frmA110(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA110"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA110 layout;
        // Needs the finished controls: the second call below dereferences sprBody[0], which
        // buildControls fills.
        family::tellPrintCuts(*this, {&layout});
        // The stations and their added distances, one box a point.
        family::tellPrintCuts(*sprBody[0], {&layout}, [](long c, long r) {
            return QStringLiteral("f測点%1_%2").arg(r).arg(c);
        });
    }
}

frmA110::~frmA110()
{
    // Members such as adoHead are destroyed before the QWidget base deletes its children, so
    // controls bound to them would outlive their data. Deleting the controls here keeps the order
    // right.
    deleteControlsBeforeData();
}

// Lays the form out from top to bottom, with top carrying the next free position. The grids start
// at 84, 162, 306 and 450, and the charts at 550, 706 and 862.
void frmA110::buildControls()
{
    const double columnChars = family::stationColumnChars(fontMetrics());
    int gridWidth = 0, width = 0;
    int top = 84;
    for (int i = 0; i < 4; ++i) {
        const GridSpec& g = spec(i);
        // The data rows, one header row and 6 pixels for the border: five rows give 5 * 22 + 22 +
        // 6 = 138.
        const int h = int(g.rows) * RowPixels + RowPixels + 6;
        const StackedGridParts parts =
            newStackedGrid(i, Points, g.rows, g.rows, g.captions, CaptionWidth, columnChars);
        fraSpread[i] = parts.frame;
        auto* block = newLabel(fraSpread[i], QStringLiteral("lblBlock_%1").arg(i),
                               QString::fromUtf8(g.block), QRect(0, RowPixels, BlockWidth, h - RowPixels));
        block->setWordWrap(true);
        block->setAlignment(Qt::AlignCenter);
        grid::Spread* spr = parts.grid;
        // The block's caption names its grid: 築堤 and 護岸 share their lines.
        spr->setAccessibleName(QString::fromUtf8(g.block).remove(QChar(0x3000)));
        // The differences are the form's: on view, never typed.
        for (long r = g.typedRows + 1; r <= g.rows; ++r) {
            // Column -1 addresses the whole row, so one call locks all points. In the station grid
            // typedRows equals rows and the loop does not run.
            spr->setCol(-1);
            spr->setRow(r);
            spr->setLock(true);
        }
        // Taken from the real column width once the grid exists. The last grid's gridWidth and
        // width stay in use after the loop for the charts, the footer and the title.
        gridWidth = int(Points) * spr->view()->columnWidth(0) + 4;
        width = BlockWidth + CaptionWidth + gridWidth + 20;
        fraSpread[i]->setGeometry(0, top, width, h);
        spr->setGeometry(BlockWidth, 0, CaptionWidth + gridWidth, h);
        sprBody[i] = spr;
        ctlSheetLink_[i] = parts.link;
        // The handlers copy i, because the loop variable is gone by the time an event fires.
        wireGridEvents(
            *spr,
            {.change = [this, i](long c, long r) { sprBody_Change(i, c, r); },
             .keyDown = [this, i](int& k, int s) { sprBody_KeyDown(i, k, s); },
             .keyPress =
                 [this, i](int& a) {
                     // Row 1 holds the stations.
                     if (i == 0 && sprBody[0]->ActiveRow() == 1)
                         dropSignAndPoint(a);
                 },
             .editMode = [this, i](long c, long r, int m) { stackedEditMode(stacked(), i, c, r, m); },
             .click = [this, i](long, long) { msDispKijunti(i); },
             .gotFocus =
                 [this, i] {
                     msScrollToCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                     msDispKijunti(i);
                     setIme(3);
                 }});
        top += h + 6;
    }

    // Entry 0 is a blank so that charts and captions share the grids' numbers 1 to 3; the station
    // grid has no chart.
    const char* captions[4] = {"", "築　堤", "護　岸", "河　床"};
    for (int c = 1; c <= 3; ++c) {
        auto* pic = new QFrame(this);
        pic->setObjectName(QStringLiteral("fraChart_%1").arg(c));
        pic->setGeometry(0, top, width, 150);
        auto* cap = newLabel(pic, QStringLiteral("lblChart_%1").arg(c),
                             QString::fromUtf8(captions[c]), QRect(4, 4, 24, 142));
        cap->setWordWrap(true);
        newLabel(pic, QStringLiteral("lblCm_%1").arg(c), QStringLiteral("cm"),
                 QRect(BlockWidth + 4, 4, 30, 20));
        chDiff[c] = new chart::Chart(pic);
        chDiff[c]->setObjectName(QStringLiteral("chDiff_%1").arg(c));
        // Starts 40 pixels left of the first point column and is 40 wider than the grid's columns,
        // so both end at the same right edge: 100 + gridWidth + 40 = 140 + gridWidth.
        chDiff[c]->setGeometry(BlockWidth + CaptionWidth - 40, 0, gridWidth + 40, 150);
        modA110Check::setUpChart(*chDiff[c]);
        top += 156;
    }
    buildFooter(top, width, lblFoodNm, lblFoodVer);
    resize(width, top + 30);

    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("（流路工）出来形管理表"), QRect(0, 8, width, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    // The branch ("河川", "砂防") and the title read as one line, centred.
    const QFontMetrics tfm(tf);
    // Two full-width letters stand in for the branch, whose names are also two full-width
    // characters, so the line can be centred before the branch is known.
    const int edaWidth = tfm.horizontalAdvance(QStringLiteral("ＸＸ")) + 2;
    const int titleWidth = tfm.horizontalAdvance(title->text()) + 4;
    const int left = (width - edaWidth - titleWidth) / 2;
    // The title is aligned left and the branch right, so the two texts meet at left + edaWidth.
    title->setGeometry(left + edaWidth, 8, titleWidth, 30);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblEda = newLabel(this, QStringLiteral("lblEda"), QStringLiteral("ＸＸ"),
                      QRect(left, 8, edaWidth, 30));
    lblEda->setFont(tf);
    lblEda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位： ｍ"), QRect(10, 48, 90, 22));
    newLabel(this, QStringLiteral("lblBM"), QStringLiteral("Ｂ．Ｍ．"), QRect(110, 48, 50, 22));
    numBM = new input::NumberBox(this);
    numBM->setObjectName(QStringLiteral("numBM"));
    numBM->setGeometry(160, 46, 90, 24);
    numBM->setRange(-9999.999, 9999.999);
    numBM->setInputFormat("####.###");
    numBM->setDisplayFormat("###0.000;-###0.000;;0");
    numBM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The branch the sheet was opened with, kept in the HEAD row's record.
    txtKbn = new input::NumberBox(this);
    txtKbn->setObjectName(QStringLiteral("txtKbn"));
    txtKbn->setGeometry(0, 0, 1, 1);
    txtKbn->hide();
    buildPageAndMeasurer(width, lblPage, dbcSokutei);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(numBM); });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(numBM, &input::EditBox::evGotFocus, this, [this] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            showControl(*numBM, 2, 2);
        });
    });
    // Leaving the bench mark writes the HEAD record at once; Form_Unload does it again for
    // whatever is still pending when the form closes.
    connect(numBM, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
}

long frmA110::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules live outside the form and are keyed by grid index and row, so rules from an
    // earlier sheet must go before these are registered. Only typed height rows get one;
    // difference rows and stations do not.
    Mod_Spread::gsClearDigitSpecs();
    for (int i : {1, 2})
        for (long r = 1; r <= 3; ++r)
            Mod_Spread::gfRegistRowDigit(i, r, 4, 3);
    for (long r = 1; r <= 2; ++r)
        Mod_Spread::gfRegistRowDigit(3, r, 4, 3);

    // Must come first: the caption, the limits and both SELECT texts are all built from this key.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfSetCaption())
        return status;
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(sprBody);
    return 0;
}

long frmA110::mfSetCaption()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (const char* branch = modA110Check::branchCaption(mtypSheetKey.様式枝番号); *branch)
        lblEda->setText(QString::fromUtf8(branch));
    // The limits have to be in place before mfLoadData, which ends by judging the grids against
    // them.
    if (const long status = modA110Check::gfGetKijyunA110(mtypKijunti, mtypSheetKey))
        return status;
    for (int c = 1; c <= 3; ++c) {
        Mod_Chart::gsSetChartAxisTick(*chDiff[c]);
        Mod_Chart::gsSetChartMarker(*chDiff[c], 1);
    }
    return 0;
}

long frmA110::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); },
                           [this] {
                               if (const long status = mfLoadBody())
                                   return status;
                               // Runs only after the body has loaded, since judging reads the
                               // difference cells. Grid 0 has no differences and is left out.
                               for (int i = 1; i <= 3; ++i)
                                   msJudgeGrid(i);
                               return 0L;
                           });
}

long frmA110::mfLoadHead()
{
    // The record is opened before any control is bound to it; a failure here or in the measurer
    // list returns before the bindings are made.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA110::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    numBM->setDataSource(&adoHead);
    numBM->setDataField("BM");
    txtKbn->setDataSource(&adoHead);
    txtKbn->setDataField("区分");
    // Set after the binding, so that the value reaches the bound field 区分.
    txtKbn->setValue(vb::Variant(mtypSheetKey.様式枝番号));
    return 0;
}

long frmA110::mfLoadBody()
{
    // The callback hands each grid its own slice of the one page query, so all four grids share
    // adoBody.
    return loadStackedBody(sprBody, ctlSheetLink_, adoBody, m_bodySource,
                           modA110::gfGetSqlBody(mtypSheetKey), [](int i) {
                               return std::pair(spec(i).startCol, spec(i).endCol);
                           });
}

// Takes index 1 to 3 only, as chDiff[0] is null. It reads the differences already in the grid and
// does not recompute them.
void frmA110::msJudgeGrid(int index)
{
    chart::Chart& ch = *chDiff[index];
    grid::Spread& spr = *sprBody[index];
    const KijuntiRecord& rec = mtypKijunti[index];
    Mod_Chart::gsSetChartRowCount(ch, Points);
    family::setLimitLines(ch, rec, 3);
    // Per difference row: its chart series and the measured row it colours.
    struct Judged
    {
        long diffRow, series, measuredRow;
    };
    // In grids 1 and 2 row 4 is the left difference, drawn as series 1 and colouring row 2, while
    // row 5 is the right one, drawn as series 2 and colouring row 3. The river bed has the single
    // pair of rows 3 and 2.
    const std::vector<Judged> judged =
        index == 3 ? std::vector<Judged>{{3, 1, 2}} : std::vector<Judged>{{4, 1, 2}, {5, 2, 3}};
    for (long c = 1; c <= Points; ++c)
        for (const Judged& j : judged) {
            vb::Variant value;
            if (!Mod_Spread::gfGetCellNumber(spr, c, j.diffRow, value))
                continue;
            const double v = vb::CDbl(value);
            modA110Check::gfSetChartDiffA110(ch, rec, v, j.series, c);
            // Column and row select the cell that setForeColor then acts on; the measured height
            // is coloured, not the difference.
            spr.setCol(c);
            spr.setRow(j.measuredRow);
            spr.setForeColor(family::gfCheckKikakuCm(v, rec) ? Black : Red);
        }
}

// Writes the rounded difference from the planned height in row 1, or blanks it when either height
// is empty or not numeric, and saves the cell in both cases. Returns true when the save failed.
bool frmA110::mfStoreDiff(int index, long col, long measuredRow, long differenceRow)
{
    grid::Spread& spr = *sprBody[index];
    const vb::Variant planned(spr.cellText(col, 1).trimmed().toStdString());
    const vb::Variant measured(spr.cellText(col, measuredRow).trimmed().toStdString());
    if (!planned.isEmpty() && !measured.isEmpty() && vb::IsNumeric(planned) &&
        vb::IsNumeric(measured))
        spr.SetText(col, differenceRow,
                    numberText(modA110Check::gfRoundDiffA110(vb::CDbl(measured),
                                                             vb::CDbl(planned))));
    else
        spr.SetText(col, differenceRow, QString());
    return !Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[index], col, differenceRow);
}

// Returns 0 when the edited cell was saved and 1 when it was not.
long frmA110::mfUpdateCell(int index, long col, long row)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, an exception included.
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (index == 1 || index == 2) {
        // Both differences are redone whichever row was edited, because the planned height enters
        // both. The right one is stored only if the left one was saved.
        if (!mfStoreDiff(index, col, 2, 4))
            mfStoreDiff(index, col, 3, 5);
    } else if (index == 3) {
        mfStoreDiff(index, col, 2, 3);
    }
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[index], col, row) ? 0 : 1;
}

void frmA110::sprBody_Change(int index, long col, long row)
{
    if (mblnEventLock)
        return;
    if (index >= 1) {
        // The lock covers the digit check alone, so a change event raised by that check returns at
        // the top of this handler.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[index], index);
    }
    mfUpdateCell(index, col, row);
    // Follows the update, because judging reads the differences it has just written.
    if (index >= 1)
        msJudgeGrid(index);
}

frmA110::StackedGrids frmA110::stacked()
{
    // Gives the shared stack handlers the row counts 2, 5, 5 and 3 from spec, so they know where
    // each grid ends.
    return {sprBody, ctlSheetLink_, [](int i) { return spec(i).rows; }, Points};
}

void frmA110::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    // Down goes on to the next grid from the last height row as well: the
    // locked differences under it would hold the cursor where it is.
    grid::Spread& spr = *sprBody[index];
    // In grid 1, row 3 qualifies (3 >= 3 and 3 < 5). In the station grid row 2 fails 2 < 2, so its
    // Down goes to stackedKeyDown below.
    if (keyCode == grid::KeyDown && shift == 0 && spr.ActiveRow() >= spec(index).typedRows &&
        spr.ActiveRow() < spec(index).rows && stackTakesArrow(spr, index + 1 < 4)) {
        if (index + 1 < 4) {
            // Lands in row 1 of the next grid at the same point.
            moveToStackedCell(*sprBody[index + 1], index + 1, 4, spr.ActiveCol(), 1, Points, true);
            setIme(3);
        }
        // Zeroing the key, passed by reference, marks it as used up.
        keyCode = 0;
        return;
    }
    stackedKeyDown(
        stacked(), index, keyCode, shift, [&](long c, long r) { mfUpdateCell(index, c, r); },
        [&] {
            if (index >= 1)
                msJudgeGrid(index);
        },
        [&] { msDispKijunti(index); });
}

void frmA110::msDispKijunti(int index)
{
    // Stations have no tolerance: mtypKijunti[0] is never filled, so the status bar is cleared
    // instead.
    if (index == 0) {
        Mod_Common::gsClearStatusBar();
        return;
    }
    dispKijunti(mtypKijunti[index]);
}

void frmA110::msScrollToCell(int index, long col, long row, bool focus)
{
    showStackedCell(*sprBody[index], index, 4, col, row, Points, focus);
}

void frmA110::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}
