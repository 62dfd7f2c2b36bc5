#pragma once

// The printed existing ground heights of a plot block (A380): one landscape
// page with the measurer, the sheet's sketch and the table of 28 points,
// the sub-report rptA380S over the page's rows (blank rows up to 28).

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

class rptA380S : public family::RowsSubReport
{
public:
    rptA380S();
    void ActiveReport_FetchData(bool& eof) override;
};

class rptA380 : public family::SheetReportFrame
{
public:
    rptA380();

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;
    void Detail_Format() override;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
};
