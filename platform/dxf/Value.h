#pragma once

// Conversion of DXF value texts as the program's readers convert them:
// blanks around the number are allowed, the decimal point is ".", an integer
// target rounds halves to the even neighbour. A text that is no number, or
// whose number does not fit the target, gives no value.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dxf {

// A group-code line: a 32-bit integer.
std::optional<std::int32_t> toGroupCode(std::string_view text);
std::optional<double> toDouble(std::string_view text);
std::optional<std::int16_t> toInt16(std::string_view text);

} // namespace dxf
