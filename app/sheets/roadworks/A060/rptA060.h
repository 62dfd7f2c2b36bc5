#pragma once

// The printed length and width sheet (code A060): A4 landscape pages of two
// tables side by side, 28 station lines each, read line by line from the
// print work table that is rebuilt before every output; the last row is the
// " 合 計" line.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

class rptA060 : public family::SheetReportFrame
{
public:
    rptA060();
    ~rptA060() override;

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
