/*
 * Fills one ReportSpec with the texts, margins, plan and queries of the superstructure page and
 * passes it to the base report; the row class fixes only its row count and height.
 */
#include "sheets/river_bridge_pile/A140/rptA140.h"

#include "sheets/river_bridge_pile/A140/PointPlan.h"
#include "sheets/river_bridge_pile/A140/modA140.h"

namespace {

constexpr double RowHeight = 300;

heightsheet::ReportSpec spec()
{
    heightsheet::ReportSpec s;
    s.documentName = "橋梁（上部工）出来形管理表";
    s.title = QStringLiteral("橋梁（上部工）出 来 形 管 理 表");
    s.unitName = "Label12";
    s.unitText = "単位： ｍ";
    s.measurerName = "Label13";
    s.left = 1290;
    s.right = 0;
    s.top = 600;
    s.bottom = 800;
    s.rowHeight = RowHeight;
    s.sqlHead = modA140::gfGetSqlHead;
    s.figure = modA140::paintPointPlan;
    // Height over width, in the same 620 by 340 proportion as the figure on the entry form.
    s.figureAspect = 340.0 / 620.0;
    s.fields = {{"fBM", "BM", "###0.000", modA140::BmSlot}};
    s.tables = {{"Sub1", nullptr, nullptr, "Label16",
                 [] { return std::make_shared<rptA140S>(); }, modA140::BodyRows,
                 modA140::gfGetSqlBody}};
    return s;
}

} // namespace

rptA140S::rptA140S() : HeightRows(int(modA140::BodyRows), RowHeight) {}

rptA140::rptA140() : HeightSheetReport(spec()) {}
