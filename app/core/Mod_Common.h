#pragma once

// Services shared by the entry forms and data modules.

#include "vb/Variant.h"

#include <string>

namespace Mod_Common {

// The value's text. Null is the caller's fault and raises run-time error 94,
// which reaches the caller's error handling.
std::string gfVarToStr(const vb::Variant& value);

} // namespace Mod_Common
