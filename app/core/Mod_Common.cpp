#include "core/Mod_Common.h"

#include "vb/Conversions.h"

namespace Mod_Common {

std::string gfVarToStr(const vb::Variant& value) { return vb::CStr(value); }

} // namespace Mod_Common
