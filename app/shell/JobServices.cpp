/*
 * Holds the installed job services and the checklist refresh for the rest of the shell. Callers
 * need no null check: jobServices() falls back to NoJobs, and refreshChecklist does nothing while
 * no function is set.
 */
#include "shell/JobServices.h"

#include "shell/mod_ReportTree.h"

namespace shell {

long IJobServices::gfAddReportElement(mod_ReportTree::ReportNode&) { return -1; }

namespace {

class NoJobs : public IJobServices
{
public:
    std::string gfGetEnterpriseName(long&) override { return {}; }
    std::string gfGetConstructionName(long&) override { return {}; }
    long gfOpenConstruction(std::string&, long&, std::string&, long&) override { return -1; }
    long gfLoadReportTree(long&, long&) override
    {
        // The list is emptied even though loading fails, so no nodes of an earlier job remain.
        mod_ReportTree::msClearReportList();
        return -1;
    }
    long gfUpdateReportTree() override { return 0; }
};

IJobServices* g_installed = nullptr;

} // namespace

void setJobServices(IJobServices* services)
{
    g_installed = services;
}

IJobServices& jobServices()
{
    static NoJobs none;
    return g_installed ? *g_installed : none;
}

} // namespace shell

namespace shell {

namespace {
std::function<void(long, long)>& checklistRefresh()
{
    // Created on first use, so it can be set from any file's static initialisation.
    static std::function<void(long, long)> refresh;
    return refresh;
}
} // namespace

void setChecklistRefresh(std::function<void(long, long)> refresh)
{
    checklistRefresh() = std::move(refresh);
}

void refreshChecklist(long entRecNo, long conRecNo)
{
    if (checklistRefresh())
        checklistRefresh()(entRecNo, conRecNo);
}

} // namespace shell
