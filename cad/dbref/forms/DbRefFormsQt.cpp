#include "forms/DbRefFormsQt.h"

#include "forms/dlgDBReference.h"

namespace caddbrefforms {

void DbRefFormsQt::showReferenceDialog(cadapi::CadRoot& root) { dlgDBReference::instance().gsShow(&root); }

void DbRefFormsQt::terminateReferenceDialog()
{
    if (dlgDBReference::exists())
        dlgDBReference::instance().gsTerminate();
}

long DbRefFormsQt::showEditDialog(cadapi::CadRoot&) { return 0; }

long DbRefFormsQt::showViewDialog(cadapi::CadRoot&, const std::string&, const std::string&) { return 0; }

void installDbRefForms()
{
    static DbRefFormsQt forms;
    caddbref::setDbRefForms(&forms);
}

} // namespace caddbrefforms
