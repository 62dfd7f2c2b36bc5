#pragma once

// The Qt windows of the Select, Edit and Format groups, installed by the
// drawing control as the engine's windows.

#include "edit/EditForms.h"

#include <memory>

namespace cadeditforms {

class frmEditMove;
class frmEditScale;
class frmEditRotate;

// Each window is made on first use and kept for the next.
class EditFormsQt : public cadedit::EditForms
{
public:
    EditFormsQt();
    ~EditFormsQt() override;
    short showEditMove(cadapi::CadRoot* root) override;
    short showEditScale(cadapi::CadRoot* root) override;
    short showEditRotate(cadapi::CadRoot* root) override;
    long frmSelectFigureType(cadapi::CadRoot& root) override;

private:
    std::unique_ptr<frmEditMove> m_move;
    std::unique_ptr<frmEditScale> m_scale;
    std::unique_ptr<frmEditRotate> m_rotate;
};

// Installs the Qt windows once for the process.
void installEditForms();

} // namespace cadeditforms
