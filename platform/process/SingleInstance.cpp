#include "process/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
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
} // namespace

SingleInstance::SingleInstance(const std::string& dataFolder)
    : m_path(dataFolder + "/velkan.lock")
{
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
    }
}

SingleInstance::~SingleInstance()
{
    // Closing releases the lock; the file stays, so a copy starting at this
    // moment never locks a file about to be unlinked.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace process
