#pragma once

// The ToUnicode character map of a PDF font whose strings are CP932 bytes
// (the Shift-JIS encodings of the Japanese fonts the program's PDFs carry).
// Without it a viewer takes a character's Unicode value from the font's
// character collection, which gives the hyphen, the wave dash and the
// full-width minus other values than the text had (U+2011, U+301C, U+2212),
// so searching and copying would not find what is printed.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace text {

// The character codes of CP932 bytes: one byte, or lead byte * 256 + trail
// byte. Added to `codes`.
void collectCp932Codes(std::string_view bytes, std::set<std::uint16_t>& codes);

// The CMap program (PDF syntax, LF line ends) mapping each of `codes` to
// the character CP932 gives it; codes CP932 leaves undefined are left out.
std::string cp932ToUnicodeCMap(const std::set<std::uint16_t>& codes);

} // namespace text
