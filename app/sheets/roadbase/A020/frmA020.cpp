/*
 * Runs the gravel-road base course entry form from building the window to storing what is typed.
 * gfFormShow sets the digit rules and the sheet key, loads the tolerances, then binds the measurer
 * and fills the four grids. After that an edit goes through sprBody_Change to mfUpdateCell, which
 * recalculates and stores the station's values, and refillCharts redraws the charts the edit
 * touches. Grid, link, chart and tolerance record share one index, with no chart or tolerance for
 * 0, the stations. Grid columns are stations and grid rows are fields, so the calls pass station
 * first, then row.
 */
#include "sheets/roadbase/A020/frmA020.h"

#include "chart/Chart.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Chart.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "sheets/roadbase/A020/modA020.h"
#include "sheets/roadbase/A020/modA020Check.h"
#include "sheets/family/DiffChart.h"
#include "sheets/family/StationColumns.h"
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

// Per grid: the link's field range, its row count, the rows the user sees,
// the difference row, and the row captions.
struct GridSpec
{
    // Positions in the field list of modA020::gfGetSqlBody, both ends included. Grid row r holds
    // field startCol + r - 1, so row 3 of grid 1 is field 4, 左横断巾. A change to the SELECT's order
    // needs the same change here.
    long startCol, endCol;
    long rows;
    // Smaller than rows where the grid keeps a difference: grid 1 has five rows and shows four,
    // yet row 5 is still stored and feeds the chart.
    long shownRows;
    long diffRow; // 0: none
    QStringList captions;
};

const GridSpec& spec(int i)
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const GridSpec specs[4] = {
        {0, 1, 2, 2, 0, {QStringLiteral("測　点"), QString()}},
        {2,
         6,
         5,
         4,
         5,
         {QStringLiteral("計画高"), QStringLiteral("実測高"), QStringLiteral("巾　員"),
          QStringLiteral("左横断設計%")}},
        {7, 9, 3, 2, 3, {QStringLiteral("計画高"), QStringLiteral("実測高")}},
        {10,
         14,
         5,
         4,
         5,
         {QStringLiteral("計画高"), QStringLiteral("実測高"), QStringLiteral("巾　員"),
          QStringLiteral("右横断設計%")}},
    };
    return specs[i];
}

// Must agree with modA020::BodyRows, because a station column stands for one BODY row of the page.
constexpr long Stations = 20;
constexpr long Red = 255;
constexpr long Black = 0;

// Layout in pixels.
constexpr int CaptionWidth = 110;
constexpr int RowPixels = 22;

} // namespace

frmA020::frmA020(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA020"));
    buildControls();
}

frmA020::~frmA020()
{
    // The data members are destroyed after this body but before QWidget deletes its child widgets.
    // Without this call the bound combo and grids would outlive the data they are bound to.
    deleteControlsBeforeData();
}

