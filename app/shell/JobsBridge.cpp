#include "shell/JobsBridge.h"

#include "jobs/modJob.h"
#include "jobs/modReportTreeRec.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"
#include "shell/mod_ReportTree.h"

namespace shell {

int ReportListNodes::head() const
{
    return mod_ReportTree::gReportHead;
}

int ReportListNodes::next(int index) const
{
    return mod_ReportTree::gReportNodes[index].NextIndex;
}

JobsHost::TreeNodeData ReportListNodes::get(int index) const
{
    const auto& r = mod_ReportTree::gReportNodes[index];
    return {r.TREE_PARENT, r.TREE_KEY, r.TREE_TEXT,  r.TREE_IMAGE, r.TREE_TAG,
            r.管理番号,    r.様式番号, r.様式枝番号, r.ページ番号, r.豆図番号,
            r.入力完了,    r.NewNode,  r.作成者名};
}

void ReportListNodes::set(int index, const JobsHost::TreeNodeData& n)
{
    auto& r = mod_ReportTree::gReportNodes[index];
    r.TREE_PARENT = n.TREE_PARENT;
    r.TREE_KEY = n.TREE_KEY;
    r.TREE_TEXT = n.TREE_TEXT;
    r.TREE_IMAGE = short(n.TREE_IMAGE);
    r.TREE_TAG = short(n.TREE_TAG);
    r.管理番号 = n.管理番号;
    r.様式番号 = n.様式番号;
    r.様式枝番号 = n.様式枝番号;
    r.ページ番号 = n.ページ番号;
    r.豆図番号 = n.豆図番号;
    r.入力完了 = n.入力完了;
    r.NewNode = n.NewNode;
    r.作成者名 = n.作成者名;
}

void ReportListNodes::clear()
{
    mod_ReportTree::msClearReportList();
}

int ReportListNodes::newNode()
{
    return mod_ReportTree::gfNewReportNode();
}

long RegistrySheetRecords::createSheetData(const std::string& key, long kanriNo, long pageNo,
                                           long edaNo, const std::string& mamezuNo)
{
    return Mod_SelectObject::gfSelectObject(Mod_SelectObject::soCreateSheet, key, kanriNo, pageNo,
                                            edaNo, mamezuNo);
}

long RegistrySheetRecords::deleteSheetData(const std::string& key, long kanriNo, long pageNo,
                                           long edaNo)
{
    return Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, key, kanriNo, pageNo,
                                            edaNo, "");
}

namespace {

// The job-file code's own functions behind the main window's job services.
class StoredJobs : public IJobServices
{
public:
    std::string gfGetEnterpriseName(long& entRecNo) override
    {
        return modJob::gfGetEnterpriseName(entRecNo);
    }
    std::string gfGetConstructionName(long& conRecNo) override
    {
        return modJob::gfGetConstructionName(conRecNo);
    }
    long gfOpenConstruction(std::string& entName, long& entRecNo, std::string& conName,
                            long& conRecNo) override
    {
        return modJob::gfOpenConstruction(entName, entRecNo, conName, conRecNo);
    }
    long gfLoadReportTree(long& entRecNo, long& conRecNo) override
    {
        return modReportTreeRec::gfLoadReportTree(entRecNo, conRecNo);
    }
    long gfUpdateReportTree() override { return modReportTreeRec::gfUpdateReportTree(); }
};

} // namespace

void installJobsBridge()
{
    static ReportListNodes nodes;
    static RegistrySheetRecords records;
    static StoredJobs jobs;
    JobsHost::setJobNodeList(&nodes);
    JobsHost::setSheetRecords(&records);
    setJobServices(&jobs);
}

} // namespace shell
