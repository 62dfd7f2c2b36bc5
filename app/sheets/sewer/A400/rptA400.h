#pragma once

// The printed sheet of code A400 (lateral pipe laying as-built sheet) on
// one A4 landscape page: two ruled tables of 24 and 19 columns, each with
// the page's first six rows and a total row of its first three total lines,
// read as stored (the sheet computes nothing; its formulas are captions).
// No registry entry creates it.

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetReportFrame.h"

class rptA400 : public family::SheetReportFrame
{
public:
    rptA400();

    // 1 when the sheet has no HEAD row, a failing query's status, else 0;
    // a page without rows or totals prints its empty tables.
    long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) override;

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

private:
    void buildLayout();

    Mod_DBIO::AdoRecordset m_rsHead;
    Mod_DBIO::AdoRecordset m_rsBody;
    Mod_DBIO::AdoRecordset m_rsFoot;
};
