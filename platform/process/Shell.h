#pragma once

// What the desktop knows about files: the program that opens a kind of file
// (xdg-mime and the desktop entries) and opening a document or folder with
// it (xdg-open). Both run their helpers with argument lists.

#include <string>

namespace process {

// The full path of the program the desktop opens `file` with (its type is
// taken from the file name and contents); "" when there is none.
std::string associatedProgram(const std::string& file);

// Opens a document or folder in its associated program; false when that
// cannot be started.
bool openDocument(const std::string& path);

// The executable named by the Exec line of a desktop entry file, as a full
// path; "" when the entry has none or it cannot be found.
std::string desktopEntryProgram(const std::string& desktopFile);

} // namespace process
