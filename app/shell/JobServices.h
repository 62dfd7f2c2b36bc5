#pragma once

// What the main window needs of the job-file subsystem: the names of a
// project and a job, opening a job into the open-job variables and the job's
// node list, reloading and storing the job's report tree. The job-file
// subsystem installs its implementation; until then no stored job can be
// found, so the program starts with no job open.

#include <functional>
#include <string>

namespace mod_ReportTree {
struct ReportNode;
}

namespace shell {

// The job the new-job and add-sheets wizard is creating or extending. The
// job-file subsystem's new-job dialog fills it; the confirmation hands it
// back when it creates the job.
struct NewJobValues
{
    int bukyokuCode = -1;   // ordering department 1..4; -1 none
    long picEntRecNo = -1;  // photo-database project id
    std::string entName;    // 事業名
    long picConRecNo = -1;  // photo-database job id
    std::string conName;    // 工事名
    std::string sakuseishaName;
};

class IJobServices
{
public:
    virtual ~IJobServices() = default;
    // ENT_NAME of the T事業 row; "" when there is none (after its message on
    // a database error).
    virtual std::string gfGetEnterpriseName(long& entRecNo) = 0;
    // 工事名称 of the T工事 row; "" when there is none.
    virtual std::string gfGetConstructionName(long& conRecNo) = 0;
    // Fills the open-job variables and the job's node list; 0 or the first
    // failing status.
    virtual long gfOpenConstruction(std::string& entName, long& entRecNo, std::string& conName,
                                    long& conRecNo) = 0;
    // Empties the job's node list and loads the job's Tレポートツリー rows.
    virtual long gfLoadReportTree(long& entRecNo, long& conRecNo) = 0;
    // Stores TREE_TEXT, 入力完了 and 豆図番号 of every node; always 0.
    virtual long gfUpdateReportTree() = 0;

    // --- adding sheets and jobs. The built-in services create nothing. ---

    // Gives the job-list node the next 管理番号, inserts its Tレポートツリー
    // row and creates its sheet records, in one transaction; 0 or the status
    // of the failed step (after its own message).
    virtual long gfAddReportElement(mod_ReportTree::ReportNode& node);
    // Replace the open job's rows by the whole job list / store the nodes
    // marked NewNode; each reports its own failures.
    virtual long gfNewReportTree() { return -1; }
    virtual long gfAddReportTree() { return -1; }
    // Creates the project and the job of `job` (and their photo-database
    // rows where the ids are below 1) and makes the new job the open one.
    // 0 only when the new job is open; otherwise the status, after the
    // service's own message, with the previous job still open.
    virtual long gfConstructionCopy(NewJobValues& job) { return -1; }
    virtual void gfUpdatePicConstruction() {}
    // Takes back the rows of the last gfConstructionCopy (both files) for a
    // new job abandoned after it.
    virtual void gfUndoConstructionCopy() {}
    // The new job of the last gfConstructionCopy is complete.
    virtual void gfFinishConstructionCopy() {}
    // At start: a new job a killed run left half made is taken out of both
    // files.
    virtual void finishInterruptedNewJob() {}
    // Step 1 of the new-job wizard (linked: the photo-database dialog): fills
    // `job` and moves `step` (one more on OK, 0 on cancel).
    virtual void showNewJobDialog(bool linked, NewJobValues& job, int& step) { step = 0; }
    // The job-information form for the open job (newJob: entry of a new job).
    virtual void showJobInformation(bool newJob) {}
    virtual void showOpenJob() {}
    virtual void showDeleteJob() {}
    virtual void showCompany() {}
    virtual void showSubcontractors() {}
    // Rebuilds the submission checklist of the job from its tree.
    virtual void gsRefreshTeisyutuList(long entRecNo, long conRecNo) {}
};

// The installed services; nullptr puts back the built-in ones, which know
// no job.
void setJobServices(IJobServices* services);
IJobServices& jobServices();

// The checklist's refresh, installed by the document that owns the
// checklist; the job-file services call it. Empty: nothing to refresh.
void setChecklistRefresh(std::function<void(long entRecNo, long conRecNo)> refresh);
void refreshChecklist(long entRecNo, long conRecNo);

} // namespace shell
