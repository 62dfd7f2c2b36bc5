#pragma once

// The program's folder picker: the shared picker of the forms layer, opened
// in the application folder when the start folder is missing.

#include "forms/frmSelectFolder.h"

#include <string>

class frmSelectFolder : public forms::frmSelectFolder
{
    Q_OBJECT
public:
    // Shows the picker modally at astrPath under the title; ablnFlag shows
    // the new-folder button. 0, or the error number when the start folder
    // cannot be opened; the choice is in gstrPath.
    static long gfFormShow(const std::string& astrPath, const std::string& astrTitle, bool ablnFlag);
};
