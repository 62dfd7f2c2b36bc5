#pragma once

// Joins the job-file code to the main window's subsystem, which is built on
// top of it: the job services the main window calls, and the report lists and
// registry operations the job's report-tree records call back into.

#include "jobs/JobsHost.h"

namespace shell {

// The main window's job report list as the report-tree records see it.
class ReportListNodes : public JobsHost::IJobNodeList
{
public:
    int head() const override;
    int next(int index) const override;
    JobsHost::TreeNodeData get(int index) const override;
    void set(int index, const JobsHost::TreeNodeData& node) override;
    void clear() override;
    int newNode() override;
};

// The work-type registry's create and delete operations.
class RegistrySheetRecords : public JobsHost::ISheetRecords
{
public:
    long createSheetData(const std::string& treeKey, long kanriNo, long pageNo, long edaNo,
                         const std::string& mamezuNo) override;
    long deleteSheetData(const std::string& treeKey, long kanriNo, long pageNo,
                         long edaNo) override;
};

// Installs the job-file code's services for the main window and the main
// window's lists and registry for the job-file code, for the whole run.
void installJobsBridge();

} // namespace shell
