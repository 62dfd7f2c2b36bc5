#pragma once

// Text helpers of the drawing engine: folder paths without their last
// separator, and comma lists split into a growing 1-based array.

#include <string>
#include <vector>

namespace cadcontrol::mod_FileCharacter {

// Trimmed of blanks; a text longer than 3 characters loses one trailing
// "\" (or "/"), so a drive root keeps its separator.
std::string gfTrimLastBackSlash(const std::string& text);

// Splits at every ","; elements 1 to the count receive the pieces as they
// stand (element 0 is not filled). The array starts with initialSize as its
// upper bound and grows by 10 when a piece does not fit. Answers the count.
long gsSplitComma(const std::string& text, long& count, long initialSize, std::vector<std::string>& items);

} // namespace cadcontrol::mod_FileCharacter
