/*
 * Clears gstrPath, prepares a local picker and runs it modally only when prepare returns 0;
 * another status goes straight back unshown.
 */
#include "shell/frmSelectFolder.h"

#include "core/Mod_Main.h"
#include "forms/ModalRunner.h"

long frmSelectFolder::gfFormShow(const std::string& astrPath, const std::string& astrTitle, bool ablnFlag)
{
    frmSelectFolder dialog;
    gstrPath.clear();
    const long status = dialog.prepare(astrPath, astrTitle, ablnFlag, Mod_Main::gAppPath);
    if (status != 0)
        return status;
    forms::runModal(dialog);
    return 0;
}
