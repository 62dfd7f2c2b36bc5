#pragma once

// DXF file access by file number, as the DXF readers of the program use it:
// open for sequential text input, read line by line, close. A failed read,
// the end of the file included, yields the text LoadingErr instead of an
// error, so readers tell failure apart by that text alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dxf {

inline constexpr std::string_view LoadingErr = "LOADING_ERR";

// Takes the next free file number (1..255, per thread) into fileNo and opens
// path under it. 0, or the error number of the failed open; after a failure
// the number stays in fileNo but no file is open under it.
long gfDXFFileOpen(const std::string& path, short& fileNo);

// Next line of the open file without its line end, or LoadingErr.
std::string gfDXFReadLine(short fileNo);

// True when nothing is left to read (also when no file is open under fileNo).
bool gfDXFFileEOF(short fileNo);

// 0, or the error number when the file cannot be closed (52 when no file is
// open under that number).
long gfDXFFileClose(short fileNo);

// 1-based position of the next byte of an open file; 0 when none is open.
std::uint64_t gfDXFFilePosition(short fileNo);

// One group-code line and its value line.
struct Pair
{
    std::string code;
    std::string value;

    // Either line could not be read.
    bool failed() const { return code == LoadingErr || value == LoadingErr; }
};

Pair gfDXFReadPair(short fileNo);

// Closes a file number when the scope ends, whatever path the reader takes.
class FileGuard
{
public:
    explicit FileGuard(short fileNo) : m_fileNo(fileNo) {}
    ~FileGuard();
    // Closes now and reports the status; the guard then does nothing.
    long close();
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

private:
    short m_fileNo;
    bool m_closed = false;
};

} // namespace dxf
