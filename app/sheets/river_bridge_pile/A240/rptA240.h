#pragma once

// The printed pile-head treatment sheet (code A240): A4 landscape pages with
// the head, the direction legend, the sheet's pile-layout sketch drawn into
// every page header, the figure of the heights, and the pile table of the
// page, 20 piles a page, the last page filled with blank rows.

#include "core/Mod_DBIO.h"
#include "sheets/river_bridge_pile/PileReport.h"

class rptA240 : public river_bridge_pile::PileReport
{
public:
    rptA240();
    ~rptA240() override;

    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_FetchData(bool& eof) override;

private:
    void buildLayout();
    long mfOpenHead();
    long mfOpenBody();

    Mod_DBIO::AdoRecordset m_rsBody;
    bool mblnEmptyBody = false;
    long mlngRowCount = 0;
};