// Lays the window out downward with top as the running y position: the grids take it from 80 to
// 480, the three charts to 948, and the footer goes there.
void frmA020::buildControls()
{
    // The header takes its width from the grids, which are made after it (the
    // measurer comes first in the focus order).
    int width = 0;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"),
                         QStringLiteral("路 盤 工 出 来 形 管 理 表（砂利道）"), QRect());
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTanni = newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位： ｍ"),
                         QRect(10, 46, 120, 22));

    fraPage = new QFrame(this);
    fraPage->setObjectName(QStringLiteral("fraPage"));

    lblPagemei = newLabel(fraPage, QStringLiteral("lblPagemei"), QStringLiteral("ページ"),
                           QRect(4, 4, 50, 20));
    lblPage = newLabel(fraPage, QStringLiteral("lblPage"), QString(), QRect(60, 4, 50, 20));

    fraSokutei = new QFrame(this);
    fraSokutei->setObjectName(QStringLiteral("fraSokutei"));

    lblSokutei = newLabel(fraSokutei, QStringLiteral("lblSokutei"), QStringLiteral("測定者"),
                           QRect(4, 4, 60, 20));
    dbcSokutei = new input::DataCombo(fraSokutei);
    dbcSokutei->setObjectName(QStringLiteral("dbcSokutei"));
    dbcSokutei->setGeometry(70, 2, 270, 24);
    dbcSokutei->setEditable(true);

    // One width for the four grids keeps a station at the same horizontal place from grid to grid.
    const double columnChars = family::stationColumnChars(fontMetrics());
    int gridWidth = 0;
    int top = 80;
    for (int i = 0; i < 4; ++i) {
        const GridSpec& g = spec(i);
        // One RowPixels more than the shown rows leaves room for the column heads: four shown rows
        // give 4 × 22 + 22 + 6 = 116 pixels.
        const int h = int(g.shownRows) * RowPixels + RowPixels + 6;
        // Row captions in the row heads (lblSokuten, lblKeikaku), stations
        // in the column heads.
        const StackedGridParts parts =
            newStackedGrid(i, Stations, g.rows, g.shownRows, g.captions, CaptionWidth, columnChars);
        grid::Spread* spr = parts.grid;
        gridWidth = int(Stations) * spr->view()->columnWidth(0) + 4;
        width = CaptionWidth + gridWidth + 20;
        fraSpread[i] = parts.frame;
        fraSpread[i]->setGeometry(0, top, width, h);
        spr->setGeometry(0, 0, CaptionWidth + gridWidth, h);
        sprBody[i] = spr;
        // Named as the chart of its differences is captioned: the left and
        // right edges share their lines.
        static const char* const names[4] = {"", "横断左", "縦断", "横断右"};
        spr->setAccessibleName(QString::fromUtf8(names[i]));
        ctlSheetLink_[i] = parts.link;
        // The handlers capture i by value, since they run long after the loop variable is gone.
        wireGridEvents(*spr, {.change = [this, i](long c, long r) { sprBody_Change(i, c, r); },
                              .keyDown = [this, i](int& k, int s) { sprBody_KeyDown(i, k, s); },
                              .keyPress = [this, i](int& a) { sprBody_KeyPress(i, a); },
                              .editMode = [this, i](long c, long r,
                                                    int m) { sprBody_EditMode(i, c, r, m, false); },
                              .click = [this, i](long, long) { msDispGridKijunti(i); },
                              .gotFocus = [this, i] { sprBody_GotFocus(i); }});
        top += h + 6;
    }

    // The difference charts, captions beside them.
    const char* captions[4] = {"", "横　　 断　　　左", "縦　　　断", "横　 　断　　　右"};
    for (int c = 1; c <= 3; ++c) {
        auto* pic = new QFrame(this);
        pic->setObjectName(QStringLiteral("Picture2_%1").arg(c));
        pic->setGeometry(0, top, width, 150);
        // The name suffixes do not follow the chart index: left is Label1_0, centre Label1_2 and
        // right Label1_1.
        auto* cap = newLabel(pic,
                              QStringLiteral("Label1_%1")
                                  .arg(c == 1   ? 0
                                       : c == 2 ? 2
                                                : 1),
                              QString::fromUtf8(captions[c]), QRect(4, 4, 24, 142));
        cap->setWordWrap(true);
        chDiff[c] = new chart::Chart(pic);
        chDiff[c]->setObjectName(QStringLiteral("chDiff_%1").arg(c));
        // Starts 40 pixels left of the station columns and is 40 wider than they are, so the right
        // edge falls at CaptionWidth + gridWidth, like that of the grids.
        chDiff[c]->setGeometry(CaptionWidth - 40, 0, gridWidth + 40, 150);
        // The columns are those gfSetChartDiff writes: difference, upper limit, zero, lower limit.
        // The styles below depend on that order, with the limits red and dashed and the zero line
        // black.
        chDiff[c]->setColumnCount(4);
        chDiff[c]->series(2).color = Qt::red;
        chDiff[c]->series(2).penStyle = Qt::DashLine;
        chDiff[c]->series(3).color = Qt::black;
        chDiff[c]->series(4).color = Qt::red;
        chDiff[c]->series(4).penStyle = Qt::DashLine;
        top += 156;
    }

    fraFood = new QFrame(this);
    fraFood->setObjectName(QStringLiteral("fraFood"));
    fraFood->setGeometry(0, top, width, 26);
    lblFoodNm = newLabel(fraFood, QStringLiteral("lblFoodNm"), QString(), QRect(10, 3, 400, 20));
    lblFoodVer =
        newLabel(fraFood, QStringLiteral("lblFoodVer"), QString(), QRect(width - 260, 3, 250, 20));
    lblFoodVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setGeometry(0, 8, width, 30);
    fraPage->setGeometry(width - 500, 42, 120, 28);
    fraSokutei->setGeometry(width - 370, 42, 350, 28);
    resize(width, top + 30);

    // The measurer clears the status bar before it comes into view.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(sprBody[0]); });
}

long frmA020::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit rules are keyed by grid number and row, not by form, so rules left under the same
    // numbers are dropped first.
    Mod_Spread::gsClearDigitSpecs();
    // The difference rows get no digit rule, because mfSetDiff rounds them itself.
    for (int i : {1, 3})
        for (long r = 1; r <= 4; ++r)
            Mod_Spread::gfRegistRowDigit(i, r, 4, 3);
    for (long r = 1; r <= 2; ++r)
        Mod_Spread::gfRegistRowDigit(2, r, 4, 3);

    // Set before the loads below, which look up the tolerances and build their queries from it.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    checkDigitsAndShow(sprBody);
    return 0;
}

