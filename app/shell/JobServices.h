#pragma once

// What the main window needs of the job-file subsystem: the names of a
// project and a job, opening a job into the open-job variables and the job's
// node list, reloading and storing the job's report tree. The job-file
// subsystem installs its implementation; until then no stored job can be
// found, so the program starts with no job open.

#include <string>

namespace shell {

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
};

// The installed services; nullptr puts back the built-in ones, which know
// no job.
void setJobServices(IJobServices* services);
IJobServices& jobServices();

} // namespace shell
