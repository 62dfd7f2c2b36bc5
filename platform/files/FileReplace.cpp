/*
 * Puts new bytes under a file name by way of a work file in the same folder, so the target's name
 * is never given to a half-written file. Both public writers build that file with writeWorkCopy;
 * writeWholeFile then renames it straight over the target, while replaceFile first moves the old
 * file to a free backup name and drops it once the new one is in place. Inside, failures travel as
 * errno values and become run-time error numbers on return from the writers. Test faults sit in
 * one shared record that writeAll and both writers consult.
 */
#include "files/FileReplace.h"
#include "files/WorkFiles.h"

#include "vb/Error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Function-local, so it exists from the first call whatever order other files' statics are built
// in.
ReplaceFaults& faults()
{
    static ReplaceFaults f;
    return f;
}

bool exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link pointing nowhere still counts as holding the name.
    return ::lstat(path.c_str(), &st) == 0;
}

// Whatever is not listed falls to the general access error: an EIO, for one, gives 75.
long errorOf(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return vb::ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT: return vb::ErrDiskFull;
    case ENOENT: return vb::ErrPathNotFound;
    default: return vb::ErrPathFileAccess;
    }
}

} // namespace

int moveNoReplace(const std::string& from, const std::string& to)
{
    // With this flag the kernel checks the new name and moves the file in a single step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two mean that the file system or the kernel lacks the flag; any other errno is a real
    // failure and is final.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // Plain rename silently replaces an existing file, so the name must be looked up first.
    if (exists(to))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

namespace {

// The work file has to share the target's folder, since rename cannot cross file systems.
// "plan.QXC" gives ".", "/plan.QXC" gives "/", "/d/plan.QXC" gives "/d".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Writes everything to fd; errno on failure.
int writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    const long failAt = faults().failWriteAt;
    while (done < bytes.size()) {
        std::size_t n = bytes.size() - done;
        // With failWriteAt 3 and 13 bytes, the first pass is cut to 3 bytes and the second answers
        // ENOSPC; 0 fails before any write, and a negative value turns this off.
        if (failAt >= 0) {
            if (done >= static_cast<std::size_t>(failAt))
                return ENOSPC;
            n = std::min(n, static_cast<std::size_t>(failAt) - done);
        }
        const ssize_t w = ::write(fd, bytes.data() + done, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<std::size_t>(w);
    }
    if (failAt >= 0 && done >= static_cast<std::size_t>(failAt) && failAt < static_cast<long>(bytes.size()))
        return ENOSPC;
    // The contents must be on disk before the caller renames, or a crash could leave the name on
    // an incomplete file.
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

void setReplaceFaultsForTests(const ReplaceFaults& f) { faults() = f; }

std::string backupNameOf(const std::string& target)
{
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = target.find_last_of('.');
    // A dot before the name belongs to a folder: in "/d.v2/plan" the dot is at 2 and the name
    // starts at 6, so the suffix is appended.
    if (dot == std::string::npos || dot < nameStart)
        return target + ".Pha";
    return target.substr(0, dot + 1) + "Pha";
}

std::string freeBackupNameOf(const std::string& target)
{
    const std::string base = backupNameOf(target);
    std::string name = base;
    // Both forms of backup name end in the four characters ".Pha", so cutting four off "plan.Pha"
    // leaves "plan" to take the number.
    for (int n = 2; exists(name); ++n)
        name = base.substr(0, base.size() - 4) + "(" + std::to_string(n) + ").Pha";
    return name;
}

namespace {

// The bytes in a new work file beside `path`, flushed and closed, with the
// permissions of the file it will replace (`had`, `st`). 0 and the work
// file's name, or the errno (no work file left).
int writeWorkCopy(const std::string& path, std::string_view bytes, bool had, const struct stat& st,
                  std::string& temp)
{
    if (const int made = makeWorkFile(folderOf(path), temp); made != 0)
        return made;
    // makeWorkFile closes the file it creates and hands back only its name, so it is opened again
    // here.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        // Kept before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        return err;
    }
    int err = writeAll(fd, bytes);
    // close can report a late write error; an earlier error takes precedence.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    // The mask drops the file-type bits. Without an old file st is unset and must not be read.
    if (err == 0 && had)
        ::chmod(temp.c_str(), st.st_mode & 07777);
    if (err != 0)
        ::unlink(temp.c_str());
    return err;
}

// The folder's entry for a renamed file reaches the disk with it.
void syncFolderOf(const std::string& path)
{
    // A rename changes the folder, not the file, so the folder needs its own fsync. Failure is
    // ignored because the new file already has its name.
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

long errorNumberOf(int err) { return errorOf(err); }

long writeWholeFile(const std::string& path, std::string_view bytes)
{
    struct stat st;
    const bool had = ::stat(path.c_str(), &st) == 0;
    if (had && S_ISDIR(st.st_mode))
        return vb::ErrPathFileAccess;
    std::string temp;
    int err = writeWorkCopy(path, bytes, had, st, temp);
    if (err == 0) {
        if (faults().failRename)
            err = EIO;
        else if (::rename(temp.c_str(), path.c_str()) != 0)
            err = errno;
        if (err != 0)
            ::unlink(temp.c_str());
    }
    if (err != 0)
        return errorOf(err);
    syncFolderOf(path);
    return 0;
}

long replaceFile(const std::string& path, std::string_view bytes)
{
    struct stat st;
    const bool had = ::stat(path.c_str(), &st) == 0;
    if (had && S_ISDIR(st.st_mode))
        return vb::ErrPathFileAccess;
    // A read-only file is the user's wish, even where the folder (or the
    // superuser) would let a rename replace it.
    if (had && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return vb::ErrPermissionDenied;

    // A work file: one left by a killed save is swept like every other.
    std::string temp;
    // Done before the old file is touched, so a full disk ends the save with the target still in
    // place.
    int err = writeWorkCopy(path, bytes, had, st, temp);
    if (err != 0)
        return errorOf(err);
    std::string backup;
    if (had) {
        backup = freeBackupNameOf(path);
        err = moveNoReplace(path, backup);
        // An empty name tells the steps below that no backup was made, so they neither move nor
        // delete a file of that name.
        if (err != 0)
            backup.clear();
    }
    if (err == 0) {
        if (faults().failRename)
            err = EIO;
        else if (::rename(temp.c_str(), path.c_str()) != 0)
            err = errno;
        // If the move back fails too, the error return below skips the final unlink, and the old
        // bytes stay under the backup name.
        if (err != 0 && !backup.empty() && moveNoReplace(backup, path) == 0)
            backup.clear();
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        return errorOf(err);
    }
    // Only now does the target's name hold the new file, so the old one can go.
    if (!backup.empty())
        ::unlink(backup.c_str());
    return 0;
}

} // namespace files
