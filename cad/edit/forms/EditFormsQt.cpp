#include "forms/EditFormsQt.h"

#include "forms/frmEditMove.h"
#include "forms/frmEditRotate.h"
#include "forms/frmEditScale.h"
#include "forms/frmSelectFigureType.h"

namespace cadeditforms {

EditFormsQt::EditFormsQt() = default;
// The windows live until the process ends: at that point the toolkit's own
// objects may already be gone, so they are not destroyed.
EditFormsQt::~EditFormsQt()
{
    (void)m_move.release();
    (void)m_scale.release();
    (void)m_rotate.release();
}

short EditFormsQt::showEditMove(cadapi::CadRoot* root)
{
    if (!m_move)
        m_move = std::make_unique<frmEditMove>();
    return m_move->gfShow(root);
}

short EditFormsQt::showEditScale(cadapi::CadRoot* root)
{
    if (!m_scale)
        m_scale = std::make_unique<frmEditScale>();
    return m_scale->gfShow(root);
}

short EditFormsQt::showEditRotate(cadapi::CadRoot* root)
{
    if (!m_rotate)
        m_rotate = std::make_unique<frmEditRotate>();
    return m_rotate->gfShow(root);
}

long EditFormsQt::frmSelectFigureType(cadapi::CadRoot& root)
{
    return cadeditforms::frmSelectFigureType::gfShow(root);
}

void installEditForms()
{
    static EditFormsQt forms;
    cadedit::setEditForms(&forms);
}

} // namespace cadeditforms
