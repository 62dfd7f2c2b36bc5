/*
 * Keeps the wizard's shared values and the shell's two service pointers; the pointers are
 * borrowed, and while one is null its getter hands out a default object, so callers need no null
 * check.
 */
#include "shell/Mod_Wizard.h"

#include "shell/ExchangeDialogs.h"
#include "shell/SketchServices.h"

namespace Mod_Wizard {

void gsClearNewJob()
{
    // Assigning into the existing object keeps the header's references, such as gNewEntName,
    // valid.
    gNewJob = shell::NewJobValues{};
}

std::string bukyokuName(int code)
{
    static const char* const names[] = {"土木部", "農政部", "林務部", "企業局"};
    return code >= 1 && code <= 4 ? names[code - 1] : std::string();
}

} // namespace Mod_Wizard

namespace shell {

void ISketchServices::showWizardStep()
{
    // The base service passes over its step in the direction of travel: from step 3, move 2 leads
    // to 2 and any other move to 4.
    Mod_Wizard::gWizardStep += Mod_Wizard::gWizardMove == 2 ? -1 : 1;
}

namespace {
ISketchServices* g_sketch = nullptr;
IExchangeDialogs* g_exchange = nullptr;
} // namespace

void setSketchServices(ISketchServices* services)
{
    g_sketch = services;
}
ISketchServices& sketchServices()
{
    static ISketchServices none;
    return g_sketch ? *g_sketch : none;
}
bool sketchServicesInstalled()
{
    return g_sketch != nullptr;
}

void setExchangeDialogs(IExchangeDialogs* dialogs)
{
    g_exchange = dialogs;
}
IExchangeDialogs& exchangeDialogs()
{
    static IExchangeDialogs none;
    return g_exchange ? *g_exchange : none;
}
bool exchangeDialogsInstalled()
{
    return g_exchange != nullptr;
}

} // namespace shell
