#include "forms/EditFormsQt.h"

namespace cadeditforms {

void installEditForms()
{
    static EditFormsQt forms;
    cadedit::setEditForms(&forms);
}

} // namespace cadeditforms
