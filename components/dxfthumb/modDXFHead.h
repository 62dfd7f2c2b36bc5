#pragma once

// The HEADER section: read through; the drawing's own extents and limits are
// not used, the thumbnail fits what it draws.

#include "dxfthumb/modDXFMain.h"

namespace modDXFHead {

long gfReadHeaderSection(modDXFMain::DxfReadState& state);

} // namespace modDXFHead
