/*
 * Condenses one stat call into a plain value, so that two readings of a path can be compared with
 * ==.
 */
#include "files/FileState.h"

#include <sys/stat.h>

namespace files {

FileState fileState(const std::string& path)
{
    FileState f;
    struct stat st;
    // Any failed stat, not just a missing file, gives the default state.
    if (::stat(path.c_str(), &st) != 0)
        return f;
    f.exists = true;
    f.device = static_cast<unsigned long long>(st.st_dev);
    f.inode = static_cast<unsigned long long>(st.st_ino);
    f.length = static_cast<long long>(st.st_size);
    // Seconds and nanoseconds join into one integer: 2 s and 5 ns give 2000000005.
    f.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    f.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return f;
}

} // namespace files
