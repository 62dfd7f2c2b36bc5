#pragma once

// The printed subcontract change notice: a one-page letter with the
// orderer, the own company, the job, the earlier report's date and the
// changes.

#include "documents/contract/DocumentReportFrame.h"

class rptB120 : public contract::DocumentReportFrame
{
public:
    rptB120();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_rs;
    Mod_DBIO::AdoRecordset m_own;
};
