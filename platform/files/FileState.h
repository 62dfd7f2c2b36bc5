#pragma once

// What tells a file written anew from one left alone, without reading it:
// its identity (a save through a temporary file puts a new file in place),
// its length and its times of change, to the nanosecond.

#include <string>

namespace files {

struct FileState
{
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long length = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FileState&) const = default;
};

// The state of the file at `path`; `exists` is false when there is none.
FileState fileState(const std::string& path);

} // namespace files
