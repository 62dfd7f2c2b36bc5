#pragma once

// The ANSI code page of the program's files and byte formats: Shift-JIS as
// Windows extends it (CP932). Code works in UTF-8; bytes are made only where a
// file or a width measurement needs them.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// UTF-8 to CP932 bytes. A character CP932 cannot hold becomes "?", as the
// Windows conversion does with its default character.
std::string toCp932(std::string_view utf8);

// CP932 bytes to UTF-8. An invalid or truncated byte sequence becomes U+FFFD
// for that byte, so a damaged file still yields text.
std::string fromCp932(std::string_view bytes);

// Width of a text in CP932 bytes (VB's LenB of an ANSI string): half-width
// characters count 1, full-width ones 2.
std::size_t lenB(std::string_view utf8);

// True when the code point takes one byte in CP932 (ASCII, half-width katakana).
bool isHalfWidth(char32_t cp);

// True when CP932 holds the character (toCp932 writes it as itself, not as
// "?"). Characters beyond U+FFFF never are.
bool inCp932(char32_t cp);

// True for an ideograph CP932 holds only in its extension rows (the
// NEC-selected and IBM extensions: 髙, 﨑, 德, 隆 ...): readers' standard
// Japanese faces know these codes as other glyphs or not at all.
bool inExtensionRows(char32_t cp);

// StrConv wide: ASCII and half-width katakana become full width; a half-width
// kana followed by its voicing mark becomes one voiced kana.
std::string toWide(std::string_view utf8);

// StrConv narrow: the reverse; voiced kana become a kana and its mark.
std::string toNarrow(std::string_view utf8);

// UTF-8 helpers shared by the layers that walk texts character by character.
std::u32string toUtf32(std::string_view utf8);
std::string toUtf8(std::u32string_view cps);
void appendUtf8(std::string& out, char32_t cp);

} // namespace text
