#pragma once

// The twelve-item layout of a structure sheet page whose rows after the
// fourth are unused: twelve items a report page in two blocks of six, each
// block with its item heads and the page's first four rows; items 13-20 on
// a second report page. One detail record is one report page.

#include "sheets/structure/A150/A150ReportFrame.h"

class rptA150_2 : public A150ReportFrame
{
public:
    rptA150_2();
    ~rptA150_2() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();
    void buildBlock(report::Section& d, double top, int firstSlot, const char* positions);

    long m_page = 1;
};
