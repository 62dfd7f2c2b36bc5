#pragma once

// Services shared by the entry forms and data modules.

#include "vb/Variant.h"

#include <string>

namespace Mod_Common {

// The value's text. Null is the caller's fault and raises run-time error 94,
// which reaches the caller's error handling.
std::string gfVarToStr(const vb::Variant& value);

// List queries of the history tables, newest first, and of the work-kind
// symbols by code.
std::string gfSqlSokuteisyaList();
std::string gfSqlKousyuList();
std::string gfSqlSyubetuList();
std::string gfSqlTitleList();
std::string gfSqlKousyuKigouList();

} // namespace Mod_Common
