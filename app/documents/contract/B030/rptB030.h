#pragma once

// The printed particulars of a subcontractor: the company's particulars and
// licences with their rings, the job's name and period, and the sheet's
// subcontract on one portrait page.

#include "documents/contract/DocumentReportFrame.h"

class rptB030 : public contract::DocumentReportFrame
{
public:
    rptB030();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    long mfOpenReportData();
    void msFillCompany(long code);

    Mod_DBIO::AdoRecordset m_rs;
    Mod_DBIO::AdoRecordset m_own;
};
