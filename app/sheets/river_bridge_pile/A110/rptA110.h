#pragma once

// The printed sheet of code A110 (river and erosion-control channel works)
// on one A4 landscape page: title with the branch caption, measurer, bench
// mark and page; one column per point with its station and the heights of
// the embankment, the revetment and the river bed; under each block the
// chart of its stored differences in centimetres against its limits.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <memory>

namespace chart {
class Chart;
}

class rptA110 : public family::SheetReportFrame
{
public:
    rptA110();
    ~rptA110() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    // The charts the page draws.
    chart::Chart& chChikutei() { return *m_charts[0]; }
    chart::Chart& chGogan() { return *m_charts[1]; }
    chart::Chart& chKasyou() { return *m_charts[2]; }

private:
    long mfOpenHead();
    long mfOpenBody();
    void buildLayout();

    KijuntiRecord mtypKijunti[4];
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    std::unique_ptr<chart::Chart> m_charts[3];
};
