#include "process/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace process {

namespace {
// A lock of the open file rather than of the process, so two objects of one
// process exclude each other as two processes do; where the system lacks
// such locks, the classic per-process lock. Both reach a shared folder's
// server. A copy that may read the lock file but not write it (another
// user's folder) takes a shared lock (F_RDLCK): it meets the holder's lock
// as the holder's lock meets it, so neither copy runs beside the other.
bool lockWhole(int fd, short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return true;
    if (errno != EINVAL)
        return false;
#endif
    return ::fcntl(fd, F_SETLK, &whole) == 0;
}

// The folder itself, locked by every copy that may read it: a read-only
// folder (or volume) without a lock file, which no copy can make, is still
// held by the first copy. Open-file locks of the whole file, as above; a
// system or server that does not lock folders leaves the lock file alone
// to guard. False only when another copy holds the folder.
bool lockFolder(const std::string& folder, int& fd)
{
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    fd = -1;
    return !held;
}
} // namespace

SingleInstance::SingleInstance(const std::string& dataFolder)
    : m_path(dataFolder + "/velkan.lock")
{
    if (!lockFolder(dataFolder, m_folderFd))
        return;
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_acquired = lockWhole(m_fd, F_WRLCK);
    } else {
        // A lock file this user may only read is still the holder's.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            m_acquired = true;
            return;
        }
        m_acquired = lockWhole(m_fd, F_RDLCK);
    }
    if (!m_acquired) {
        ::close(m_fd);
        m_fd = -1;
        release();
    }
}

void SingleInstance::release()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

SingleInstance::~SingleInstance()
{
    // Closing releases the lock; the file stays, so a copy starting at this
    // moment never locks a file about to be unlinked.
    if (m_fd >= 0)
        ::close(m_fd);
    release();
}

} // namespace process
