#pragma once

// The printed average-width area sheet (code A210): an A4 landscape page
// header with the title name in front of the title, the head values of area
// and length (the measured length with its correction), then the page's
// station rows and triangle rows three abreast, 20 lines a page, read from
// the print work table rebuilt before every output.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

class rptA210 : public family::SheetReportFrame
{
public:
    rptA210();
    ~rptA210() override;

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
