#pragma once

// The printed Heron area sheet (code A200): an A4 landscape page header with
// the title and division, the head values and the triangle net drawn from
// the stored rows, then the page's triangles four abreast, 15 lines a page,
// read from the print work table rebuilt before every output; the net is
// drawn again on every page.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"
#include "sheets/family/SubReportRows.h"

class rptA200 : public family::SheetReportFrame
{
public:
    rptA200();
    ~rptA200() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_FetchData(bool& eof) override;
    void ActiveReport_ReportEnd() override;
    void PageHeader_Format() override;

    family::SubReportData adoRptDc;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    long m_lines = 0;
};
