#pragma once

// The printed general list of code A010 on one A4 portrait page: the job's
// name and site, the sheet's content text, and 30 lines of work kind, grade,
// unit, design and as-built values, their difference and remarks.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA010 : public family::SheetReportFrame
{
public:
    rptA010();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void ActiveReport_PageStart() override;

private:
    void buildLayout();

    long m_lineCounter = 1;
    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
};
