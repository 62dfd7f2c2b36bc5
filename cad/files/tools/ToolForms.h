#pragma once

// The windows of the File, Part and Tool groups as the engine sees them: the
// drawing control installs the real windows; without them every window
// answers as cancelled and changes nothing. The choices the windows hand back
// are kept here too.

#include <string>

namespace cadapi {
class CadRoot;
}

namespace cadfiles {

class ToolForms
{
public:
    virtual ~ToolForms() = default;
    // Grid and snap settings: 1 when written, -1 when cancelled.
    virtual short dlgGrid(cadapi::CadRoot& root) { return -1; }
    // Layer switches and names: 1 when written, -1 when cancelled.
    virtual short dlgLayer(cadapi::CadRoot& root) { return -1; }
    // The scale denominator chosen (1 to 30000), 0 when cancelled.
    virtual short dlgScale(cadapi::CadRoot& root, short current) { return 0; }
    // The paper code chosen, -1 when cancelled.
    virtual short dlgPaper(cadapi::CadRoot& root, short current) { return -1; }
    // 0 after the marked figures were moved, 1 when closed without moving.
    virtual long frmLayerMove(cadapi::CadRoot& root) { return 1; }
    // The figure-key window and the two database-reference windows.
    virtual void keyLink(cadapi::CadRoot& root) {}
    virtual void editDbReference(cadapi::CadRoot& root) {}
    virtual void viewDbReference(cadapi::CadRoot& root, const std::string& first, const std::string& second) {}
    // The DXF browser; its choice is left in gblnDXFViewSelected and
    // gstrDXFViewFile.
    virtual void frmView(cadapi::CadRoot& root) {}
    // The parts save window (modal) and a new parts browser (modeless), each
    // starting in the folder given.
    virtual void frmPartsSave(cadapi::CadRoot& root, const std::string& folder) {}
    virtual void frmPartsLoad(cadapi::CadRoot& root, const std::string& folder) {}
};

// The part chosen in a parts browser: its file, the scale it was drawn at
// (at least 1), and whether the record holds a choice.
struct PartsLoad
{
    long scale = 1;
    std::string file;
    bool selected = false;
};
inline PartsLoad gudtPartsLoad;
inline void gsClearPartsLoad()
{
    gudtPartsLoad.selected = false;
    gudtPartsLoad.file.clear();
}

// The folder chosen in the parts folder picker; empty when it was cancelled.
inline std::string gstrSelectFolder;

// The file chosen in the DXF browser.
inline bool gblnDXFViewSelected = false;
inline std::string gstrDXFViewFile;

// The installed windows; the cancelling default when none are.
ToolForms& toolForms();
void setToolForms(ToolForms* forms);

} // namespace cadfiles
