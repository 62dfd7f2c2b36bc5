#pragma once

// The printed monthly safety-training report: one ruled page with the
// month, the addressee, the job, the engineer, the training day, times and
// duration, the content and the photo in a grey frame.

#include "documents/contract/DocumentReportFrame.h"

class rptB100 : public contract::DocumentReportFrame
{
public:
    rptB100();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    void placeEngineerKind(const std::string& stored);

    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_job;
    Mod_DBIO::AdoRecordset m_own;
};
