/*
 * Runs the entry form for an area sheet: a bound head record above a station grid and a triangle
 * grid. gfFormShow sets the key from which the queries are built, then loads the head and both
 * grids. An edit in a grid goes to sprBody_Change, which works out the row's area, then through
 * mfSumArea and msCalcDifference to the head, and last to mfAddRow, which grows the grid.
 * mblnEventLock, held through EventLock, keeps cells written by the code from being handled as
 * typing. The index g, 0 for stations and 1 for triangles, picks the grid, its row store and its
 * digit rules alike.
 */
#include "sheets/area/A210/frmA210.h"

#include "sheets/area/A210/rptA210.h"
#include "sheets/family/PrintCuts.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/A210/modA210.h"
#include "sheets/area/AreaCells.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QFrame>
#include <QLabel>

namespace {

using family::newLabel;

// The column numbers count the fields of the SELECT lists in modA210 from 1: カウンタ is the third
// field, 控除 the fourth. A field added to or moved in those lists shifts the columns here. These
// four hold for both grids; column 6 is 測点1 in the first and 位置 in the second.
constexpr long ColCounter = 3, ColDeduct = 4, ColExclude = 5, ColStation = 6;
// Grid 0: stations.
constexpr long ColDistance = 8, ColWidth = 9, ColMean = 10, ColArea0 = 11;
// Grid 1: triangles.
constexpr long ColA = 7, ColC = 9, ColArea1 = 10;
// As wide as the work area beside the job tree on a 1280-pixel screen.
constexpr int Width = 984;
// Red sits in the lowest byte, then green, then blue, so this is RGB 230, 242, 255.
constexpr long LightBlue = 230 | (242 << 8) | (255 << 16);

// The area is the last column of both grids but has a different number in each, so code shared by
// the grids asks here.
long areaCol(int g)
{
    return g == 0 ? ColArea0 : ColArea1;
}

const char* tableOf(int g)
{
    return g == 0 ? modA210::Body1Table : modA210::Body2Table;
}

} // namespace

frmA210::frmA210(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA210"));
    buildControls();
    wireEvents();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA210 layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtBiko"), QStringLiteral("f備考")}});
        // A row prints in one of the page's three blocks, alike: the
        // station and its added distance in boxes of their own.
        family::tellPrintCuts(*sprBody[0], {&layout}, [](long c, long) {
            return c == ColStation       ? QStringLiteral("f測点1_1")
                   : c == ColStation + 1 ? QStringLiteral("f測点2_1")
                                         : QString();
        });
    }
}

frmA210::~frmA210()
{
    // The row stores were built on the grids, so they go before the controls are deleted.
    for (auto& r : m_rows)
        r.reset();
    deleteControlsBeforeData();
}

