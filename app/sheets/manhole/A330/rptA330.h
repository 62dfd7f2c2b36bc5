#pragma once

// The printed sheet of code A330 (PVC special inspection chambers) on one A4
// landscape page: title and measurer, exactly 15 chamber rows (blank rows
// fill the page) and the page totals per size class as the entry form
// stored them.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA330 : public family::SheetReportFrame
{
public:
    rptA330();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    Mod_DBIO::AdoRecordset m_rsFoot;
    long mlngRowNo = 1;
};
