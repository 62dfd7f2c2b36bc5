#pragma once

// Files as the user may meet them on a shared machine: another user's file
// that this user may not read, and a file another program holds locked.
// Root reads every file; while an Unreadable lives, the calling thread gives
// up the rights that let it, so another user's file of mode 600 is closed
// to it as it is to an ordinary user.

#include <filesystem>
#include <fstream>
#include <memory>
#include <linux/capability.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace filefaults {

// The rights that let root past a file's permissions, given up by the
// calling thread until the end of the scope (nothing for another user).
class DroppedRights
{
public:
    explicit DroppedRights(unsigned rights)
    {
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~rights;
        m_dropped = ::syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~DroppedRights()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    DroppedRights(const DroppedRights&) = delete;
    DroppedRights& operator=(const DroppedRights&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// `file` made another user's, mode 600, unreadable to this thread until the
// end of the scope (then given back).
class Unreadable
{
public:
    explicit Unreadable(std::filesystem::path file) : m_file(std::move(file))
    {
        struct stat st{};
        ::stat(m_file.c_str(), &st);
        m_uid = st.st_uid;
        m_gid = st.st_gid;
        m_mode = st.st_mode & 07777;
        if (::geteuid() != 0) {
            ::chmod(m_file.c_str(), 0);
            return;
        }
        if (::chown(m_file.c_str(), 65534, 65534) != 0)
            return;
        ::chmod(m_file.c_str(), 0600);
        m_rights = std::make_unique<DroppedRights>((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    }
    ~Unreadable()
    {
        m_rights.reset();
        if (::geteuid() == 0 && ::chown(m_file.c_str(), m_uid, m_gid) != 0) {
            // Left to the user nobody; the test's folder is removed anyway.
        }
        ::chmod(m_file.c_str(), m_mode);
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

private:
    std::filesystem::path m_file;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    mode_t m_mode = 0644;
    std::unique_ptr<DroppedRights> m_rights;
};

// `file` made read-only (mode 444) until the end of the scope: root too
// may not write it from this thread, as an ordinary user may not.
class ReadOnly
{
public:
    explicit ReadOnly(std::filesystem::path file) : m_file(std::move(file))
    {
        struct stat st{};
        ::stat(m_file.c_str(), &st);
        m_mode = st.st_mode & 07777;
        ::chmod(m_file.c_str(), 0444);
        m_rights = std::make_unique<DroppedRights>(1u << CAP_DAC_OVERRIDE);
    }
    ~ReadOnly()
    {
        m_rights.reset();
        ::chmod(m_file.c_str(), m_mode);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    std::filesystem::path m_file;
    mode_t m_mode = 0644;
    std::unique_ptr<DroppedRights> m_rights;
};

// Another program's lock on a sound data file: it holds the file exclusively
// (as one writing it does), so no reader may look in until it lets go.
class ForeignLock
{
public:
    explicit ForeignLock(const std::filesystem::path& file)
    {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~ForeignLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};

// Spoils the header of page `page` (counted from 1, never the first) of an
// SQLite file: the file still opens, a read of that page fails.
inline void damagePage(const std::filesystem::path& file, long page)
{
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char size[2];
    bytes.seekg(16);
    bytes.read(reinterpret_cast<char*>(size), 2);
    bytes.seekp(std::streamoff((size[0] << 8) | size[1]) * (page - 1));
    bytes.put('\x7f');
}

} // namespace filefaults
