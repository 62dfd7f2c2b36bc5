/*
 * Runs the entry of pile positions and keeps each row's computed cells in step with them. A
 * changed cell goes from sprBody_Change to mfCalcDiff for the differences, on to msCalcHensin for
 * eccentricity, allowed value and direction, and ends in msJudgeRow for the colour. The code
 * addresses grid columns by number: 2 to 4 hold direction a, 5 to 7 direction b, 8 the allowed and
 * 9 the measured eccentricity, 10 the direction text. The pile diameter in numHead[0] feeds column
 * 8, so leaving that box rewrites the stored rows and loads the grid again.
 */
#include "sheets/river_bridge_pile/A230/frmA230.h"

#include "sheets/family/PrintCuts.h"
#include "sheets/river_bridge_pile/A230/rptA230.h"

#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A230/modA230Check.h"
#include "sheets/river_bridge_pile/PileFigures.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QLabel>

namespace {

using family::newLabel;

constexpr long Red = 255;
constexpr long Black = 0;
constexpr long ColDirection = 10;

const river_bridge_pile::PileForm::Layout kLayout = {
    "frmA230",          "基礎クイ打工　出来形管理表", modA230::HeadTable, modA230::BodyTable,
    modA230::MaxRows, 11};

} // namespace

frmA230::frmA230(QWidget* parent) : PileForm(kLayout, parent)
{
    auto* legend = new river_bridge_pile::FigureBox(figureArea(), river_bridge_pile::paintFlowLegend);
    legend->setObjectName(QStringLiteral("picture1"));
    legend->setGeometry(0, 0, figureArea()->width(), figureArea()->height());
    newLabel(fraBody, QStringLiteral("Label27"), QStringLiteral("打込み位置測定表"),
             QRect(0, 0, 200, 20));
    // Each caption heads its columns: the leaving question names the 設計
    // and 実測 of each direction by it.
    const struct
    {
        const char* text;
        int left, width;
        long first, last;
    } heads[] = {{"ａ:橋軸直角方向", 56, 150, 2, 4},
                 {"ｂ:橋軸方向", 206, 150, 5, 7},
                 {"偏心量", 356, 100, 8, 9}};
    for (const auto& head : heads) {
        // The pointer difference is the index in the array, so the captions are named lblHead_0 to
        // lblHead_2.
        QLabel* caption =
            newLabel(fraBody, QStringLiteral("lblHead_%1").arg(&head - heads),
                     QString::fromUtf8(head.text), QRect(head.left, 24, head.width, 20));
        caption->setAlignment(Qt::AlignCenter);
        keptvalues::tieCaption(*caption, *sprBody, head.first, head.last);
    }

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyPress, this, [this](int& a) {
        guard([&] {
            // Positions are whole millimetres.
            if (a == '.')
                a = 0;
        });
    });
    // A text the page prints cut is told as it is typed or pasted.
    const rptA230 layout;
    family::tellPrintCuts(*this, {&layout});
}

// The key must be set first, because the look-up and both queries are built from it. Either
// failure returns 1 before show(). The reference record only decides whether the sheet opens; rows
// are judged against column 8 instead.
long frmA230::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // The sheet opens only with its reference value; a missing row is no
    // message, a failing read shows the look-up's own.
    if (modA230Check::gfGetKijyunA230(mtypKijunti, mtypSheetKey))
        return 1;
    if (mfLoadData())
        return 1;
    Mod_Spread::gsResetSelBlock(*sprBody);
    show();
    return 0;
}

long frmA230::mfLoadData()
{
    return loadHeadAndBody([this] { return loadHead(modA230::gfGetSqlHead(mtypSheetKey)); },
                           [this] { return mfLoadBody(); });
}

long frmA230::mfLoadBody()
{
    EventLock lock(*this);
    grid::Spread& spr = *sprBody;
    // These follow the column order of gfGetSqlBody. A column moved there must be moved here too,
    // and in every place that uses a column number.
    const std::vector<const char*> heads = {"杭番号", "設計", "実測", "差", "設計",
                                            "実測",   "差",   "規格値", "実測", "方向"};
    const std::vector<double> widths = {4.4, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 5.5, 7.0};
    if (const long status = bindBody(modA230::gfGetSqlBody(mtypSheetKey), heads, widths))
        return status;
    for (long c = 1; c <= 9; ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        // Whole millimetres bounded by their range (a pile number 0 to
        // 9999), so a longer number typed is refused whole, never cut.
        spr.setCellType(grid::CellTypeInteger);
        spr.setTypeIntegerMin(c == 1 ? 0 : -999);
        spr.setTypeIntegerMax(c == 1 ? 9999 : 999);
    }
    // The differences, the eccentricity and its direction are the form's own.
    for (long c : {4L, 7L, 8L, 9L, 10L}) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setLock(true);
    }
    lockEntryRowAtLimit(false);
    sizeDirectionColumn();
    // The colour is not stored with the rows, so each loaded row is judged again.
    for (long r = 1; r <= spr.MaxRows(); ++r)
        msJudgeRow(r);
    return 0;
}

