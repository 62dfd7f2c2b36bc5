#pragma once

// Where a line of Japanese text may break, as the printed pages break it
// (the basic rules of Japanese typesetting): never inside a number with its
// sign, separators, decimals and unit (or a Latin word), between a number and
// its counter or the word that numbers it (「その２」), inside a range, before
// a small kana, the prolonged sound mark, a closing mark or punctuation, or
// after an opening mark. The screen's boxes and grid cells and the pages all
// break by this one rule, so a text reads alike on screen and on paper.

#include <string>
#include <string_view>

namespace text {

// Whether a line may not break between the code points a and b.
bool keptTogether(char32_t a, char32_t b);
// The same, knowing the character before a (0 at a text's start): a counter
// of two characters after a number ("③工区") stays whole.
bool keptTogether(char32_t before, char32_t a, char32_t b);

// Where a line of the UTF-16 `text` that starts at `start` and would hold
// the units up to `end` ends by the rule above: `end` where a line may end
// there (or the text ends there), else the last place before it where one
// may; `end` still where the line is all one run (it breaks where it fills
// its width, as on the page).
std::size_t lineEnd(std::u16string_view text, std::size_t start, std::size_t end);

// The word joiner (U+2060): a mark of no width that forbids a break where
// it stands, as the screen's own line breaking reads it.
constexpr char32_t WordJoiner = 0x2060;

// `text` (UTF-16) with a word joiner between every two characters
// keptTogether holds, where the screen's line breaking would otherwise
// allow a break: what a box on screen lays out for the text it shows.
std::u16string withJoiners(const std::u16string& text);

} // namespace text
