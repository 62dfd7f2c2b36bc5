#include "sheets/river_bridge_pile/A240/frmA240.h"

#include "sheets/family/PrintCuts.h"
#include "sheets/river_bridge_pile/A240/rptA240.h"

#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "sheets/river_bridge_pile/A240/modA240.h"
#include "sheets/river_bridge_pile/PileFigures.h"
#include "vb/Conversions.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>

namespace {

using family::newLabel;

constexpr long ColRemark = 20;

const river_bridge_pile::PileForm::Layout kLayout = {
    "frmA240",          "基礎クイ杭頭処理　出来形管理表", modA240::HeadTable, modA240::BodyTable,
    modA240::MaxRows, 21};

// The metre columns: typed as text, read by the cell's type.
bool isMetreColumn(long col)
{
    return col == 2 || col == 3 || col == 17 || col == 18;
}

// Decimals a difference column stores: the metre differences to the
// millimetre, the millimetre ones whole.
int decimalsOf(long diffCol)
{
    return diffCol == 4 || diffCol == 19 ? 3 : 0;
}

} // namespace

frmA240::frmA240(QWidget* parent) : PileForm(kLayout, parent)
{
    auto* heights = new river_bridge_pile::FigureBox(figureArea(), river_bridge_pile::paintPileHead);
    heights->setObjectName(QStringLiteral("Picture2"));
    heights->setGeometry(0, 0, figureArea()->width(), figureArea()->height());
    auto* legend = new river_bridge_pile::FigureBox(this, river_bridge_pile::paintPileHeadFlowLegend);
    legend->setObjectName(QStringLiteral("fraMame"));
    legend->setGeometry(230, 176, 160, 62);
    newLabel(fraBody, QStringLiteral("lblBody"), QStringLiteral("クイ頭処理測定表"),
             QRect(0, 0, 200, 20));
    newLabel(fraBody, QStringLiteral("lblUnit"), QStringLiteral("(単位：mm)"),
             QRect(Width - 140, 0, 110, 20));
    // Each quantity heads its 設計, 実測 and 差 columns in the grid's own
    // heading, so that it scrolls with them.
    const struct
    {
        const char* text;
        long col; // first of the three columns
    } heads[] = {{"杭長(ｍ）", 2}, {"Ｈ(mm）", 5},  {"Ｈ１(mm）", 8},
                 {"Ｈ２(mm）", 11}, {"Ｈ３(mm）", 14}, {"杭高(ｍ）", 17}};
    std::vector<grid::HeaderBand> bands = {{1, 1, 0, 1, QStringLiteral("杭\n番号")}};
    for (const auto& h : heads)
        bands.push_back({h.col, h.col + 2, 0, 0, QString::fromUtf8(h.text)});
    setHeadingBands(std::move(bands));

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    // A text the page prints cut is told as it is typed or pasted: the
    // pile number and the remark print in the row's first and last boxes.
    const rptA240 layout;
    family::tellPrintCuts(*this, {&layout});
    family::tellPrintCuts(*sprBody, {&layout}, [](long c, long) {
        return c == 1 || c == 20 ? QStringLiteral("f") + QString::fromStdString(modA240::valueColumns()[std::size_t(c - 1)])
                                 : QString();
    });
}

long frmA240::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    Mod_Spread::gsClearDigitSpecs();
    for (long c : {2L, 3L, 17L, 18L})
        Mod_Spread::gfRegistColDigit(0, c, 3, 3);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (mfLoadData())
        return 1;
    grid::Spread* const grids[] = {sprBody};
    checkDigitsAndShow(grids);
    return 0;
}

long frmA240::mfLoadData()
{
    return loadHeadAndBody([this] { return loadHead(modA240::gfGetSqlHead(mtypSheetKey)); },
                           [this] { return mfLoadBody(); });
}

