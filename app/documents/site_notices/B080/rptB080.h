#pragma once

// The printed notice of surplus-soil haulage: one page, the addressee and
// the own company above the statement, then a ruled table of the works,
// contacts, haulier, receiving site, period and soil.

#include "documents/contract/DocumentReportFrame.h"

class rptB080 : public contract::DocumentReportFrame
{
public:
    rptB080();
    // The label a head text of `column` prints in, "" for none.
    static QString labelOf(const char* column);

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;

protected:
    long runLoaders() override;

private:
    Mod_DBIO::AdoRecordset m_head;
    Mod_DBIO::AdoRecordset m_job;
    Mod_DBIO::AdoRecordset m_own;
};
