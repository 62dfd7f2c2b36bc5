#pragma once

// DXF line-type names (group 6) and the program's line-type codes:
// 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot.

#include <string_view>

namespace dxf {

// Code of a line-type name, compared without case; unknown names give 0.
int gfGetDXFLineType(std::string_view name);

// Name written for a code; unknown codes write "CONTINUOUS".
std::string_view lineTypeName(int code);

} // namespace dxf
