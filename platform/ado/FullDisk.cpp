/*
 * Puts a layer over SQLite's default file system (VFS) that can make one folder behave as a full
 * disk. Each file opened through it carries its path, and a write to a file under the chosen
 * folder returns SQLITE_FULL before the real file is touched. Other file operations go to the real
 * VFS, except memory mapping, which is declined. The layer must be installed before a database is
 * opened, since a connection picks its VFS then; the folder may change later and also affects
 * files already open.
 */
#include "ado/FullDisk.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace ado {

namespace {

std::mutex g_mutex;
// Empty means that no folder counts as full. Guarded by g_mutex, as writes on one thread may meet
// a change of folder on another.
std::string g_fullFolder;

bool isFull(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    // The character after the prefix must be a slash or the end: "/data/a" covers "/data/a/x.db"
    // but not "/data/ab/x.db".
    return !g_fullFolder.empty() && path.compare(0, g_fullFolder.size(), g_fullFolder) == 0 &&
           (path.size() == g_fullFolder.size() || path[g_fullFolder.size()] == '/');
}

sqlite3_vfs* g_real = nullptr;

// Our file: the real file of the system's VFS follows it in the same block.
struct File
{
    // Must stay the first member: SQLite sees only a sqlite3_file pointer, which the methods cast
    // back to File.
    sqlite3_file base;
    sqlite3_file* real;
    // A raw owned pointer, because SQLite supplies the block as plain memory and runs no
    // constructor or destructor on it. xOpen allocates the string and xClose deletes it.
    std::string* path;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f)
{
    File* file = reinterpret_cast<File*>(f);
    // The real file lives inside SQLite's block, so it is closed here but not freed.
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    file->path = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    if (isFull(*reinterpret_cast<File*>(f)->path))
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    // Passed on even in a full folder: only xWrite refuses.
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// Memory-mapped reads are left to SQLite's ordinary reads.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*)
{
    // Nothing to release, since xFetch never hands out a page.
    return SQLITE_OK;
}

// The entries are matched by position. The leading 3 is the interface version, which tells SQLite
// that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,       xClose,       xRead,      xWrite,   xTruncate,   xSync,
    xFileSize, xLock,      xUnlock,    xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap, xFetch,     xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null
    // until everything is ready.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The real VFS may set its methods and still fail. SQLite will not call our xClose in that
        // case, so the real file has to be closed here.
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        return rc;
    }
    // SQLite passes a null name for temporary files; the empty path stored for them matches no
    // folder.
    file->path = new std::string(name ? name : "");
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // These calls swap in g_real as the first argument, so the real VFS works with its own record
    // and not with ours.
    return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return g_real->xDlOpen(g_real, name);
}
void xDlError(sqlite3_vfs*, int n, char* out)
{
    g_real->xDlError(g_real, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return g_real->xDlSym(g_real, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h)
{
    g_real->xDlClose(g_real, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out)
{
    return g_real->xRandomness(g_real, n, out);
}
int xSleep(sqlite3_vfs*, int us)
{
    return g_real->xSleep(g_real, us);
}
int xCurrentTime(sqlite3_vfs*, double* out)
{
    return g_real->xCurrentTime(g_real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out)
{
    return g_real->xGetLastError(g_real, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

// Static because SQLite keeps the pointer after registration.
sqlite3_vfs g_vfs;

} // namespace

void installFullDiskHook()
{
    // A second run would find this layer as the default and make it forward to itself without end.
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_real = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        // Version 2 adds xCurrentTimeInt64. The system call entries of version 3 are not offered
        // and stay null.
        g_vfs.iVersion = 2;
        // SQLite allocates this many bytes per file: our struct, then the real VFS's own. With a
        // 24-byte File and 120 for the real one, that is 144.
        g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "velkan-fulldisk";
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes this the default VFS, so Connection::Open, which names none, goes through
        // it.
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

void setFullDisk(const std::string& folder)
{
    installFullDiskHook();
    std::lock_guard lock(g_mutex);
    g_fullFolder = folder;
    // isFull looks for the slash right after the folder, so "/data/" is kept as "/data".
    while (g_fullFolder.size() > 1 && g_fullFolder.back() == '/')
        g_fullFolder.pop_back();
}

} // namespace ado
