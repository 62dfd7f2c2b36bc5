#pragma once

// Projects (T事業) and jobs (T工事) of the data file: the open job, its
// loading by numbers, names by numbers, the free-name test, deletion, the
// department name and the work values of the new-job sequence.
//
// The open-job globals are the program's (Mod_Main); this module fills
// them. Every statement runs on the shared connection; each deletion runs
// in one transaction and stops at the first failure.

#include "core/Mod_Main.h"

#include <string>

namespace modJob {

// The open job (Mod_Main owns the variables).
using Mod_Main::gBukyokuCode;
using Mod_Main::gBukyokuName;
using Mod_Main::gConName;
using Mod_Main::gConRecNo;
using Mod_Main::gEntName;
using Mod_Main::gEntRecNo;
using Mod_Main::gPicConName;
using Mod_Main::gPicConRecNo;
using Mod_Main::gPicEntName;
using Mod_Main::gPicEntRecNo;
// Creator name written into new report-tree rows.
inline std::string& gAuthorName = Mod_Main::gSakuseishaName;

// Work values of the new-job sequence.
inline int gNewBukyokuCode = -1;
inline long gNewPicEntRecNo = -1;
inline std::string gNewEntName;
inline long gNewPicConRecNo = -1;
inline std::string gNewConName;
inline std::string gNewAuthorName;
inline std::string& gNewSakuseishaName = gNewAuthorName;

void gsClearNewJob();
void gsSetBukyokuName();
// The department name of a code: 1 土木部, 2 農政部, 3 林務部, 4 企業局, else "".
std::string departmentName(int code);

long gfOpenConstruction(std::string& entName, long& entRecNo, std::string& conName, long& conRecNo);
long gsLoadEnterPriseName(long& entRecNo);
long gsLoadConstructionName(long& entRecNo, long& conRecNo);
long gsLoadConstruction(std::string& entName, long& entRecNo, std::string& conName, long& conRecNo);
long mfGetPicRecNo(const std::string& entName, long& picEntRecNo, const std::string& conName,
                   long& picConRecNo);

std::string gfGetEnterpriseName(long& entRecNo);
std::string gfGetConstructionName(long& conRecNo);
bool gfIsNonConstruction(const std::string& conName, std::string entName);

// Deletes the job row and its report-tree rows; the argument becomes -1.
long gfDeleteConstruction(long& conRecNo);
// Deletes the project's jobs, the project row and its report-tree rows.
long gfDeleteEnterprise(long& entRecNo);

// A job with the records of all its sheets, all or nothing: the sheet
// records (through the registry), the job row and its report-tree rows in
// one transaction. `conRecNo` becomes -1 on success.
long gfDeleteConstructionAll(long& entRecNo, long& conRecNo);
// While one lives, the job-file operations report no failure of their own:
// an operation that runs them inside its own (a job restored over a job)
// reports the failure once, with its cause, instead of a message that
// names a step of the inner one.
class QuietDbErrors
{
public:
    QuietDbErrors();
    ~QuietDbErrors();
    QuietDbErrors(const QuietDbErrors&) = delete;
    QuietDbErrors& operator=(const QuietDbErrors&) = delete;

private:
    bool m_was;
};
// A project with all its jobs and their sheets, all or nothing.
long gfDeleteEnterpriseAll(long& entRecNo);

} // namespace modJob
