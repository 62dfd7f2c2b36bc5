#pragma once

// Test hook: a volume that has no room left. Every write of SQLite to a file
// under the chosen folder (the database, its journal) fails as a full disk
// fails, below the layer, so each path that writes meets the refusal as it
// would meet it on a full volume. The program never turns it on.

#include <string>

namespace ado {

// Files under `folder` take no more bytes from now on; "" makes room again.
void setFullDisk(const std::string& folder);

// Makes the connections opened from now on reach their files through the
// hook (a pass-through while no folder is full).
void installFullDiskHook();

} // namespace ado
