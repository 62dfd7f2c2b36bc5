#pragma once

// The database-reference object of the drawing engine. It lives above the
// engine root, which takes it through its slot maker; a slot this library
// does not fill answers nullptr.

#include "api/CadSlots.h"
#include "api/EngineObject.h"

#include <memory>

namespace caddbref {

std::unique_ptr<cadapi::EngineObject> makeDbRefObject(cadapi::CadSlot slot);

} // namespace caddbref
