#pragma once

// Where a line of Japanese text may break, as the printed pages break it:
// never inside a number with its sign, separators, decimals and unit (or a
// Latin word), between a number and its counter, inside a range, before a
// closing mark or after an opening one. The screen's boxes break by the
// same rule, so a text reads alike on screen and on paper.

#include <string>

namespace text {

// Whether a line may not break between the code points a and b.
bool keptTogether(char32_t a, char32_t b);
// The same, knowing the character before a (0 at a text's start): a counter
// of two characters after a number ("③工区") stays whole.
bool keptTogether(char32_t before, char32_t a, char32_t b);

// The word joiner (U+2060): a mark of no width that forbids a break where
// it stands, as the screen's own line breaking reads it.
constexpr char32_t WordJoiner = 0x2060;

// `text` (UTF-16) with a word joiner between every two characters
// keptTogether holds, where the screen's line breaking would otherwise
// allow a break: what a box on screen lays out for the text it shows.
std::u16string withJoiners(const std::u16string& text);

} // namespace text
