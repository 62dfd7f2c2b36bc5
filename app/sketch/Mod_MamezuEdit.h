#pragma once

// Sketch files handed to an editor, tracked in T豆図情報W until their edits
// are stored back. A registration keeps where the file belongs and the
// file's length and SHA-256 as handed out: the file has changed when its
// bytes differ, whenever within the second it was saved. A registered file
// is never overwritten and its row never replaced before its changes are
// stored; storing and removing the row are one transaction.

#include <string>

namespace Mod_MamezuEdit {

// The working file is written from the stored sketch (unless it is already
// registered) and registered: 0 registered, or already registered (its
// changes stored first); -1 there is no sketch to hand out; 1 the look-up
// or the store failed; otherwise the insert's error number (after its
// message).
long gfRegistMamezuEdit(long sysId, long edaNo, const std::string& mamezuNo,
                        const std::string& table, const std::string& column,
                        const std::string& path);
// 0 done; -1 the path is not registered; 1 failure (the row stays).
long gfUpdateMamezuFromFile(const std::string& path, bool deleteRow);
// 0 the file was absent or is deleted; -1 it is registered and stays; 1
// the look-up failed.
long gfDeleteMamezuWorkFile(const std::string& folder, const std::string& fileName);
// 1 registered, 0 not, -1 the look-up failed.
long isRegistered(const std::string& path);
// Every registration left by an earlier run: changed files are stored
// back, then the rows removed. The number of rows that stay (failures).
long storeBackEarlierRun();

} // namespace Mod_MamezuEdit
