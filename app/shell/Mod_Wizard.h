#pragma once

// The state the new-job and add-sheets wizards share between their steps.
// Each step is a modal dialog that moves gWizardStep when it closes; the
// main window's loop shows the dialog of the step it finds there.

#include "shell/JobServices.h"

#include <string>

namespace Mod_Wizard {

// Step to show next; -1 finished (sheets created); 0 or a step without a
// dialog: abandoned.
inline int gWizardStep = 0;
// Direction of the last move: 1 forward, 2 back.
inline int gWizardMove = 0;
// 1 new job, 2 sheets added to the open job.
inline int gWizardMode = 0;
// "フォルダー単位追加" ticked in the selection (add-sheets mode only).
inline bool gAddByFolder = false;

// The wizard's job; the names below are the program's names for its parts.
inline shell::NewJobValues gNewJob;
inline int& gNewBukyokuCode = gNewJob.bukyokuCode;
inline long& gNewPicEntRecNo = gNewJob.picEntRecNo;
inline std::string& gNewEntName = gNewJob.entName;
inline long& gNewPicConRecNo = gNewJob.picConRecNo;
inline std::string& gNewConName = gNewJob.conName;
inline std::string& gNewSakuseishaName = gNewJob.sakuseishaName;

void gsClearNewJob();
// "土木部", "農政部", "林務部", "企業局" for 1 to 4, "" otherwise.
std::string bukyokuName(int code);

} // namespace Mod_Wizard
