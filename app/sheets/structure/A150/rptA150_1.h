#pragma once

// The six-item layout of a structure sheet page: each report page shows six
// item columns and all twelve rows of the sheet page; consecutive report
// pages walk through the items (1-6, 7-12, 13-18, 19-20). The sketch is
// drawn into every page header.

#include "sheets/structure/A150/A150ReportFrame.h"

class rptA150_1 : public A150ReportFrame
{
public:
    rptA150_1();
    ~rptA150_1() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void PageHeader_Format() override;

private:
    void buildLayout();

    std::vector<ItemHead> m_allItems;
    Mod_DBIO::AdoRecordset m_rsBody;
    long m_page = 1;
    long m_line = 1;
};
