#pragma once

// The printed upland-field levelling sheet (A350): the head, the nine
// control points in columns with every stored height, thickness and
// difference, the chart of the surface differences with labelled points,
// the five stored averages with their reference texts.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <memory>

namespace chart {
class Chart;
}

class rptA350 : public family::SheetReportFrame
{
public:
    rptA350();
    ~rptA350() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    chart::Chart& chart() { return *m_chart; }

private:
    void buildLayout();

    KijuntiRecord mudtKijunti[4];
    std::unique_ptr<chart::Chart> m_chart;
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
};
