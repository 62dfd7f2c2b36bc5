#pragma once

// VB's string functions on UTF-8 texts, counting characters (code points),
// not bytes. Positions are 1-based as in VB; a bad position or length raises
// error 5.

#include <cstddef>
#include <string>
#include <string_view>

namespace vb {

// Blanks are the half-width space and the full-width space U+3000.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
long Len(std::string_view s);

// Character position of `find` in `s` from `start`, 0 when absent; an empty
// `find` gives `start` when it lies within `s`.
long InStr(std::string_view s, std::string_view find);
long InStr(long start, std::string_view s, std::string_view find);

} // namespace vb
