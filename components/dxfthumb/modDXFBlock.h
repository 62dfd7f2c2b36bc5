#pragma once

// The BLOCKS section: each block's name, base point and entity records, kept
// for the block references of the ENTITIES section that follows.

#include "dxfthumb/modDXFMain.h"

namespace modDXFBlock {

long gfReadBlocksSection(modDXFMain::DxfReadState& state);

} // namespace modDXFBlock