long frmA020::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // Has to come before mfLoadData, whose charts and cell colours need these limits. An item
    // without both limits gives status 1 and the form stops loading here.
    if (const long status = modA020Check::gfGetKijyunA020(mudtKijunti, mtypSheetKey))
        return status;
    for (int c = 1; c <= 3; ++c) {
        Mod_Chart::gsSetChartAxisTick(*chDiff[c]);
        Mod_Chart::gsSetChartMarker(*chDiff[c], 1);
    }
    // The report's measurer field is sized for the same 20 characters, so a longer limit here
    // needs a wider field there.
    dbcSokutei->setMaxTextLength(20);
    return 0;
}

long frmA020::mfLoadData()
{
    // Held while the grids fill, so that sprBody_Change returns at once instead of recalculating
    // and storing values that were just read.
    EventLock lock(*this);
    if (const long status = mfLoadHead()) {
        showHeadLoadError();
        return status;
    }
    if (const long status = mfLoadBody()) {
        showBodyLoadError();
        return status;
    }
    // Needs the loaded body, as the charts are drawn from the difference rows of the grids.
    for (int c = 1; c <= 3; ++c)
        mfSetChart(c);
    return 0;
}

long frmA020::mfLoadHead()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA020::gfGetSqlHead(mtypSheetKey)))
        return status;
    return Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei);
}

long frmA020::mfLoadBody()
{
    // The four links share the one recordset adoBody, each taking its own field range from spec.
    return loadStackedBody(sprBody, ctlSheetLink_, adoBody, m_bodySource,
                           modA020::gfGetSqlBody(mtypSheetKey), [](int i) {
                               return std::pair(spec(i).startCol, spec(i).endCol);
                           });
}

// Redraws chart i from the stored differences and, in the same pass, colours the measured heights
// by the same limits.
void frmA020::mfSetChart(int i)
{
    chart::Chart& ch = *chDiff[i];
    grid::Spread& spr = *sprBody[i];
    const long d = spec(i).diffRow;
    Mod_Chart::gsSetChartRowCount(ch, Stations);
    family::setLimitLines(ch, mudtKijunti[i]);
    for (long s = 1; s <= Stations; ++s) {
        vb::Variant value;
        // A station without a numeric difference is passed over, with neither a chart point nor a
        // new colour.
        if (!Mod_Spread::gfGetCellNumber(spr, s, d, value))
            continue;
        modA020Check::gfSetChartDiff(ch, mudtKijunti[i], value, s);
        spr.setCol(s);
        spr.setRow(2);
        // The difference is in metres and the limits in centimetres: with an upper limit of 3, a
        // difference of 0.035 is 3.5 cm and turns row 2 red.
        spr.setForeColor(modA020Check::gfCheckKikakuCm(vb::CDbl(value), mudtKijunti[i]) ? Black
                                                                                        : Red);
    }
}

// Works out the planned height of side i at station s from the centre line's planned height and
// the side's own width and slope. Returns true when the result could not be stored, the reverse of
// gfSaveSpreadData.
bool frmA020::mfCalcSekkei(int i, long s)
{
    vb::Variant base, width, slope;
    grid::Spread& spr = *sprBody[i];
    const bool all = Mod_Spread::gfGetCellNumber(*sprBody[2], s, 1, base) &&
                     Mod_Spread::gfGetCellNumber(spr, s, 3, width) &&
                     Mod_Spread::gfGetCellNumber(spr, s, 4, slope);
    // A zero base or width counts as not entered and blanks the planned height, while a zero slope
    // is valid and gives the base itself. Base 10, width 3 and slope -2 give 9.940.
    if (all && vb::CDbl(base) != 0 && vb::CDbl(width) != 0) {
        // Shown as the row's typed planned heights are.
        const double h =
            modA020Check::gfCalcSekkeiDaka(vb::CDbl(base), vb::CDbl(width), vb::CDbl(slope));
        spr.SetText(s, 1, Mod_Spread::gfDigitText(i, s, 1, h).value_or(numberText(h)));
    } else
        spr.SetText(s, 1, QString());
    // Stores the blank as well, so an outdated height does not stay in the data.
    return !Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], s, 1);
}

