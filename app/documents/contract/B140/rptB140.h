#pragma once

// The printed site council and system chart: a landscape chart with the
// job, the prime contractor's block and the council's officers, and eight
// first-tier subcontractor boxes each joined to its second-tier box; the
// detail is taller than a page, so boxes 5 to 8 print on page 2.

#include "documents/contract/DocumentReportFrame.h"

class rptB140 : public contract::DocumentReportFrame
{
public:
    rptB140();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    long mfOpenReportData();
    long mfOpenReportBody();
    // The boxes of one tier ("" first, "S" second) from its rows.
    void fillBoxes(Mod_DBIO::AdoRecordset& rs, const std::string& tier);

    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_body1;
    Mod_DBIO::AdoRecordset m_body2;
    Mod_DBIO::AdoRecordset m_own;
};