// Places the controls at fixed pixel positions and leaves them unbound; mfLoadHead and mfLoadBody
// attach the data later. The object names matter, since tellPrintCuts in the constructor refers to
// txtBiko by name.
void frmA210::buildControls()
{
    dbcTitle = new input::DataCombo(this);
    dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
    dbcTitle->setGeometry(230, 12, 140, 26);
    auto* title = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("面積　出来形管理表"),
                           QRect(372, 10, 400, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("(単位：ｍ．㎡)"),
             QRect(Width - 120, 48, 110, 20));
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(10, 44);

    auto* fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(10, 76, Width - 20, 124);
    newLabel(fraHead, QStringLiteral("lblKousyu"), QStringLiteral("工　種"), QRect(0, 4, 50, 20));
    dbcKousyu = new input::DataCombo(fraHead);
    dbcKousyu->setObjectName(QStringLiteral("dbcKousyu"));
    dbcKousyu->setGeometry(52, 2, 200, 24);
    newLabel(fraHead, QStringLiteral("lblSyubetu"), QStringLiteral("種　別"), QRect(0, 34, 50, 20));
    dbcSyubetu = new input::DataCombo(fraHead);
    dbcSyubetu->setObjectName(QStringLiteral("dbcSyubetu"));
    dbcSyubetu->setGeometry(52, 32, 200, 24);
    // Column by column: area (design, measured, difference), length
    // (design, measured, correction, difference), the two partial areas.
    const struct
    {
        int index;
        const char* caption;
        const char* unit;
        int left, top;
    } boxes[] = {{0, "設計面積", "(㎡)", 270, 2},  {1, "実測面積", "(㎡)", 270, 32},
                 {2, "差", "(㎡)", 270, 62},       {3, "設計距離", "(ｍ)", 470, 2},
                 {4, "実測距離", "(ｍ)", 470, 32}, {5, "補正距離", "(ｍ)", 470, 62},
                 {6, "差", "(ｍ)", 470, 92},       {7, "平均法", "(㎡)", 670, 2},
                 {8, "ヘロン", "(㎡)", 670, 32}};
    for (const auto& b : boxes) {
        newLabel(fraHead, QStringLiteral("lblHead_%1").arg(b.index), QString::fromUtf8(b.caption),
                 QRect(b.left, b.top + 2, 60, 20));
        auto* box = new input::NumberBox(fraHead);
        box->setObjectName(QStringLiteral("numHead_%1").arg(b.index));
        box->setGeometry(b.left + 62, b.top, 100, 24);
        // Boxes 0, 3 and 5 (design area, design length, correction) are the user's. The rest are
        // results of mfSumArea and msCalcDifference, so they are read-only, take no focus and have
        // a far wider range, as a sum over thousands of rows can outgrow 9999.99.
        const bool typed = b.index == 0 || b.index == 3 || b.index == 5;
        box->setDisplayFormat(typed ? "###0.00;;" : "##########0.00;;");
        box->setInputFormat(typed ? "####.##;;" : "##########0.00;;");
        if (typed) {
            box->setRange(-9999.99, 9999.99);
        } else {
            box->setRange(-99999999999.99, 99999999999.99);
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        }
        newLabel(fraHead, QStringLiteral("lblHeadUnit_%1").arg(b.index), QString::fromUtf8(b.unit),
                 QRect(b.left + 164, b.top + 2, 30, 20));
        numHead[b.index] = box;
    }
    newLabel(fraHead, QStringLiteral("lblBiko"), QStringLiteral("備 考"), QRect(0, 64, 50, 20));
    txtBiko = new input::TextBox(fraHead);
    txtBiko->setObjectName(QStringLiteral("txtBiko"));
    txtBiko->setGeometry(52, 62, 200, 24);

    const char* const titles[2] = {"平均加重法", "ヘロンの公式"};
    for (int g = 0; g < 2; ++g) {
        fraSpread[g] = new QFrame(this);
        fraSpread[g]->setObjectName(QStringLiteral("fraSpread_%1").arg(g));
        // The two grids share the form's width, the second ending at its edge.
        const int left = g == 0 ? 10 : 564, width = g == 0 ? 548 : Width - 10 - left;
        // The first frame ends at 10 + 548 = 558, six pixels before the second, which gets 984 −
        // 10 − 564 = 410 pixels.
        fraSpread[g]->setGeometry(left, 206, width, 468);
        newLabel(fraSpread[g], QStringLiteral("lblSpread_%1").arg(g), QString::fromUtf8(titles[g]),
                 QRect(0, 0, 200, 18));
        sprBody[g] = new grid::Spread(fraSpread[g]);
        sprBody[g]->setObjectName(QStringLiteral("sprBody_%1").arg(g));
        sprBody[g]->setGeometry(0, 20, width, 448);
    }
    buildFooter(680, Width, lblFoodNm, lblFoodVer);
    resize(Width, 710);
}

