#pragma once

// The engine objects of the Select, Edit and Format groups. They live above
// the engine root, which takes them through its slot maker; a slot this
// library does not fill answers nullptr and the root makes its own.

#include "api/CadSlots.h"
#include "api/EngineObject.h"

#include <memory>

namespace cadedit {

std::unique_ptr<cadapi::EngineObject> makeEditObject(cadapi::CadSlot slot);

} // namespace cadedit
