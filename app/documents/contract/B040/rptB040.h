#pragma once

// The printed construction-system ledger: the own company with its licence
// rings, the job and its orderer, the prime contract and the chosen
// subcontract, the supervisors and engineers, on one portrait page.

#include "documents/contract/DocumentReportFrame.h"

class rptB040 : public contract::DocumentReportFrame
{
public:
    rptB040();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    long mfOpenReportData();
    void msFillSubcontractor(long code);
    void msFillOwnCompany();

    Mod_DBIO::AdoRecordset m_rs;
    Mod_DBIO::AdoRecordset m_own;
};