// Connects the controls to their handlers through guard. The combos hand over the control that
// follows them: measurer, title, work kind, category, then the design area box.
void frmA210::wireEvents()
{
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(dbcTitle); });
    wireMeasurerCombo(
        *dbcTitle, adoHead, adoTitle, [this] { return static_cast<QWidget*>(dbcKousyu); },
        "MTタイトル");
    connect(dbcTitle, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    wireMeasurerCombo(
        *dbcKousyu, adoHead, adoKousyu, [this] { return static_cast<QWidget*>(dbcSyubetu); },
        "MT工種");
    wireMeasurerCombo(
        *dbcSyubetu, adoHead, adoSyubetu, [this] { return static_cast<QWidget*>(numHead[0]); },
        "MT種別");
    for (int i = 0; i < 9; ++i) {
        input::NumberBox* box = numHead[i];
        connect(box, &input::NumberBox::evGotFocus, this,
                [this, box] { guard([&] { showControl(*box, 0, 2); }); });
        // A change in a typed box alters the differences but not the sums, so the grids are not
        // read again. The result boxes are left out, since msCalcDifference writes two of them
        // itself.
        if (i == 0 || i == 3 || i == 5)
            connect(box, &input::NumberBox::evChange, this, [this] {
                guard([&] {
                    if (!mblnEventLock)
                        msCalcDifference();
                });
            });
        // Leaving a box writes the whole head record, so the differences worked out while typing
        // are stored with the typed value.
        connect(box, &input::NumberBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }
    connect(txtBiko, &input::TextBox::evGotFocus, this, [this] { guard([&] { setIme(1); }); });
    connect(txtBiko, &input::TextBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    for (int g = 0; g < 2; ++g)
        wireGrid(g);
}

void frmA210::wireGrid(int g)
{
    grid::Spread* spr = sprBody[g];
    connect(spr, &grid::Spread::evButtonClicked, this,
            [this, g](long c, long r, int) { guard([&] { sprBody_ButtonClicked(g, c, r); }); });
    connect(spr, &grid::Spread::evChange, this,
            [this, g](long c, long r) { guard([&] { sprBody_Change(g, c, r); }); });
    connect(spr, &grid::Spread::evKeyDown, this,
            [this, g](int& k, int s) { guard([&] { sprBody_KeyDown(g, k, s); }); });
    // Column 6 is filtered in both grids, the station of the one and the position of the other.
    connect(spr, &grid::Spread::evKeyPress, this, [this, spr](int& a) {
        guard([&] {
            if (spr->ActiveCol() == ColStation)
                dropSignAndPoint(a);
        });
    });
    connect(spr, &grid::Spread::evEditMode, this, [this, g, spr](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*spr, c, r, m);
            // gsSetNoCell works on the station cell under the lock, so a change event raised by it
            // ends at the top of sprBody_Change and starts no calculation.
            if (g == 0 && c == ColStation) {
                EventLock lock(*this);
                Mod_Spread::gsSetNoCell(*spr, c, r, m);
            }
        });
    });
    connect(spr, &grid::Spread::evGotFocus, this, [this, g, spr] {
        guard([&] {
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCell(g, spr->ActiveCol(), spr->ActiveRow(), false);
            setIme(3);
        });
    });
    connect(spr, &grid::Spread::evLeaveCell, this,
            [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
    // The sums are taken again on leaving the grid, whether or not a cell was changed.
    connect(spr, &grid::Spread::evLostFocus, this, [this] { guard([&] { mfSumArea(); }); });
    connect(spr, &grid::Spread::evRightClick, this, [this, spr](int, long, long, long, long) {
        guard([&] { area::showGridPopup(*this, *spr); });
    });
}

// Returns 0 once the form is shown and 1 when the load fails, whatever the status was. The digit
// rules are registered by grid index and column before the data comes in, and checkDigitsAndShow
// runs after it.
long frmA210::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The rules live in Mod_Spread and not in the form, so what was registered before is dropped
    // first.
    Mod_Spread::gsClearDigitSpecs();
    Mod_Spread::gfRegistColDigit(0, ColDistance, 3, 3);
    Mod_Spread::gfRegistColDigit(0, ColWidth, 4, 3);
    Mod_Spread::gfRegistColDigit(0, ColArea0, 6, 2);
    // The mean width the form works out shows in the widths' form (three
    // decimals) both as it is worked out and as it is read back.
    Mod_Spread::gfRegistColDigit(0, ColMean, 4, 3);
    for (long c = ColA; c <= ColC; ++c)
        Mod_Spread::gfRegistColDigit(1, c, 3, 3);
    Mod_Spread::gfRegistColDigit(1, ColArea1, 6, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (mfLoadData())
        return 1;
    checkDigitsAndShow(std::span<grid::Spread* const>(sprBody, 2));
    return 0;
}

// Runs at opening and again after rows are deleted, so everything below it has to bear being
// repeated on a form already filled.
long frmA210::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA210::mfLoadHead()
{
    // The record is opened first because the lists and boxes below bind to it. Its query asks for
    // the sheet number alone, so the pages of a sheet share one head.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA210::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long s = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return s;
    if (const long s = Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle))
        return s;
    if (const long s = Mod_Common::gfBindKousyuList(*dbcKousyu, adoHead, adoKousyu))
        return s;
    if (const long s = Mod_Common::gfBindSyubetuList(*dbcSyubetu, adoHead, adoSyubetu))
        return s;
    // The order is that of the box indexes. mfSumArea and msCalcDifference count on it too: index
    // 1 is the measured area, 4 the measured length, 7 and 8 the two partial areas.
    const char* const fields[9] = {"設計面積", "実測面積", "面積差",     "設計距離",  "実測距離",
                                   "補正距離", "距離差",   "平均法面積", "ヘロン面積"};
    for (int i = 0; i < 9; ++i) {
        numHead[i]->setDataSource(&adoHead);
        numHead[i]->setDataField(fields[i]);
    }
    txtBiko->setDataSource(&adoHead);
    txtBiko->setDataField("備考");
    return 0;
}

