#pragma once

// The drawing control's folder picker for parts: the shared picker with the
// control's captions and messages. The choice goes to gstrSelectFolder.

#include <string>

namespace cadfilesforms {

// Shows the picker modally at the folder (the program's folder when it is
// missing); 0.
long gfShowSelectFolder(const std::string& startFolder);

} // namespace cadfilesforms
