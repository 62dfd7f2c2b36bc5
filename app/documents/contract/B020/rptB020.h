#pragma once

// The printed site-status report: the orderer, the own company, the
// statement and the job's name, place, amount and period on one page.

#include "documents/contract/DocumentReportFrame.h"

class rptB020 : public contract::DocumentReportFrame
{
public:
    rptB020();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_rs;
    Mod_DBIO::AdoRecordset m_own;
};
