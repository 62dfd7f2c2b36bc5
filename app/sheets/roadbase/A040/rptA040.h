#pragma once

// The printed sheet of code A040 (one pavement layer) on one A4 landscape
// page: for 20 stations the left edge, the centre line and the right edge,
// each block with its difference chart against the limits that apply to
// each station's classes.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <memory>

namespace chart {
class Chart;
}

class rptA040 : public family::SheetReportFrame
{
public:
    rptA040();
    ~rptA040() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    chart::Chart& chLeft() { return *m_charts[0]; }
    chart::Chart& chCenter() { return *m_charts[1]; }
    chart::Chart& chRight() { return *m_charts[2]; }

private:
    long mfOpenHeadData();
    long mfOpenBodyData();
    void buildLayout();

    KijuntiRecord mudtKijuntiCenter[3];
    KijuntiRecord mudtKijuntiSlope[7];
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    std::unique_ptr<chart::Chart> m_charts[3];
};
