/*
 * Forwards the engine's window calls to the one instance of each reference window and registers
 * itself with the engine.
 */
#include "forms/DbRefFormsQt.h"

#include "forms/dlgDBReference.h"
#include "forms/dlgEditDBReference.h"
#include "forms/dlgViewDBReference.h"

namespace caddbrefforms {

void DbRefFormsQt::showReferenceDialog(cadapi::CadRoot& root) { dlgDBReference::instance().gsShow(&root); }

void DbRefFormsQt::terminateReferenceDialog()
{
    // Calling instance() without this test would build a window only to close it.
    if (dlgDBReference::exists())
        dlgDBReference::instance().gsTerminate();
}

long DbRefFormsQt::showEditDialog(cadapi::CadRoot& root) { return dlgEditDBReference::instance().gfShow(&root); }

long DbRefFormsQt::showViewDialog(cadapi::CadRoot& root, const std::string& folder, const std::string& file)
{
    return dlgViewDBReference::instance().gfShow(&root, folder, file);
}

void installDbRefForms()
{
    // Static, so the pointer handed to the engine outlives this call.
    static DbRefFormsQt forms;
    caddbref::setDbRefForms(&forms);
}

} // namespace caddbrefforms
