#pragma once

// The printed sheet of code A320 (service-connection pipe construction
// report) on one A4 portrait page: the heading and the measurer, exactly
// fifteen pipe rows (the page's rows, then blank ones) fetched one by one,
// and under the table the standard cross-section.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA320 : public family::SheetReportFrame
{
public:
    rptA320();

    // 1 when the sheet has no HEAD row or the page no BODY row (nothing is
    // output), a failing query's status, else 0.
    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    long mlngRowNo = 1;
};
