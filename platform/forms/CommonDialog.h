#pragma once

// VB's common dialog control: set the properties, call Show*, read the
// result back from the properties. With CancelError set, a cancelled dialog
// raises run-time error 32755 (cdlCancel) as the control does. Every dialog
// passes through the Prompter.

#include "forms/Prompter.h"

#include <string>

namespace forms {

// Flag bits of the open and save dialogs (the OFN_ values the control uses).
enum OpenFileFlags : long {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNCreatePrompt = 0x2000,
};

constexpr long cdlCancel = 32755;

class CommonDialog
{
public:
    std::string DialogTitle;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitDir;
    std::string FileName;  // full path of the chosen file
    std::string FileTitle; // its name without the folder
    long Flags = 0;
    bool CancelError = false;
    long Color = 0;
    std::string FontName;
    double FontSize = 9.0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    // Each returns true when the user chose; false (or error 32755 with
    // CancelError) when the dialog was cancelled, leaving the properties as
    // they were.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();

private:
    bool showFile(FileRequest::Mode mode);
    bool cancelled();
};

} // namespace forms
