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

    // Whether the engineer kind `text` prints whole where the page lays it
    // out (one line in front of 「技術者名」, or two in its room).
    static bool printsEngineerKindWhole(const QString& text);

protected:
    long runLoaders() override;

private:
    void placeEngineerKind(const std::string& stored);

    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_job;
    Mod_DBIO::AdoRecordset m_own;
};
