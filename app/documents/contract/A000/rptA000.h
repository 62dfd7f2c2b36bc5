#pragma once

// The printed submission checklist: title, the open job's project, job and
// department, then one line per checklist row under its group's heading,
// a box with the 提出 tick left of each document's name; as many pages as
// the rows need.

#include "documents/contract/DocumentReportFrame.h"

class rptA000 : public contract::DocumentReportFrame
{
public:
    rptA000();

    void ActiveReport_DataInitialize() override;
    void ActiveReport_ReportStart() override;
    void ActiveReport_PageStart() override;
    void ActiveReport_FetchData(bool& eof) override;

protected:
    long runLoaders() override { return mfOpenReportData(); }

private:
    long mfOpenReportData();
    void msFillRow();

    Mod_DBIO::AdoRecordset m_rs;
};
