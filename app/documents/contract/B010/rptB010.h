#pragma once

// The printed construction status report: the orderer, the own company with
// the ring over its licence kind, the job, and the alternatives that do not
// apply struck through by pairs of lines.

#include "documents/contract/DocumentReportFrame.h"

class rptB010 : public contract::DocumentReportFrame
{
public:
    rptB010();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_rs;
    Mod_DBIO::AdoRecordset m_own;
};
