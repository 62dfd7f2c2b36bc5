#pragma once

// The printed construction meeting record: the seal titles, the job and the
// contractor, the raised item and the answer as rings around the chosen
// words, their dates and names, the matter and the reason; the upper
// supervisor's and the lower site agent's cells are struck through.

#include "documents/contract/DocumentReportFrame.h"

class rptB110 : public contract::DocumentReportFrame
{
public:
    rptB110();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_own;
};
