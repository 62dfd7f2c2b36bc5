#pragma once

// The program's options in the registry, the program that opens drawings
// by default, and the look-up of the companion products from the registry
// entries they leave.

#include <string>

namespace Mod_Registry {

// The value as text (rendered by its type); "" when it cannot be read.
// HKEY_CURRENT_USER first, HKEY_LOCAL_MACHINE only when the user has no such key.
std::string gfGetRegString(const std::string& key, const std::string& name);
// Writes REG_SZ; 0 or the Win32 error code.
long gfSetRegString(const std::string& key, const std::string& name, const std::string& text);

std::string gfGetOptionsKey();

// Reads the eight options with their defaults, then writes all eight back.
void gsLoadOptions(std::string& importPath, std::string& exportPath, std::string& backupPath,
                   long& enterMode, long& dxfRelease, std::string& cadExePath, long& heronDialog,
                   long& linkCadType);
// Writes the eight options in order, stopping at the first failed write.
// 0 when all were written, otherwise the Win32 error code of that write.
long gfSaveOptions(const std::string& importPath, const std::string& exportPath,
                   const std::string& backupPath, long enterMode, long dxfRelease,
                   const std::string& cadExePath, long heronDialog, long linkCadType);
long gfSaveDxfRelease(long release);
// The program the desktop opens drawing files with; "" when none.
std::string gfFindCadExePath();

// Companion products.
std::string gfGetLinkedProductDir();
std::string mfGetInstalledDir(const std::string& product);
long gfGetPhotoDBPath(std::string& dbFolder, std::string& picFolder);
long mfGetPhotoDBPathOf(const std::string& product, std::string& dbFolder, std::string& picFolder);

// Registry names of the two products.
inline constexpr const char kNortea[] = "ノルテア";
inline constexpr const char kSorahei[] = "ソラヘイシステムV1.0";

} // namespace Mod_Registry
