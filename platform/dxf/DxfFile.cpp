/*
 * Maps small file numbers to line readers, one table per thread, so a number is valid only on the
 * thread that opened it. Opening picks the lowest free slot, and reads, position and close look
 * the reader up again by number. A closed reader stays in its slot and is reused by a later open.
 */
#include "dxf/DxfFile.h"

#include <memory>
#include <vector>

#include "dxf/LineReader.h"
#include "vb/Error.h"

namespace dxf {

namespace {
constexpr short MaxFileNo = 255;

// File numbers belong to a thread, like the working state of the readers.
std::vector<std::unique_ptr<LineReader>>& table()
{
    // One extra element lets the file number be the index; slot 0 stays unused.
    thread_local std::vector<std::unique_ptr<LineReader>> files(MaxFileNo + 1);
    return files;
}

LineReader* fileOf(short fileNo)
{
    if (fileNo < 1 || fileNo > MaxFileNo)
        return nullptr;
    LineReader* r = table()[static_cast<std::size_t>(fileNo)].get();
    return r && r->isOpen() ? r : nullptr;
}
} // namespace

long gfDXFFileOpen(const std::string& path, short& fileNo)
{
    auto& files = table();
    short free = 0;
    for (short n = 1; n <= MaxFileNo; ++n) {
        if (!files[static_cast<std::size_t>(n)] || !files[static_cast<std::size_t>(n)]->isOpen()) {
            free = n;
            break;
        }
    }
    if (free == 0)
        return 67; // too many files
    fileNo = free;
    auto& slot = files[static_cast<std::size_t>(free)];
    if (!slot)
        slot = std::make_unique<LineReader>();
    return slot->open(path);
}

std::string gfDXFReadLine(short fileNo)
{
    LineReader* r = fileOf(fileNo);
    std::string_view line;
    if (!r || !r->readLine(line))
        return std::string(LoadingErr);
    return std::string(line);
}

bool gfDXFFileEOF(short fileNo)
{
    LineReader* r = fileOf(fileNo);
    return !r || r->atEnd();
}

long gfDXFFileClose(short fileNo)
{
    LineReader* r = fileOf(fileNo);
    if (!r)
        return vb::ErrBadFileNameOrNumber;
    return r->close();
}

std::uint64_t gfDXFFilePosition(short fileNo)
{
    LineReader* r = fileOf(fileNo);
    return r ? r->position() : 0;
}

Pair gfDXFReadPair(short fileNo)
{
    Pair p;
    // The two reads must stay in this order, as each takes the next line of the file. At the end
    // of the file both hold LoadingErr.
    p.code = gfDXFReadLine(fileNo);
    p.value = gfDXFReadLine(fileNo);
    return p;
}

FileGuard::~FileGuard()
{
    if (!m_closed)
        gfDXFFileClose(m_fileNo);
}

long FileGuard::close()
{
    if (m_closed)
        return 0;
    // Set whatever the close returns, so the destructor cannot later close a file that has since
    // been opened under the same number.
    m_closed = true;
    return gfDXFFileClose(m_fileNo);
}

} // namespace dxf
