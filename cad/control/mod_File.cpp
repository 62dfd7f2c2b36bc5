/*
 * Does the engine's file work with POSIX and standard library calls and turns their errno values
 * into run-time error numbers. Streams opened by number live in a table kept per thread, so a
 * number must be used and closed on the thread that opened it. Deletion tests for existence first
 * and reports a refusal through the current root's message box. The path part functions only cut
 * text and do not touch the disk.
 */
#include "control/mod_File.h"

#include "ado/Recordset.h"

#include "api/CadRoot.h"
#include "control/MOD_CadMain.h"
#include "vb/Error.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace cadcontrol::mod_File {

namespace {

// Slot 0 stays unused so that file numbers 1 to 255 index the array directly; a null slot is a
// free number.
std::array<std::FILE*, 256>& files()
{
    thread_local std::array<std::FILE*, 256> f{};
    return f;
}

long errorOf(int err)
{
    switch (err) {
    case ENOENT: return vb::ErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return vb::ErrPermissionDenied;
    case ENOSPC: return vb::ErrDiskFull;
    case EISDIR: return vb::ErrPathFileAccess;
    default: return vb::ErrPathFileAccess;
    }
}

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/"); }
bool endsWithSeparator(const std::string& path) { return !path.empty() && (path.back() == '\\' || path.back() == '/'); }

// The last dot of a file name that is not its first character.
std::size_t extensionDot(const std::string& name)
{
    // ".profile" has no extension, while "a.tar.gz" splits at its last dot into "a.tar" and "gz".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
}

void warn(const std::string& text, const std::string& title)
{
    // Without a current root on this thread no message appears; the caller still gets the error
    // number.
    if (cadapi::CadRoot* root = MOD_CadMain::gclsCadMain())
        root->ui().MsgBox(text, 48, title);
}

} // namespace

std::FILE* fileOf(short fileNo)
{
    return fileNo >= 1 && fileNo <= 255 ? files()[static_cast<std::size_t>(fileNo)] : nullptr;
}

long gfOpenFile(short& fileNo, const std::string& path, short kind, bool binary)
{
    fileNo = 0;
    // The lowest free number is chosen, but its slot is filled only after fopen succeeds, so a
    // failed open uses up no number.
    for (short n = 1; n <= 255; ++n) {
        if (!files()[static_cast<std::size_t>(n)]) {
            fileNo = n;
            break;
        }
    }
    if (fileNo == 0)
        return 67; // too many files
    const char* mode = nullptr;
    switch (kind) {
    case 0: mode = "rb"; break;
    case 1: mode = "wb"; break;
    case 2: mode = binary ? "r+b" : "ab"; break;
    default: return 0;
    }
    if (binary && kind == 2 && !fs::exists(path)) {
        // Read and write access creates a missing file, as the runtime does.
        if (std::FILE* created = std::fopen(path.c_str(), "wb"))
            std::fclose(created);
    }
    std::error_code ec;
    // On Linux fopen with "rb" succeeds on a folder and only the reading fails, so folders are
    // turned away first.
    if (fs::is_directory(path, ec))
        return vb::ErrPathFileAccess;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return errorOf(errno);
    files()[static_cast<std::size_t>(fileNo)] = f;
    return 0;
}

long gfCloseFile(short& fileNo)
{
    std::FILE* f = fileOf(fileNo);
    if (!f)
        return vb::ErrBadFileNameOrNumber;
    // The slot is freed before fclose because the stream is unusable afterwards, even when closing
    // reports an error.
    files()[static_cast<std::size_t>(fileNo)] = nullptr;
    return std::fclose(f) == 0 ? 0 : errorOf(errno);
}

long gfIsFileExist(const std::string& path, short attributes)
{
    if (path.empty())
        return -1;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // A missing path is no error here and leads to the answer 1 below; other failures give their
    // error number.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return errorOf(ec.value());
    if (!fs::exists(st))
        return 1;
    if (fs::is_directory(st) && (attributes & 16) == 0)
        return 1;
    return 0;
}

short gfIsFileExistByAPI(const std::string& path)
{
    if (path.empty())
        return 1;
    const std::size_t sep = lastSeparator(path);
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (name.find_first_of("*?") == std::string::npos) {
        std::error_code ec;
        return fs::exists(path, ec) ? 0 : 1;
    }
    const std::string folder = sep == std::string::npos ? "." : path.substr(0, sep + 1);
    std::error_code ec;
    // The name is matched as a pattern against the folder's entries, subfolders included. A folder
    // that cannot be read counts as no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (::fnmatch(name.c_str(), it->path().filename().c_str(), 0) == 0)
            return 0;
    return 1;
}

long gfDeleteFile(const std::string& path)
{
    if (gfIsFileExistByAPI(path) != 0)
        return 0;
    if (::unlink(path.c_str()) == 0)
        return 0;
    const long err = errorOf(errno);
    warn("アクセスが拒否されました。\r\n対象ﾌｧｲﾙ：" + path, "ファイル削除エラー");
    return err;
}

long gfWriteByteFile(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    const fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec))
        return vb::ErrPathFileAccess;
    // The temporary file lies in the target's own folder because rename cannot move a file to
    // another file system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errorOf(errno);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const long err = errorOf(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return err;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped and the result is an
    // empty file.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fsync sends the bytes to the disk before rename puts the new file under the target's name.
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    const int writeErr = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        ::unlink(temp.c_str());
        return errorOf(writeErr);
    }
    // rename replaces an existing target in one step, so a reader finds either the old file or the
    // new one.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const long err = errorOf(errno);
        ::unlink(temp.c_str());
        return err;
    }
    return 0;
}

std::string gfGetFileNamePart(const std::string& path)
{
    const std::size_t sep = lastSeparator(path);
    // A path that ends in a separator comes back whole: "C:\work\" stays as it is, while
    // "C:\work\a.txt" gives "a.txt".
    if (sep == std::string::npos || sep + 1 == path.size())
        return path;
    return path.substr(sep + 1);
}

std::string gfGetFileTitlePart(const std::string& path)
{
    // gfGetFileNamePart would return the whole path here, and its folder text would be taken for a
    // file name.
    if (endsWithSeparator(path))
        return {};
    const std::string name = gfGetFileNamePart(path);
    const std::size_t dot = extensionDot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string gfGetExtensionPart(const std::string& path)
{
    if (endsWithSeparator(path))
        return {};
    const std::string name = gfGetFileNamePart(path);
    const std::size_t dot = extensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string gfGetFolderPart(const std::string& path)
{
    const std::size_t sep = lastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

long gfGetFileVersionText(const std::string&, std::vector<std::string>&) { return -1; }

long gfGetFieldBytes(std::vector<std::uint8_t>& bytes, ado::Field& field)
{
    if ((field.Attributes() & ado::adFldLong) == 0)
        return 1;
    const long size = field.ActualSize();
    if (size <= 0)
        return -1;
    try {
        vb::Bytes read = field.GetChunk(size);
        // The value is read in one chunk, and bytes is replaced only when the chunk has the full
        // size, so a short read leaves it alone.
        if (static_cast<long>(read.size()) != size)
            return 1;
        bytes = std::move(read);
        return 0;
    } catch (...) {
        return 1;
    }
}

} // namespace cadcontrol::mod_File
