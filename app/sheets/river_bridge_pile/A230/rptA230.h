#pragma once

// The printed pile driving sheet (code A230): A4 landscape pages with the
// head, the sheet's pile-layout sketch drawn into every page header, and the
// driving-position table of two piles a line, 20 lines and so 40 piles a
// page, read line by line from the print work table rebuilt before every
// output.

#include "core/Mod_DBIO.h"
#include "sheets/family/SubReportRows.h"
#include "sheets/river_bridge_pile/PileReport.h"

class rptA230 : public river_bridge_pile::PileReport
{
public:
    rptA230();
    ~rptA230() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void ActiveReport_ReportEnd() override;

    family::SubReportData adoRptDc;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    long m_lines = 0;
};
