#pragma once

// The printed notice of the posted builder-licence sign: the notice in the
// report header and the two photos in the detail. With a second photo the
// photos fill a page of their own after the notice, which ends in
// "（別紙の通り）"; without one the notice and photo 1 share one page.

#include "documents/contract/DocumentReportFrame.h"

class rptB070 : public contract::DocumentReportFrame
{
public:
    rptB070();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_job;
    Mod_DBIO::AdoRecordset m_own;
};
