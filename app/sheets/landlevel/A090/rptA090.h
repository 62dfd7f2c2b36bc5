#pragma once

// The printed land-levelling sheet (A090) on one landscape page: the
// base-levelling plot on the left and the finish-levelling plot on the
// right with their foresights, level column and four difference charts
// each, and below the right half the topsoil and levee blocks with the
// levee section. Stored values only; the charts and H-5 are worked out.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <array>
#include <memory>

namespace chart {
class Chart;
}

class rptA090 : public family::SheetReportFrame
{
public:
    rptA090();
    ~rptA090() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    // chFS1 .. chFS8.
    chart::Chart& chart(int n) { return *m_charts[n - 1]; }

private:
    void buildLayout();
    void buildHalf(report::Section& d, int h, double left);
    void fillPlot(Mod_DBIO::AdoRecordset& rs, int h);

    KijuntiRecord mudtKijunti[5];
    std::array<std::unique_ptr<chart::Chart>, 8> m_charts;
    Mod_DBIO::AdoRecordset m_rs[5];
};