// Writes measured minus planned, so 10.012 against 10.000 gives 0.012, and blanks the difference
// when either is not a number. Like mfCalcSekkei it returns true on a failed save.
bool frmA020::mfSetDiff(int i, long s)
{
    grid::Spread& spr = *sprBody[i];
    const long d = spec(i).diffRow;
    // Compared as text because an Empty value would count as numeric zero, whereas an empty string
    // does not.
    const vb::Variant planned(spr.cellText(s, 1).trimmed().toStdString());
    const vb::Variant measured(spr.cellText(s, 2).trimmed().toStdString());
    if (vb::IsNumeric(planned) && vb::IsNumeric(measured))
        spr.SetText(s, d,
                    numberText(modA020Check::gfRoundDiff(vb::CDbl(measured), vb::CDbl(planned))));
    else
        spr.SetText(s, d, QString());
    return !Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], s, d);
}

bool frmA020::mfCalcOdan(int i, long s, long r)
{
    // Only a new width or slope changes the planned height. An edit in row 1 or 2 leaves it as
    // typed and renews just the difference, and a failed save skips the difference too.
    if ((r == 3 || r == 4) && mfCalcSekkei(i, s))
        return true;
    return mfSetDiff(i, s);
}

// The centre planned height is the base of both cross sections, so a change in row 1 renews the
// left and right sides before the centre difference. A measured height, row 2, touches the centre
// alone.
bool frmA020::mfCalcJudan(long s, long r)
{
    if (r == 1) {
        // A planned height or a difference the data file refused stops the
        // station's calculation: the centre difference is not worked out
        // from a side that could not be kept.
        for (int i : {1, 3})
            if (mfCalcSekkei(i, s) || mfSetDiff(i, s))
                return true;
    }
    return mfSetDiff(2, s);
}

long frmA020::mfUpdateCell(int i, long s, long r)
{
    // The wait pointer while the station is recalculated and written.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so the destructor pairs the call above with one
    // restore however the function is left.
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (i == 1 || i == 3)
        mfCalcOdan(i, s, r);
    else if (i == 2)
        mfCalcJudan(s, r);
    // The edited cell is stored last; the calculations above read it from the grid, not from the
    // data. The status tells of this save alone.
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], s, r) ? 0 : 1;
}

// Centre-line edits may have changed the differences of both sides, so they redraw three charts
// where a side's edit redraws one. Station edits change no difference.
void frmA020::refillCharts(int i)
{
    switch (i) {
    case 1:
        mfSetChart(1);
        break;
    case 3:
        mfSetChart(3);
        break;
    case 2:
        mfSetChart(1);
        mfSetChart(3);
        mfSetChart(2);
        break;
    default:
        break;
    }
}

void frmA020::sprBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        // Change events raised during the digit check are ignored through this lock. It ends with
        // the block, before the recalculation.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
    }
    mfUpdateCell(i, col, row);
    refillCharts(i);
}

frmA020::StackedGrids frmA020::stacked()
{
    // Hands over the shown rows, not the full count, so the shared key and edit handling is told
    // of four rows in grid 1 and not of its difference row.
    return {sprBody, ctlSheetLink_, [](int i) { return spec(i).shownRows; }, Stations};
}

void frmA020::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    // Cell updates and chart redraws go in as separate callbacks and take the same path as a typed
    // change.
    stackedKeyDown(
        stacked(), i, keyCode, shift, [&](long s, long r) { mfUpdateCell(i, s, r); },
        [&] { refillCharts(i); }, [&] { msDispGridKijunti(i); });
}

// Row 2 of the same grid, the added distance, keeps the sign and the decimal point.
void frmA020::sprBody_KeyPress(int i, int& keyAscii)
{
    // Row 1 holds the stations.
    if (i == 0 && sprBody[0]->ActiveRow() == 1)
        dropSignAndPoint(keyAscii);
}

void frmA020::sprBody_EditMode(int i, long col, long row, int mode, bool)
{
    stackedEditMode(stacked(), i, col, row, mode);
}

void frmA020::sprBody_GotFocus(int i)
{
    msShowActiveCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
    msDispGridKijunti(i);
    setIme(3);
}

void frmA020::msDispGridKijunti(int i)
{
    // Element 0 of mudtKijunti is never loaded, so the station grid clears the status bar instead
    // of showing limits.
    if (i == 0) {
        Mod_Common::gsClearStatusBar();
        return;
    }
    dispKijunti(mudtKijunti[i]);
}

void frmA020::msShowActiveCell(int i, long s, long r, bool focus)
{
    showStackedCell(*sprBody[i], i, int(std::size(sprBody)), s, r, Stations, focus);
}

void frmA020::Form_Unload()
{
    // The measurer is written here, when the form closes; grid cells are stored as they are
    // edited.
    MOD_ADO::gsUpdateAdodc(adoHead);
    Mod_Common::gsClearStatusBar();
}
