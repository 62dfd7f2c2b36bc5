#pragma once

// DXF colour numbers (AutoCAD Colour Index, group 62) and the program's RGB
// colours (red + 256 green + 65536 blue). The two directions are separate
// rules, not inverses: a colour written and read back may change.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dxf {

// Splits an RGB colour into its channels.
void gsSplitRgb(std::int32_t rgb, std::int16_t& red, std::int16_t& green, std::int16_t& blue);

// ACI number of an RGB colour (for writing).
int gfRgbToAci(std::int32_t rgb);

// RGB colour of an ACI number (for reading); a negative number reads as its
// absolute value.
std::int32_t gfAciToRgb(int aci);

// The colour a reader keeps for a group 62 value: white reads as black
// (colour 7 is the drawing colour, white only on a black screen).
std::int32_t gfGetDXFColor(std::int16_t aci);

// The colour a reader keeps for a true colour (group 420, 0xRRGGBB, as the
// file's line gives it), white read as black as for a colour number; none
// when the line holds no whole 32-bit number (signed or not), so the colour
// number stands.
std::optional<std::int32_t> gfTrueColourOf(std::string_view value);

} // namespace dxf
