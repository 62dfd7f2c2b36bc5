#pragma once

// The windows of the Select, Edit and Format groups as the engine sees them:
// the drawing control installs the real windows; without them every window
// answers as cancelled (-1) and changes nothing.

namespace cadapi {
class CadRoot;
}

namespace cadedit {

class EditForms
{
public:
    virtual ~EditForms() = default;
    // The numeric move, scale and rotate windows: modal, shown only while
    // figures are marked; -1 when closed or not shown.
    virtual short showEditMove(cadapi::CadRoot* root) { return -1; }
    virtual short showEditScale(cadapi::CadRoot* root) { return -1; }
    virtual short showEditRotate(cadapi::CadRoot* root) { return -1; }
    // The select-by-type window: 0 when OK applied its settings, 1 when it
    // was closed without.
    virtual long frmSelectFigureType(cadapi::CadRoot& root) { return 1; }
};

// The installed windows; the cancelling default when none are.
EditForms& editForms();
void setEditForms(EditForms* forms);

} // namespace cadedit
