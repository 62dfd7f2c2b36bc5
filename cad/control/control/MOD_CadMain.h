#pragma once

// The root registry: module code that has no root of its own reaches the
// root handed in last. One per thread; the engine runs on the UI thread.

#include "api/EngineObject.h"

#include <memory>

namespace cadapi {
class CadRoot;
}

namespace MOD_CadMain {

cadapi::CadRoot* gclsCadMain();
// Gives the object its root and makes the root the current one.
void gsSetClsRoot(cadapi::EngineObject* obj, cadapi::CadRoot* root);
// Ends the object and releases it.
void gsTerminateClass(std::unique_ptr<cadapi::EngineObject>& obj);
// A root that ends stops being the current one.
void gsForgetRoot(cadapi::CadRoot* root);
// The current input mode's sub mode for modes 1 to 5, else -1.
short gfGetSubModeByInputMode(cadapi::CadRoot* root);

} // namespace MOD_CadMain
