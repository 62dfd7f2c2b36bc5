/*
 * Keeps one replaceable pointer to the windows; while it is null, callers share one static default
 * object.
 */
#include "edit/EditForms.h"

namespace cadedit {

namespace {
EditForms*& installed()
{
    static EditForms* forms = nullptr;
    return forms;
}
} // namespace

EditForms& editForms()
{
    static EditForms cancelling;
    return installed() ? *installed() : cancelling;
}

void setEditForms(EditForms* forms) { installed() = forms; }

} // namespace cadedit
