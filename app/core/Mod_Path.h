#pragma once

// Small pure functions on path texts, the kind of system the program runs on
// and the display names of printer paper codes. They show no messages.

#include <string>
#include <string_view>

namespace Mod_Path {

// The text before its first NUL character (API buffers), else the whole text.
std::string gfCutAtNull(std::string_view text);

// Paths are split at "\" and at the native "/", whichever comes last.

// The part after the last separator; the whole path when it has none or ends
// with one; "" for "".
std::string gfGetFileName(std::string_view path);
// The file name without its extension: cut before the last "." that is not
// its first character; "" when the path ends with a separator.
std::string gfGetFileTitle(std::string_view path);
// The part up to and including the last separator; "" when there is none.
std::string gfGetFolderPath(std::string_view path);

// Code of the running Windows version: 1 95, 2 98, 3 Me, 4 NT 4.0, 5 2000,
// 6 XP, 0 anything else. This system is none of them, so it is always 0.
long gfGetOSKind();

// Japanese display name of a printer paper code; "" for an unknown code.
std::string gfGetPaperName(long paperCode);

} // namespace Mod_Path