void frmA230::sizeDirectionColumn()
{
    Mod_Spread::gsSetColWidthByRows(*sprBody, ColDirection, 20, 9.0, 11.0);
    // A direction of both axes ("上流,右側へ") reads whole.
    family::widenToShow(*sprBody, ColDirection,
                        {QStringLiteral("上流,右側へ"), QStringLiteral("下流,左側へ")});
}

// A change in either cell of a pair recomputes that pair's difference. Any other column skips this
// step, but the eccentricity is still worked out and columns 4 to 10 are saved.
long frmA230::mfCalcDiff(long col, long row)
{
    grid::Spread& spr = *sprBody;
    // Gives measured minus design, the measured value standing one column right of the design:
    // design 100 and measured 85 give -15. If either is missing the target is emptied, so no old
    // difference stays behind.
    const auto difference = [&](long design, long target) {
        vb::Variant a, b;
        const bool both = Mod_Spread::gfGetCellNumber(spr, design, row, a) &&
                          Mod_Spread::gfGetCellNumber(spr, design + 1, row, b);
        spr.SetText(target, row,
                    both ? family::numberText(vb::CDbl(b) - vb::CDbl(a)) : QString());
        return both;
    };
    if (col == 2 || col == 3) {
        difference(2, 4);
    } else if (col == 5 || col == 6) {
        if (!difference(5, 7))
            for (long c = 8; c <= 10; ++c)
                spr.SetText(c, row, QString());
    }
    // Must follow the differences, since it reads columns 4 and 7 back from the grid, and must
    // precede the save, which stores the cells it writes.
    msCalcHensin(row);
    Mod_Spread::gsSaveBoundCells(spr, 4, row, 10, row);
    return 0;
}

// The eccentricity needs both differences, while the direction counts a missing one as 0 and so
// can name one axis alone. With a = -3, b = 4 and a diameter of 300, the row gets 5, an allowed 75
// and "上流,右側へ".
void frmA230::msCalcHensin(long row)
{
    grid::Spread& spr = *sprBody;
    vb::Variant a, b;
    const bool hasA = Mod_Spread::gfGetCellNumber(spr, 4, row, a);
    const bool hasB = Mod_Spread::gfGetCellNumber(spr, 7, row, b);
    const double aSa = hasA ? vb::CDbl(a) : 0, bSa = hasB ? vb::CDbl(b) : 0;
    if (hasA && hasB) {
        spr.SetText(9, row, QString::fromStdString(modA230Check::gfCalcHensinRyo(aSa, bSa)));
        const vb::Variant diameter = numHead[0]->Value();
        spr.SetText(8, row,
                    vb::IsNumeric(diameter)
                        ? QString::number(modA230Check::gfGetHensinKikaku(vb::CDbl(diameter)))
                        : QString());
    } else {
        spr.SetText(8, row, QString());
        spr.SetText(9, row, QString());
    }
    spr.SetText(ColDirection, row,
                QString::fromStdString(modA230Check::gfGetHensinHoukou(aSa, bSa)));
    msJudgeRow(row);
}

// Starts from black so that a corrected row loses its red. Both cells must be numbers before the
// check is asked, because gfCheckKikakuA230 also answers false for a text that is no number, which
// would turn unfinished rows red.
void frmA230::msJudgeRow(long row)
{
    grid::Spread& spr = *sprBody;
    spr.setCol(9);
    spr.setRow(row);
    spr.setForeColor(Black);
    vb::Variant allowed, measured;
    if (Mod_Spread::gfGetCellNumber(spr, 8, row, allowed) &&
        Mod_Spread::gfGetCellNumber(spr, 9, row, measured) &&
        !modA230Check::gfCheckKikakuA230(spr.cellText(8, row).toStdString(),
                                          spr.cellText(9, row).toStdString())) {
        spr.setCol(9);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

long frmA230::hScrollMode(long col) const
{
    return col >= 6 ? 1 : 0;
}

// One column of each pair is enough, as mfCalcDiff treats design and measured alike. After the
// second call the eccentricity rests on two fresh differences.
void frmA230::recalcRow(long row)
{
    mfCalcDiff(2, row);
    mfCalcDiff(5, row);
}

// Leaving the diameter rewrites the allowed eccentricity of every complete
// row of the page and shows the page again, judged anew.
void frmA230::numHead_LostFocus(int index)
{
    if (index == 0) {
        const vb::Variant diameter = numHead[0]->Value();
        const std::string allowed =
            vb::IsNumeric(diameter)
                ? std::to_string(modA230Check::gfGetHensinKikaku(vb::CDbl(diameter)))
                : std::string();
        // The value is written to the table and not to the cells, so one statement covers all
        // complete rows of the page; the reload below then brings it into the grid and judges the
        // rows.
        if (modA230::gfUpdateHensinKikaku(mtypSheetKey, allowed)) {
            forms::MsgBox("更新に失敗しました", forms::vbExclamation);
            return;
        }
        if (mfLoadBody())
            forms::gfMsgWarning("更新に失敗しました", "DBエラー");
    }
    PileForm::numHead_LostFocus(index);
}

// The row is computed before rowChanged sees it. The direction column is sized last, because its
// width depends on the row count, which may have grown by then.
void frmA230::sprBody_Change(long col, long row)
{
    mfCalcDiff(col, row);
    rowChanged(row);
    sizeDirectionColumn();
}
