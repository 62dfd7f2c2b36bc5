/*
 * Remembers, for each thread, the root handed in last, so that code without a root of its own can
 * reach it.
 */
#include "control/MOD_CadMain.h"

#include "api/CadRoot.h"

namespace MOD_CadMain {

namespace {
thread_local cadapi::CadRoot* tCurrent = nullptr;
}

cadapi::CadRoot* gclsCadMain() { return tCurrent; }

void gsSetClsRoot(cadapi::EngineObject* obj, cadapi::CadRoot* root)
{
    // A null object leaves the current root unchanged.
    if (!obj)
        return;
    obj->setClsRoot(root);
    tCurrent = root;
}

void gsTerminateClass(std::unique_ptr<cadapi::EngineObject>& obj)
{
    if (!obj)
        return;
    try {
        obj->gsClass_Terminate();
    } catch (...) {
        // An object that fails to end is released all the same.
    }
    obj.reset();
}

void gsForgetRoot(cadapi::CadRoot* root)
{
    // Only the current root is cleared, so ending an older one keeps its successor registered.
    if (tCurrent == root)
        tCurrent = nullptr;
}

short gfGetSubModeByInputMode(cadapi::CadRoot* root)
{
    if (!root)
        return -1;
    const short mode = root->intInputmode();
    return mode >= 1 && mode <= 5 ? root->intSubMode(mode) : -1;
}

} // namespace MOD_CadMain
