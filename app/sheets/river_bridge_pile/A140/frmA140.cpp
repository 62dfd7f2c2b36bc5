/*
 * Describes the superstructure entry form in one FormSpec, with its grid, queries, tolerance check
 * and figure, and leaves the running of the form to the base class.
 */
#include "sheets/river_bridge_pile/A140/frmA140.h"

#include "sheets/river_bridge_pile/A140/rptA140.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/river_bridge_pile/A140/PointPlan.h"
#include "sheets/river_bridge_pile/A140/modA140.h"
#include "sheets/river_bridge_pile/A140/modA140Check.h"

namespace {

heightsheet::FormSpec spec()
{
    heightsheet::FormSpec s;
    s.formName = "frmA140";
    s.title = "橋梁（上部工）出 来 形 管 理 表";
    s.gridName = "sprBody";
    s.grids = {{modA140::BodyRows, modA140::gfGetSqlBody}};
    s.sqlHead = modA140::gfGetSqlHead;
    s.getKijun = modA140Check::gfGetKijyunA140;
    s.check = modA140Check::gfCheckKikakuA140;
    s.figure = modA140::paintPointPlan;
    s.figureSize = QSize(620, 340);
    // The box takes the same BmSlot rectangle as the report's field, so the height sits at the
    // same place of the plan on both.
    s.boxes = {{"numBM", "BM", modA140::BmSlot, 0, 2}};
    return s;
}

} // namespace

frmA140::frmA140(QWidget* parent) : HeightSheetForm(spec(), parent)
{
    // A text the page prints cut is told as it is typed or pasted.
    const rptA140 layout;
    family::tellPrintCuts(*this, {&layout});
}