long frmA210::mfLoadBody()
{
    // Headings and widths start at ColDeduct and run to the area column: eight for the stations
    // (columns 4 to 11) and seven for the triangles (4 to 10). The empty heading belongs to 測点2,
    // which shares the station's heading.
    const std::vector<const char*> heads[2] = {
        {"控除", "除外", "測　　点", "", "距離", "幅員", "平均幅員", "面積"},
        {"控除", "除外", "位置", "（ａ）", "（ｂ）", "（ｃ）", "面積"}};
    const std::vector<double> widths[2] = {{3.25, 3.25, 7.0, 6.75, 6.75, 6.75, 6.75, 9.0},
                                           {3.25, 3.25, 6.0, 6.75, 6.75, 6.75, 9.0}};
    for (int g = 0; g < 2; ++g) {
        grid::Spread& spr = *sprBody[g];
        const std::string sql =
            g == 0 ? modA210::gfGetSqlBody1(mtypSheetKey) : modA210::gfGetSqlBody2(mtypSheetKey);
        if (const long status =
                bindPageGrid(spr, adoBody[g], m_bodySource[g], sql, ColDeduct, heads[g], widths[g]))
            return status;
        // The triangle's three sides under one heading.
        if (g == 1)
            grid::setHeaderBands(spr, 2, {{ColA, ColC, 0, 0, QStringLiteral("辺")}});
        // gfCreateSheet and gfAddPage put a row with counter 1 into both body tables, so a highest
        // counter of 0 or less means the page has no rows to work on. The load then fails with -1.
        if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, tableOf(g)) <= 0)
            return -1;
        // Row -1 stands for the whole column, so the settings below reach the rows without a loop.
        spr.setRow(-1);
        for (long c : {ColDeduct, ColExclude}) {
            spr.setCol(c);
            spr.setCellType(grid::CellTypeCheckBox);
            spr.setBackColor(LightBlue);
        }
        if (g == 0) {
            // The mean width is the form's own.
            spr.setCol(ColMean);
            spr.setLock(true);
        }
        spr.SetActiveCell(ColDeduct, 1);
        // The store is made once and kept over later loads. A reload after a deletion runs from
        // inside deleteSelectedRows of this very object, and replacing it here would destroy it in
        // the middle of its own call.
        if (!m_rows[g])
            m_rows[g] = std::make_unique<family::GrowingRows>(
                spr, tableOf(g), family::GrowingRows::boundStore(spr, mtypSheetKey), MaxRows);
        // The counters are read at each load, since the bound rows may differ from those of the
        // load before.
        m_rows[g]->readCounters(ColCounter);
        Mod_Spread::gsSetColWidthByRows(spr, areaCol(g), 20, 7.0, 9.0);
        // The first station has no distance: its strip starts there.
        if (g == 0)
            area::lockCell(spr, ColDistance, 1, true);
        for (long r = 1; r <= spr.MaxRows(); ++r)
            msLockRowCells(g, r);
        // This comes after msLockRowCells, which would open the area cell of a deducting last row
        // again.
        msLockSpareRowAtLimit(g);
    }
    return 0;
}

