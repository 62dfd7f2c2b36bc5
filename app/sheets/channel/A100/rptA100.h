#pragma once

// The printed underdrain sheet (code A100): A4 landscape pages with the
// measurer, the fixed sketch and the notes with the section interval, one
// row per drain line of the page, then the total row of the two drain
// lengths and blank rows to the end of that page. 29 rows a page.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA100 : public family::SheetReportFrame
{
public:
    static constexpr int RowsPerPage = 29;

    rptA100();
    ~rptA100() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();
    long mfOpenHead();
    void supplyDataRow();
    void supplyTotalRow();
    void supplyBlankRow();

    Mod_DBIO::AdoRecordset m_rsBody;
    long m_supplied = 0;
    bool m_totalDone = false;
    double m_sums[2][2] = {}; // [item 1, 2][design, measured]
    std::string m_sokutei;
    std::string m_danmen;
};
