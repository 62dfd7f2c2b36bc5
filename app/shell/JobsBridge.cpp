/*
 * Connects the shell with the job-file code in both directions. The job code reaches the shell's
 * node list and sheet records through the two objects given to JobsHost, while the shell reaches
 * the job functions and dialogs through StoredJobs. Nodes cross as TreeNodeData copies, so a
 * change counts only once it is written back. installJobsBridge must run before either side can
 * use the other.
 */
#include "shell/JobsBridge.h"

#include "jobs/frmFileDelete.h"
#include "jobs/frmFileNew.h"
#include "jobs/frmFileOpen.h"
#include "jobs/frmKaisyaMNT.h"
#include "jobs/frmKojiMNT.h"
#include "jobs/frmSitaukeMNT.h"
#include "jobs/modJob.h"
#include "jobs/modPhotoLink.h"
#include "jobs/modReportTreeRec.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ModalRunner.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <memory>

namespace shell {

namespace {

// The values are listed by position, so their order must match the fields of TreeNodeData. A new
// field has to be added here and in fromTreeNodeData, or it is lost on the way through.
JobsHost::TreeNodeData toTreeNodeData(const mod_ReportTree::ReportNode& r)
{
    return {r.TREE_PARENT, r.TREE_KEY, r.TREE_TEXT,  r.TREE_IMAGE, r.TREE_TAG,
            r.管理番号,    r.様式番号, r.様式枝番号, r.ページ番号, r.豆図番号,
            r.入力完了,    r.NewNode,  r.作成者名};
}

void fromTreeNodeData(mod_ReportTree::ReportNode& r, const JobsHost::TreeNodeData& n)
{
    r.TREE_PARENT = n.TREE_PARENT;
    r.TREE_KEY = n.TREE_KEY;
    r.TREE_TEXT = n.TREE_TEXT;
    // The shell's node keeps image and tag as short, so larger values would not survive the copy.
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

} // namespace

int ReportListNodes::head() const
{
    return mod_ReportTree::gReportHead;
}

int ReportListNodes::next(int index) const
{
    // Follows the link stored in the node, not the array order; a walk starts at head(). The index
    // is not checked here.
    return mod_ReportTree::gReportNodes[index].NextIndex;
}

JobsHost::TreeNodeData ReportListNodes::get(int index) const
{
    return toTreeNodeData(mod_ReportTree::gReportNodes[index]);
}

void ReportListNodes::set(int index, const JobsHost::TreeNodeData& node)
{
    // Overwrites the data fields only; NextIndex is left alone, so the node keeps its place in the
    // list.
    fromTreeNodeData(mod_ReportTree::gReportNodes[index], node);
}

void ReportListNodes::clear()
{
    mod_ReportTree::msClearReportList();
}

int ReportListNodes::newNode()
{
    return mod_ReportTree::gfNewReportNode();
}

// Creating and deleting sheet records both go through gfSelectObject, which gets the sheet's key
// and the operation wanted; the bridge itself knows no sheet type.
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

// The job-file code's own functions and dialogs behind the main window's job
// services.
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

    long gfAddReportElement(mod_ReportTree::ReportNode& node) override
    {
        // The job code works on a copy. It is written back whatever the status, so the caller's
        // node also shows what a failed call had changed.
        JobsHost::TreeNodeData data = toTreeNodeData(node);
        const long status = modReportTreeRec::gfAddReportElement(data);
        fromTreeNodeData(node, data);
        return status;
    }
    void gsRefreshTeisyutuList(long entRecNo, long conRecNo) override
    {
        // Passes the request on to the function set with setChecklistRefresh, so the bridge does
        // not depend on the document that owns the checklist.
        refreshChecklist(entRecNo, conRecNo);
    }
    long gfNewReportTree() override { return modReportTreeRec::gfNewReportTree(); }
    long gfAddReportTree() override { return modReportTreeRec::gfAddReportTree(); }
    long gfConstructionCopy(NewJobValues& job) override
    {
        // The job code reads the new job from these variables, so they are filled before the copy
        // starts. Its true or false becomes the 0 or -1 that the interface promises.
        modJob::gNewBukyokuCode = job.bukyokuCode;
        modJob::gNewPicEntRecNo = job.picEntRecNo;
        modJob::gNewEntName = job.entName;
        modJob::gNewPicConRecNo = job.picConRecNo;
        modJob::gNewConName = job.conName;
        modJob::gNewAuthorName = job.sakuseishaName;
        return modPhotoLink::gfConstructionCopy(job.entName, job.conName) ? 0 : -1;
    }
    void gfUpdatePicConstruction() override { modPhotoLink::gfUpdatePicConstruction(); }
    void gfUndoConstructionCopy() override { modPhotoLink::gfUndoConstructionCopy(); }
    void gfFinishConstructionCopy() override { modPhotoLink::gfFinishConstructionCopy(); }
    void finishInterruptedNewJob() override { modPhotoLink::gfFinishInterruptedNewJob(); }

    // Lends the caller's step counter to the job code for as long as the dialog lives. The inner
    // block destroys the dialog before the pointer is withdrawn, so the dialog never outlasts the
    // counter it may write to.
    void showNewJobDialog(bool linked, NewJobValues& job, int& step) override
    {
        JobsHost::setNewJobStep(&step);
        {
            std::unique_ptr<QDialog> dialog;
            if (linked)
                dialog = std::make_unique<frmFileNewPicture>(owner());
            else
                dialog = std::make_unique<frmFileNewOneself>(owner());
            runModal(*dialog);
        }
        JobsHost::setNewJobStep(nullptr);
        // Copied back after OK and cancel alike; the caller tells the two apart by step.
        job.picEntRecNo = modJob::gNewPicEntRecNo;
        job.entName = modJob::gNewEntName;
        job.picConRecNo = modJob::gNewPicConRecNo;
        job.conName = modJob::gNewConName;
    }
    void showJobInformation(bool newJob) override
    {
        // The form's flag asks for the editing of an existing job.
        frmKojiMNT form(owner());
        // The flag is turned round: newJob true calls prepare(false). When prepare returns false
        // the form is not shown.
        if (form.prepare(!newJob))
            runModal(form);
    }
    void showOpenJob() override { show<frmFileOpen>(); }
    void showDeleteJob() override { show<frmFileDelete>(); }
    void showCompany() override { show<frmKaisyaMNT>(); }
    void showSubcontractors() override { show<frmSitaukeMNT>(); }

private:
    // Asked for at each call, so a dialog belongs to the window active at that moment; with none
    // active it has no parent.
    static QWidget* owner() { return QApplication::activeWindow(); }
    template <class Dialog> static void show()
    {
        Dialog dialog(owner());
        runModal(dialog);
    }
};

} // namespace

void installJobsBridge()
{
    // Only addresses are handed over below, so the three objects are static and last until the
    // program ends. A second call installs the same ones again.
    static ReportListNodes nodes;
    static RegistrySheetRecords records;
    static StoredJobs jobs;
    JobsHost::setJobNodeList(&nodes);
    JobsHost::setSheetRecords(&records);
    setJobServices(&jobs);
}

} // namespace shell
