/*
 * Keeps one unowned pointer to the installed windows; null makes toolForms answer with a static
 * base object.
 */
#include "tools/ToolForms.h"

namespace cadfiles {

namespace {
ToolForms*& installed()
{
    static ToolForms* forms = nullptr;
    return forms;
}
} // namespace

ToolForms& toolForms()
{
    static ToolForms cancelling;
    return installed() ? *installed() : cancelling;
}

void setToolForms(ToolForms* forms) { installed() = forms; }

} // namespace cadfiles
