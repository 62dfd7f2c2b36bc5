#pragma once

// The printed notice of completed safety facilities: one bordered page with
// the addressee, the own company and the site agent, the statement, the
// job, a ruled table of the ten facilities, the person in charge and the
// confirmation box; the footer texts stand at the foot of the one detail
// section.

#include "documents/contract/DocumentReportFrame.h"

class rptB060 : public contract::DocumentReportFrame
{
public:
    rptB060();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void Detail_Format() override;
    // The footer lies in the detail section.
    void PageFooter_Format() override {}

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_body;
    Mod_DBIO::AdoRecordset m_job;
    Mod_DBIO::AdoRecordset m_own;
};
