#pragma once

// The printed stage-confirmation table: one landscape page with the job's
// name, a ruled table of the five inspections with empty seal boxes for
// the supervisor and the site agent, and the remarks under it.

#include "documents/contract/DocumentReportFrame.h"

class rptB130 : public contract::DocumentReportFrame
{
public:
    rptB130();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_body;
};
