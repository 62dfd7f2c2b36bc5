#pragma once

// The printed sheet of code A250 (and A300 branch 1) on one A4 landscape
// page: title, bench marks, pipe and measurer; seven manholes with the six
// distances between them, the ground heights and the fourteen pipe-bottom
// heights, each as design, measured and difference, and the two difference
// charts with their tolerance lines.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <memory>

namespace chart {
class Chart;
}

class rptA250 : public family::SheetReportFrame
{
public:
    rptA250();
    ~rptA250() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    chart::Chart& chZiban() { return *m_charts[0]; }
    chart::Chart& chKantei() { return *m_charts[1]; }

private:
    long mfOpenHead();
    long mfOpenBodies();
    void buildLayout();

    KijuntiRecord m_kijun[2];
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody1;
    Mod_DBIO::AdoRecordset m_rsBody2;
    std::unique_ptr<chart::Chart> m_charts[2];
};
