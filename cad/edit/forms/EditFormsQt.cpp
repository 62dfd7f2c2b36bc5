#include "forms/EditFormsQt.h"

#include "forms/frmSelectFigureType.h"

namespace cadeditforms {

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
