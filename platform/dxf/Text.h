#pragma once

// Texts inside DXF files are CP932 bytes; the program works in UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace dxf {

std::string decodeText(std::string_view cp932);
std::string encodeText(std::string_view utf8);

// Number of characters of a CP932 text (a double-byte character counts one),
// as the readers count characters to size a text's box.
std::size_t charCount(std::string_view cp932);

} // namespace dxf
