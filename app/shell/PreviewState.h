#pragma once

// A report whose preview window the user can close tells whether the
// window is still open; the main window asks before it builds a preview
// again after an output dialog.

namespace shell {

class IPreviewState
{
public:
    virtual ~IPreviewState() = default;
    virtual bool previewOpen() const = 0;
};

} // namespace shell
