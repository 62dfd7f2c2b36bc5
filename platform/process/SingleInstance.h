#pragma once

// One running copy of the program per data folder: an operating-system lock
// on the file "velkan.lock" in the data folder, and one on the folder
// itself, held for the life of this object. Every copy that sees the folder
// (another login, another user, another machine on a shared folder, a
// read-only folder) meets the same lock, and the system releases it when
// the holder dies, however it dies.

#include <string>

namespace process {

class SingleInstance
{
public:
    explicit SingleInstance(const std::string& dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another copy holds the lock, also for a copy that may
    // read the lock file but not write it (it holds a shared lock then). A
    // folder that does not exist has no data to guard.
    bool acquired() const { return m_acquired; }
    const std::string& lockPath() const { return m_path; }

private:
    void release();
    int m_fd = -1;
    int m_folderFd = -1;
    std::string m_path;
    bool m_acquired = false;
};

} // namespace process
