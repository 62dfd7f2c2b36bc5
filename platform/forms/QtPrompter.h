#pragma once

// The Prompter of the running program: Qt's modal dialogs over the active
// window.

#include "forms/Prompter.h"

namespace forms {

class QtPrompter : public Prompter
{
public:
    int message(const MessageRequest& request) override;
    std::optional<std::string> input(const InputRequest& request) override;
    std::optional<std::string> file(const FileRequest& request) override;
    std::optional<std::string> folder(const FolderRequest& request) override;
    std::optional<long> color(const ColorRequest& request) override;
    std::optional<FontChoice> font(const FontRequest& request) override;
    std::optional<std::string> popupMenu(const MenuRequest& request) override;
};

// The common dialog's filter ("Text (*.txt)|*.txt|All|*.*") in Qt's form
// ("Text (*.txt) (*.txt);;All (*.*)"); also returns the entry of FilterIndex.
struct QtFilter
{
    std::string filters;
    std::string selected;
};
QtFilter toQtFilter(const std::string& filter, int filterIndex);

} // namespace forms