long frmA210::mfCalcAvg(long col, long row)
{
    if (col != ColDistance && col != ColWidth)
        return 0;
    grid::Spread& spr = *sprBody[0];
    double w = 0, wp = 0, wn = 0;
    const bool hasW = area::cellNumber(spr, ColWidth, row, w);
    // The first station has no station before it, so its row gets neither mean nor computed area.
    const bool hasWp = row > 1 && area::cellNumber(spr, ColWidth, row - 1, wp);
    const bool hasNext = row + 1 <= spr.MaxRows();
    const bool hasWn = hasNext && area::cellNumber(spr, ColWidth, row + 1, wn);
    // Each strip's area: its distance times its mean width, rounded to two
    // decimals, whichever of its two stations was edited. A strip without a
    // distance has an area only when one was typed into it (a deducting
    // row): that area stands for itself and no width changes it; only the
    // user's own removal of the distance it came from takes the area away.
    const auto strip = [&](long r, bool both, double mean) {
        double dist = 0;
        const bool hasDist = area::cellNumber(spr, ColDistance, r, dist);
        const bool typedArea = !hasDist && !(r == row && col == ColDistance);
        // The mean is written even when the area is left alone, and emptied when one of the two
        // widths is missing. The area below is taken from the unrounded mean, not from this text.
        spr.SetText(ColMean, r,
                    both ? QString::fromStdString(vb::Format(vb::Variant(mean), "0.000"))
                         : QString());
        if (!typedArea)
            spr.SetText(ColArea0, r,
                        both && hasDist
                            ? area::twoDecimals(area::formatted(dist * mean, "#####0.00"))
                            : QString());
    };
    strip(row, hasW && hasWp, (w + wp) / 2);
    // The next row is passed as r, so the test for a removed distance cannot apply to it: if it
    // has no distance, its area counts as typed and stays.
    if (hasNext)
        strip(row + 1, hasW && hasWn, (w + wn) / 2);
    // Mean and area are neighbouring columns, so one block covers both cells of both rows.
    Mod_Spread::gsSaveBoundCells(spr, ColMean, row, ColArea0, hasNext ? row + 1 : row);
    return 0;
}

// Works out a triangle's area from its sides: 3, 4 and 5 give 6.00. A missing side counts as 0. An
// edit outside the side columns returns at once, which lets sprBody_Change pass a typed area
// through here without losing it.
long frmA210::mfCalcHeron(long col, long row)
{
    if (col < ColA || col > ColC)
        return 0;
    grid::Spread& spr = *sprBody[1];
    double s[3] = {};
    for (int k = 0; k < 3; ++k)
        area::cellNumber(spr, ColA + k, row, s[k]);
    const double v = area::formatted(modA200::gfCalcHeronArea(s[0], s[1], s[2]), "#####0.00");
    // A result below zero is no area, and the cell is emptied.
    spr.SetText(ColArea1, row, v >= 0 ? area::twoDecimals(v) : QString());
    Mod_Spread::gsSaveBoundCells(spr, ColArea1, row);
    return 0;
}

// Adds up both grids and carries the totals to the head: 7 and 8 take the partial areas, 4 the
// length of the stations, 1 the two areas together. A deducting row is subtracted, area and
// distance alike, and an excluded row is left out. Station areas 90.00 and 110.00 with a deducting
// 12.00 give 188.00. Triangles add nothing to the length.
long frmA210::mfSumArea()
{
    grid::Spread& g0 = *sprBody[0];
    double sumA = 0, sumD = 0;
    for (long r = 1; r <= g0.MaxRows(); ++r) {
        double a = 0, d = 0;
        area::cellNumber(g0, ColArea0, r, a);
        area::cellNumber(g0, ColDistance, r, d);
        // The values are rounded before they are added, so the total matches the figures seen in
        // the rows.
        a = area::formatted(a, "#0.000");
        d = area::formatted(d, "#0.000");
        if (area::ticked(g0, ColDeduct, r)) {
            sumA -= a;
            sumD -= d;
        } else if (!area::ticked(g0, ColExclude, r)) {
            sumA += a;
            sumD += d;
        }
    }
    // From here on the head boxes are written by the form itself, the differences in
    // msCalcDifference included.
    EventLock lock(*this);
    numHead[7]->setValue(vb::Variant(sumA));
    numHead[4]->setValue(vb::Variant(sumD));
    grid::Spread& g1 = *sprBody[1];
    double sumH = 0;
    for (long r = 1; r <= g1.MaxRows(); ++r) {
        double a = 0;
        area::cellNumber(g1, ColArea1, r, a);
        a = area::formatted(a, "#0.00");
        if (area::ticked(g1, ColDeduct, r))
            sumH -= a;
        else if (!area::ticked(g1, ColExclude, r))
            sumH += a;
    }
    numHead[8]->setValue(vb::Variant(sumH));
    numHead[1]->setValue(
        vb::Variant(vb::CDbl(numHead[7]->Value()) + vb::CDbl(numHead[8]->Value())));
    // The differences need the new values of boxes 1 and 4, so they come last.
    msCalcDifference();
    return 0;
}

