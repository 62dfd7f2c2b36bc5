#pragma once

// The printed sheet of code A020 on one A4 landscape page: title, unit and
// measurer, the 20 stations with the planned and measured heights and widths
// of both cross sections and the centre line, and the three difference
// charts with their tolerance limits.

#include "core/Mod_Base.h"
#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

#include <memory>

namespace chart {
class Chart;
}

class rptA020 : public family::SheetReportFrame
{
public:
    rptA020();
    ~rptA020() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

    // The charts the page draws (1 left, 2 centre line, 3 right).
    chart::Chart& chLOdan() { return *m_charts[0]; }
    chart::Chart& chJudan() { return *m_charts[1]; }
    chart::Chart& chROdan() { return *m_charts[2]; }

private:
    long mfOpenHead();
    long mfOpenBody();
    void buildLayout();

    KijuntiRecord mudtKijunti[4];
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    std::unique_ptr<chart::Chart> m_charts[3];
};
