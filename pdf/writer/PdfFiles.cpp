/*
 * Keeps a process-wide map from file numbers to open stdio streams, each with an append position
 * counted by hand. openNew adds an entry; put, putAt, position and flush find it through file(),
 * which throws for an unknown number; close removes it. The map and the next-number counter have
 * no lock, so calls must not overlap.
 */
#include "PdfFiles.h"

#include "vb/Error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace PdfFiles {
namespace {

struct OpenFile
{
    std::FILE* f = nullptr;
    long pos = 0;
};

std::map<int, OpenFile> g_files;
int g_nextNo = 1;

[[noreturn]] void fail(const char* what)
{
    // errno is read before anything else here, since building the exception could change it.
    const int e = errno;
    if (e == ENOSPC || e == EDQUOT)
        throw vb::Error(vb::ErrDiskFull, "PdfFiles", what);
    throw vb::Error(57, "PdfFiles", what); // device I/O error
}

OpenFile& file(int no)
{
    auto it = g_files.find(no);
    if (it == g_files.end())
        throw vb::Error(vb::ErrBadFileNameOrNumber, "PdfFiles", "Bad file name or number");
    return it->second;
}

} // namespace

int openNew(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST || errno == EACCES || errno == EPERM)
            throw vb::Error(vb::ErrPathFileAccess, "PdfFiles", "Path/File access error");
        throw vb::Error(vb::ErrPathNotFound, "PdfFiles", "Path not found");
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        fail("open");
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    // Numbers run from 1 to 511 and start over, stepping past those still open: if 511 went out
    // last and 1 is in use, the next file gets 2.
    while (g_files.count(g_nextNo) || g_nextNo <= 0)
        g_nextNo = g_nextNo >= 511 ? 1 : g_nextNo + 1;
    const int no = g_nextNo;
    g_nextNo = g_nextNo >= 511 ? 1 : g_nextNo + 1;
    g_files[no] = {f, 0};
    return no;
}

void put(int no, std::string_view bytes)
{
    OpenFile& of = file(no);
    if (std::fwrite(bytes.data(), 1, bytes.size(), of.f) != bytes.size())
        fail("write");
    of.pos += long(bytes.size());
}

long position(int no) { return file(no).pos; }

void putAt(int no, long pos, std::string_view bytes)
{
    OpenFile& of = file(no);
    // The last seek goes back to of.pos, which stays unchanged, so the next put appends again. The
    // patched bytes must therefore lie wholly inside what is already written.
    if (std::fseek(of.f, pos, SEEK_SET) != 0
        || std::fwrite(bytes.data(), 1, bytes.size(), of.f) != bytes.size()
        || std::fseek(of.f, of.pos, SEEK_SET) != 0)
        fail("write");
}

void flush(int no)
{
    OpenFile& of = file(no);
    if (std::fflush(of.f) != 0 || ::fsync(::fileno(of.f)) != 0)
        fail("flush");
}

long close(int no)
{
    auto it = g_files.find(no);
    if (it == g_files.end())
        return vb::ErrBadFileNameOrNumber;
    const int r = std::fclose(it->second.f);
    // The entry goes even when fclose fails, because the stream may not be used after that call in
    // either case.
    g_files.erase(it);
    return r == 0 ? 0 : 57;
}

} // namespace PdfFiles