// Difference is measured less design: 188.00 against 200.00 gives −12.00. If either value is
// missing the difference is empty rather than zero. A missing correction is simply not added.
void frmA210::msCalcDifference()
{
    const auto has = [this](int i) { return !numHead[i]->Value().isNull(); };
    const auto value = [this](int i) { return vb::CDbl(numHead[i]->Value()); };
    bool ok = true;
    // setValue returning false is taken as an overflow of the box's range, and the length
    // difference is then not tried.
    if (has(1) && has(0))
        ok = numHead[2]->setValue(vb::Variant(value(1) - value(0)));
    else
        numHead[2]->setValue(vb::Variant::null());
    if (ok && has(4) && has(3)) {
        double x = value(4) - value(3);
        if (has(5))
            x += value(5);
        // The lengths have at most three decimals: the binary remainder of
        // the sums is cut (98.5 − 100 + 1.2 is −0.3).
        ok = numHead[6]->setValue(
            vb::Variant(vb::CDbl(vb::Variant(family::numberText(x).toStdString()))));
    } else if (ok) {
        numHead[6]->setValue(vb::Variant::null());
    }
    // After an overflow both differences are emptied, also the one that fitted, so no half result
    // stays beside the message.
    if (!ok) {
        forms::MsgBox("オーバーフローしました\r\n処理を中止します", forms::vbExclamation);
        numHead[2]->setValue(vb::Variant::null());
        numHead[6]->setValue(vb::Variant::null());
    }
}

// Adds a new spare row once the present one has been used; a change in an earlier row ends here.
// The limit is tested before the append and again after it, because the append itself can bring
// the grid to MaxRows.
void frmA210::mfAddRow(int g, long row)
{
    if (!m_rows[g]->isSpareRow(row))
        return;
    if (sprBody[g]->MaxRows() >= MaxRows) {
        msLockSpareRowAtLimit(g);
        return;
    }
    if (m_rows[g]->rowChanged(row) == family::GrowingRows::Append::Added) {
        // The appended row is now the last one, and it has not been through the locking that
        // mfLoadBody gives the loaded rows.
        msLockRowCells(g, sprBody[g]->MaxRows());
        Mod_Spread::gsSetColWidthByRows(*sprBody[g], areaCol(g), 20, 7.0, 9.0);
    }
    msLockSpareRowAtLimit(g);
}

// The area is computed from the distance and widths (or the sides), so it
// takes typing only in a row that deducts: a row loaded and a row appended
// while the form is open alike.
void frmA210::msLockRowCells(int g, long row)
{
    grid::Spread& spr = *sprBody[g];
    area::lockCell(spr, areaCol(g), row, !area::ticked(spr, ColDeduct, row));
}

// At the row limit the spare row takes no typing, so nothing is typed that
// would be left out of the sums' list; the message comes once for both grids.
void frmA210::msLockSpareRowAtLimit(int g)
{
    grid::Spread& spr = *sprBody[g];
    if (spr.MaxRows() < MaxRows)
        return;
    area::lockRow(spr, spr.MaxRows());
    if (!mblnMaxRowShown) {
        // The flag is set before the box opens, so a second call while the message stands shows no
        // other. It is not cleared again, so a reload stays silent too.
        mblnMaxRowShown = true;
        forms::MsgBox("最大行数になりました。行の追加は出来ません", forms::vbExclamation);
    }
}

// Keeps 控除 and 除外 from being ticked together: a click on one clears the other. Only a row with 控除
// ticked has its area cell open, so unticking locks it again. No area is recalculated, but the
// sums are, since the row now counts differently.
void frmA210::sprBody_ButtonClicked(int g, long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody[g];
    {
        // Clearing the other tick must not come back here as a click of its own, which would undo
        // the one just made. The scope closes before mfSumArea, which takes its own lock.
        EventLock lock(*this);
        if (col == ColDeduct) {
            area::lockCell(spr, areaCol(g), row, !area::ticked(spr, ColDeduct, row));
            spr.SetText(ColExclude, row, QStringLiteral("0"));
        } else if (col == ColExclude) {
            area::lockCell(spr, areaCol(g), row, true);
            spr.SetText(ColDeduct, row, QStringLiteral("0"));
        }
        Mod_Spread::gsSaveBoundCells(spr, ColDeduct, row, ColExclude, row);
    }
    mfSumArea();
}

