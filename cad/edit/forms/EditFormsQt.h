#pragma once

// The Qt windows of the Select, Edit and Format groups, installed by the
// drawing control as the engine's windows.

#include "edit/EditForms.h"

namespace cadeditforms {

class EditFormsQt : public cadedit::EditForms
{
public:
    long frmSelectFigureType(cadapi::CadRoot& root) override;
};

// Installs the Qt windows once for the process.
void installEditForms();

} // namespace cadeditforms
