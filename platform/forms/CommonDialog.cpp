/*
 * Each dialog copies the properties into a request, passes it to the prompter and writes an
 * accepted answer back to them, so the last choice seeds the next dialog. A cancel leaves through
 * cancelled() before anything is written.
 */
#include "forms/CommonDialog.h"

#include "vb/Error.h"

namespace forms {

namespace {
std::string fileTitleOf(const std::string& path)
{
    // Either separator counts: "C:\data/a.mdb" gives "a.mdb", and a path ending in a separator
    // gives an empty title.
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
} // namespace

bool CommonDialog::cancelled()
{
    if (CancelError)
        throw vb::Error(cdlCancel, "CommonDialog", "キャンセルが選択されました。");
    return false;
}

bool CommonDialog::showFile(FileRequest::Mode mode)
{
    FileRequest r;
    r.mode = mode;
    r.title = DialogTitle;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.initDir = InitDir;
    r.fileName = FileName;
    r.flags = Flags;
    const auto chosen = prompter().file(r);
    if (!chosen)
        return cancelled();
    // FilterIndex and Flags keep the caller's values; only the name and title change.
    FileName = *chosen;
    FileTitle = fileTitleOf(*chosen);
    return true;
}

bool CommonDialog::ShowOpen()
{
    return showFile(FileRequest::Open);
}
bool CommonDialog::ShowSave()
{
    return showFile(FileRequest::Save);
}

bool CommonDialog::ShowColor()
{
    const auto chosen = prompter().color({DialogTitle, Color});
    if (!chosen)
        return cancelled();
    Color = *chosen;
    return true;
}

bool CommonDialog::ShowFont()
{
    FontRequest r;
    r.title = DialogTitle;
    r.font = {FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru, Color};
    const auto chosen = prompter().font(r);
    if (!chosen)
        return cancelled();
    FontName = chosen->name;
    FontSize = chosen->size;
    FontBold = chosen->bold;
    FontItalic = chosen->italic;
    FontUnderline = chosen->underline;
    FontStrikethru = chosen->strikethru;
    // Shared with ShowColor, so a colour picked here is also its next starting colour.
    Color = chosen->color;
    return true;
}

} // namespace forms
