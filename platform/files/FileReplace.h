#pragma once

// Replacing a file whole without ever losing the old one (the drawing
// files, the PDF writer's backup rule): the new bytes go to
// a temporary file beside the target and are flushed to disk; the old file is
// moved aside under its backup name ("plan.QXC" gives "plan.Pha"), the
// temporary file takes the target's name and the backup is dropped. Any
// failure leaves the old file under its own name and no temporary file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// The backup name: the name up to its last "." followed by "Pha", or ".Pha"
// appended when the file name has no dot.
std::string backupNameOf(const std::string& target);

// The first backup name that no file has: a file already holding the backup
// name may be the user's own (or the backup of a sister file: plan.QXC and
// plan.DXF share plan.Pha), so "plan(2).Pha", "plan(3).Pha" ... follow.
std::string freeBackupNameOf(const std::string& target);

// Writes bytes as the whole file at path. 0 when written, else the run-time
// error number (70 a read-only target or folder, 61 a full disk, 75 other).
long replaceFile(const std::string& path, std::string_view bytes);

// Writes bytes as the whole file at path, keeping no backup: through a work
// file beside it, flushed and closed, that takes the name in one rename, so
// the name holds the old file or the whole new one, never a part. 0 when
// written, else the run-time error number as replaceFile answers it.
long writeWholeFile(const std::string& path, std::string_view bytes);

// The run-time error number of a failed file operation's errno: 61 no space
// (or quota), 70 no permission or a read-only volume, 76 no such folder, 75
// any other.
long errorNumberOf(int err);

// Moves a file without ever replacing one that already has the new name:
// 0, else the errno.
int moveNoReplace(const std::string& from, const std::string& to);

// Faults injected by tests: a write that fails once n bytes are written, a
// rename of the temporary file that fails.
struct ReplaceFaults
{
    long failWriteAt = -1;
    bool failRename = false;
};
void setReplaceFaultsForTests(const ReplaceFaults& faults);

} // namespace files
