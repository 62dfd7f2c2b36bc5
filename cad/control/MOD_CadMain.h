#pragma once

// The root registry: module code that has no root of its own reaches the
// root handed in last. One per thread; the engine runs on the UI thread.

#include "api/EngineObject.h"

#include <memory>
#include <string>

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

// Packed 16-bit values of a hundreds part and a two-digit part (font sizes):
// hundreds = Int(|v| / 100), low = v + 100 * hundreds. A result outside 16
// bits raises overflow (6).
void gsSplitHundreds(short v, short& low, short& hundreds);
short gfGetBelowHundred(short v);
short gfGetHundreds(short v);
short gfGetRestAfterHundreds(short& low, short& hundreds);
// Coordinates typed into the dialogs stay within +-1E15.
void gsLimitToRange(double& value);
// The value for display at the drawing scale: 2 decimals below 1:10, 1 below
// 1:100, none from 1:100 on; "Error" without a current root.
std::string gfGetFormatByScale(double value);

} // namespace MOD_CadMain

namespace mod_System {

// Heights in pixels of a window caption and a one-line menu bar, for placing
// boxes over the owner form; the platform gives neither, so both are 19.
long glngCaptionHeight();
long glngMenuHeight();
void gsInitializeSystemMetrics();
void gsReadSystemMetrics();

} // namespace mod_System