// Brings the row up to date after typing, then the sums, then the spare row.
void frmA210::sprBody_Change(int g, long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *sprBody[g];
    {
        EventLock lock(*this);
        // The digits are checked first, so the calculation works with the value that passed the
        // check.
        Mod_Spread::gsCheckActiveDigit(spr, g);
        if (g == 0) {
            // A typed area takes the place of the distance. With the distance gone, mfCalcAvg
            // treats the area as typed, and a later change of a width leaves it standing.
            if (col == ColArea0) {
                spr.SetText(ColDistance, row, QString());
                Mod_Spread::gsSaveBoundCells(spr, ColDistance, row);
            }
            mfCalcAvg(col, row);
        } else {
            // The sides go for the same reason: an area typed by hand does not come from them.
            if (col == ColArea1) {
                for (long c = ColA; c <= ColC; ++c)
                    spr.SetText(c, row, QString());
                Mod_Spread::gsSaveBoundCells(spr, ColA, row, ColC, row);
            }
            mfCalcHeron(col, row);
        }
    }
    mfSumArea();
    mfAddRow(g, row);
}

// Hands gridKeyDown two actions: deleting, and returning to the active cell. Deleting tries whole
// selected rows first and otherwise clears the cells of the selected block.
void frmA210::sprBody_KeyDown(int g, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[g];
    gridKeyDown(
        spr, keyCode, shift,
        [&] {
            if (m_rows[g]->deleteSelectedRows(mtypSheetKey, [&] {
                    // A deletion reloads the page and with it both grids, so both have their
                    // digits checked again before the sums are taken.
                    if (mfLoadData() == 0) {
                        for (int k = 0; k < 2; ++k) {
                            EventLock lock(*this);
                            Mod_Spread::gsCheckAllDigits(*sprBody[k], k);
                        }
                        mfSumArea();
                    }
                }))
                return;
            const Block b = selectedBlock(spr);
            {
                EventLock lock(*this);
                // The rows whose distance the block takes away lose the
                // area worked out from it; a typed area stays.
                std::vector<long> hadDistance;
                // The block's first row can lie below 1 and its last beyond the grid, so both ends
                // are limited.
                for (long r = std::max(1L, b.row); g == 0 && r <= b.row2 && r <= spr.MaxRows(); ++r) {
                    double d = 0;
                    if (area::cellNumber(spr, ColDistance, r, d))
                        hadDistance.push_back(r);
                }
                Mod_Spread::gsClearSelCells(spr);
                for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r) {
                    // Clearing an open area cell is treated like typing into it: the distance, or
                    // the sides, go as well.
                    const bool typedArea =
                        spr.ActiveCol() == areaCol(g) && !area::cellLocked(spr, areaCol(g), r);
                    if (g == 0) {
                        if (typedArea)
                            spr.SetText(ColDistance, r, QString());
                        double d = 0;
                        const bool distanceTaken =
                            std::find(hadDistance.begin(), hadDistance.end(), r) != hadDistance.end()
                            && !area::cellNumber(spr, ColDistance, r, d);
                        // The column passed decides what happens to an area without a distance. A
                        // row whose distance of 20 was just cleared passes ColDistance and loses
                        // its 90.00. A row that had only a typed 12.00 passes ColWidth and keeps
                        // whatever the clearing left there.
                        mfCalcAvg(distanceTaken ? ColDistance : ColWidth, r);
                    } else {
                        if (typedArea)
                            for (long c = ColA; c <= ColC; ++c)
                                spr.SetText(c, r, QString());
                        mfCalcHeron(ColA, r);
                    }
                }
                // The clearing and the recalculation reach across the row, so the block is saved
                // from the ticks to the area, not just the selected columns.
                Mod_Spread::gsSaveBoundCells(spr, ColDeduct, b.row, areaCol(g), b.row2);
            }
            mfSumArea();
        },
        [&] {
            setIme(3);
            msScrollToCell(g, spr.ActiveCol(), spr.ActiveRow(), true);
        });
}

void frmA210::msScrollToCell(int g, long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody[g];
    // With row 1 at the top, row 20 is the first to pass 1 as the row argument; for the columns
    // the area column does so.
    showGridCell(spr, col, row, focus, row >= spr.TopRow() + 19 ? 1 : 0,
                 col >= areaCol(g) ? 1 : 0);
}

void frmA210::Form_Unload()
{
    // mfSumArea fills head boxes without saving the record, so totals changed since a box was last
    // left are stored here.
    MOD_ADO::gsUpdateAdodc(adoHead);
}
