#pragma once

// The TABLES section: read through without effect.

#include "dxfthumb/modDXFMain.h"

namespace modDXFTable {

long gfReadTablesSection(modDXFMain::DxfReadState& state);

} // namespace modDXFTable