long frmA240::mfLoadBody()
{
    EventLock lock(*this);
    grid::Spread& spr = *sprBody;
    const std::vector<const char*> heads = {
        "杭番号", "設計", "実測", "差", "設計", "実測", "差", "設計", "実測", "差",
        "設計",   "実測", "差",   "設計", "実測", "差", "設計", "実測", "差", "備考"};
    std::vector<double> widths(19, 5.5);
    if (const long status = bindBody(modA240::gfGetSqlBody(mtypSheetKey), heads, widths))
        return status;
    for (long c = 1; c <= ColRemark; ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        if (c == 1 || c == ColRemark || isMetreColumn(c)) {
            spr.setCellType(grid::CellTypeEdit);
            spr.setTypeMaxEditLen(c == ColRemark ? 30 : 8);
        } else if (c == 4 || c == 19) {
            spr.setCellType(grid::CellTypeFloat);
            spr.setTypeFloatDecimalPlaces(3);
            spr.setTypeFloatMin(-999.999);
            spr.setTypeFloatMax(999.999);
        } else {
            // The range, not a length, bounds a millimetre value: a longer
            // number typed is refused whole, never cut to its first digits.
            spr.setCellType(grid::CellTypeInteger);
            spr.setTypeIntegerMin(-99999);
            spr.setTypeIntegerMax(99999);
        }
    }
    // The differences and Ｈ１ are the form's own.
    for (long c : {4L, 7L, 8L, 9L, 10L, 13L, 16L, 19L}) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setLock(true);
    }
    lockEntryRowAtLimit(false);
    Mod_Spread::gsSetColWidthByRows(*sprBody, ColRemark, 20, 11.2, 13.6);
    // The metre columns take eight number characters (three integer digits
    // and three decimals), the differences a sign more, the pile number
    // eight characters; each reads whole.
    for (long c = 1; c < ColRemark; ++c)
        if (isMetreColumn(c) || c == 4 || c == 19)
            family::widenToShow(spr, c, {isMetreColumn(c) ? QString(8, QLatin1Char('8')) : QStringLiteral("-88.888")});
    family::widenToShow(spr, 1, {QString(8, QChar(u'国'))});
    // Ｈ１ from a pile length and Ｈ at the bounds of their digits (three
    // integer digits of metres, -99999 to 99999 mm), and the difference of
    // two such: seven digits and a sign.
    for (long c : {8L, 9L, 10L})
        family::widenToShow(spr, c, {QStringLiteral("-1299996")});
    // The quantities' captions stand over their three columns as wide as
    // the columns are now, inside the body's frame.
    int x = spr.x() + spr.view()->verticalHeader()->width() + spr.view()->frameWidth();
    int k = 0;
    for (long c = 1; c < ColRemark; ++c) {
        if (c >= 2 && (c - 2) % 3 == 0) {
            if (auto* l = fraBody->findChild<QLabel*>(QStringLiteral("lblHead_%1").arg(k++))) {
                int w = 0;
                for (long cc = c; cc < c + 3; ++cc)
                    w += spr.view()->columnWidth(int(cc - 1));
                l->setGeometry(x, l->y(), std::max(0, std::min(w, fraBody->width() - x)), l->height());
            }
        }
        x += spr.view()->columnWidth(int(c - 1));
    }
    return 0;
}

bool frmA240::readNumber(long col, long row, double& value)
{
    grid::Spread& spr = *sprBody;
    if (isMetreColumn(col)) {
        vb::Variant v;
        if (!Mod_Spread::gfGetCellNumber(spr, col, row, v))
            return false;
        value = vb::CDbl(v);
        return true;
    }
    return spr.GetFloat(col, row, value);
}

// Stored as the cell shows it: a computed value keeps no binary remainder
// (12.350 − 12.345 is 0.005, not 0.00499999999999989).
void frmA240::writeNumber(long col, long row, std::optional<double> value)
{
    sprBody->SetText(col, row,
                     value ? family::numberText(vb::Round(*value, decimalsOf(col))) : QString());
}

long frmA240::mfCalcDiff(long col, long row)
{
    if (col < 2 || col > 19) {
        Mod_Spread::gsSaveBoundCells(*sprBody, col, row);
        return 0;
    }
    const long design = 2 + (col - 2) / 3 * 3, diff = design + 2;
    double a = 0, b = 0;
    const bool both = readNumber(design, row, a) && readNumber(design + 1, row, b);
    writeNumber(diff, row, both ? std::optional<double>(b - a) : std::nullopt);
    Mod_Spread::gsSaveBoundCells(*sprBody, diff, row);
    if (col == 2 || col == 3 || col == 5 || col == 6)
        mfCalcH1Diff(row);
    return 0;
}

long frmA240::mfCalcH1Diff(long row)
{
    double l = 0, h = 0, lm = 0, hm = 0;
    const bool design = readNumber(2, row, l) && readNumber(5, row, h);
    const bool measured = readNumber(3, row, lm) && readNumber(6, row, hm);
    const double h1 = vb::Round(l * 1000 - h), h1m = vb::Round(lm * 1000 - hm);
    writeNumber(8, row, design ? std::optional<double>(h1) : std::nullopt);
    writeNumber(9, row, measured ? std::optional<double>(h1m) : std::nullopt);
    writeNumber(10, row, design && measured ? std::optional<double>(h1m - h1) : std::nullopt);
    Mod_Spread::gsSaveBoundCells(*sprBody, 8, row, 10, row);
    return 0;
}

void frmA240::msSetImeByCol(long col)
{
    setIme(col == ColRemark ? 1 : 3);
}

long frmA240::hScrollMode(long col) const
{
    return col <= sprBody->LeftCol() ? 2 : (col >= ColRemark ? 1 : 0);
}

// Every difference of the row again; Ｈ１ follows the pile length and Ｈ.
void frmA240::recalcRow(long row)
{
    for (long c : {2L, 5L, 11L, 14L, 17L})
        mfCalcDiff(c, row);
}

void frmA240::sprBody_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
    }
    mfCalcDiff(col, row);
    rowChanged(row);
    Mod_Spread::gsSetColWidthByRows(*sprBody, ColRemark, 20, 11.2, 13.6);
}
