/*
 * Fills one ReportSpec with the texts, margins, figure and queries of the abutment and pier page
 * and passes it to the base report. The two row classes add nothing but their row count and
 * height.
 */
#include "sheets/river_bridge_pile/A130/rptA130.h"

#include "sheets/river_bridge_pile/A130/AbutmentPierPlan.h"
#include "sheets/river_bridge_pile/A130/modA130.h"

namespace {

// Used by the spec and by both row classes, so the page and its tables work with the same height.
constexpr double RowHeight = 300;

heightsheet::ReportSpec spec()
{
    heightsheet::ReportSpec s;
    s.documentName = "橋梁(橋台工、橋脚工) 出来型管理表";
    s.title = QStringLiteral("橋梁（橋台工、橋脚工）出 来 形 管 理 表");
    s.unitName = "Label46";
    s.unitText = "単位： ｍ";
    s.measurerName = "Label47";
    s.left = 1350;
    s.right = 0;
    s.top = 780;
    s.bottom = 750;
    s.rowHeight = RowHeight;
    s.sqlHead = modA130::gfGetSqlHead;
    s.figure = modA130::paintAbutmentPier;
    s.figureAspect = 360.0 / 640.0;
    s.fields = {{"fBM1", "BM橋台", "###0.000", modA130::BmSlots[0]},
                {"fBM2", "BM橋脚", "###0.000", modA130::BmSlots[1]}};
    // The row count given here and the one in the table's own class come from the same constant,
    // so they cannot drift apart.
    s.tables = {{"Sub1", "橋      台      工", "Label30", "Label16",
                 [] { return std::make_shared<rptA130S1>(); }, modA130::Body1Rows,
                 modA130::gfGetSqlBody1},
                {"Sub2", "橋      脚      工", "Label45", "Label31",
                 [] { return std::make_shared<rptA130S2>(); }, modA130::Body2Rows,
                 modA130::gfGetSqlBody2}};
    return s;
}

} // namespace

rptA130S1::rptA130S1() : HeightRows(int(modA130::Body1Rows), RowHeight) {}

rptA130S2::rptA130S2() : HeightRows(int(modA130::Body2Rows), RowHeight) {}

rptA130::rptA130() : HeightSheetReport(spec()) {}
