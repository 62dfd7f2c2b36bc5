#pragma once

// The printed sheet of code A310 (manhole quantity calculation) on one A4
// landscape page: the title and the person in charge, exactly 17 manhole
// rows (blank rows fill the page) and the page totals as the entry form
// stored them.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA310 : public family::SheetReportFrame
{
public:
    rptA310();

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
