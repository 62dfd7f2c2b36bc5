#pragma once

// The output side's engine objects for the root's slots: the dispatcher with
// its devices, and the stored-figure drawer (callback receiver 1).

#include "api/CadSlots.h"
#include "api/EngineObject.h"

#include <memory>

namespace cadoutput {

// The object of the output or figure-drawer slot; nullptr for every other
// slot (the root then takes its own).
std::unique_ptr<cadapi::EngineObject> makeOutputObject(cadapi::CadSlot slot);

} // namespace cadoutput
