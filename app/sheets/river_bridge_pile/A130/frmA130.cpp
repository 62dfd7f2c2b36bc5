#include "sheets/river_bridge_pile/A130/frmA130.h"

#include "sheets/river_bridge_pile/A130/rptA130.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/river_bridge_pile/A130/AbutmentPierPlan.h"
#include "sheets/river_bridge_pile/A130/modA130.h"
#include "sheets/river_bridge_pile/A130/modA130Check.h"

#include "grid/Spread.h"

namespace {

heightsheet::FormSpec spec()
{
    heightsheet::FormSpec s;
    s.formName = "frmA130";
    s.title = "橋梁（橋台工、橋脚工）出 来 形 管 理 表";
    s.gridName = "sprBody";
    s.grids = {{modA130::Body1Rows, modA130::gfGetSqlBody1},
               {modA130::Body2Rows, modA130::gfGetSqlBody2}};
    s.sqlHead = modA130::gfGetSqlHead;
    s.getKijun = modA130Check::gfGetKijyunA130;
    s.check = modA130Check::gfCheckKikakuA130;
    s.figure = modA130::paintAbutmentPier;
    s.figureSize = QSize(640, 360);
    s.boxes = {{"numBM_0", "BM橋台", modA130::BmSlots[0], 0, 2},
               {"numBM_1", "BM橋脚", modA130::BmSlots[1], 0, 2}};
    return s;
}

} // namespace

frmA130::frmA130(QWidget* parent) : HeightSheetForm(spec(), parent)
{
    // A text the page prints cut is told as it is typed or pasted.
    const rptA130 layout;
    family::tellPrintCuts(*this, {&layout});
    // The grids' headings are alike: the figure's captions beside them tell
    // the abutment's from the pier's, and name their values in the leaving
    // question.
    const char* const figures[2] = {"橋台", "橋脚"};
    for (int i = 0; i < 2; ++i)
        if (auto* grid = findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i)))
            grid->setAccessibleName(QString::fromUtf8(figures[i]));
    // Each bench mark's box stands at the figure's 「B.M.」 under its
    // figure's caption, and is named so, not by its field.
    for (int i = 0; i < 2; ++i)
        if (auto* box = findChild<QWidget*>(QStringLiteral("numBM_%1").arg(i)))
            box->setAccessibleName(QString::fromUtf8(figures[i]) + QStringLiteral(" B.M."));
}
