#pragma once

// Sequential line input over one file, buffered. A line ends at CR LF, at a
// lone CR or at a lone LF; the end is not part of the line. The last line may
// lack an end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

class LineReader
{
public:
    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens a regular file for reading; 0 or the run-time error number.
    long open(const std::string& path);
    // 0 or the run-time error number; closing a closed reader is error 52.
    long close();
    bool isOpen() const { return m_fd >= 0; }

    // Next line; the view stays valid until the next call only: the next
    // read refills the buffer it points into. False at the end of the file
    // and on a read error (the two are not told apart by callers).
    bool readLine(std::string_view& line);

    // Next group: its code line read as a group code, then its value line
    // copied out. End: no line was left; Damaged: the code line is no
    // number, or its value line is missing.
    enum class Group { Read, End, Damaged };
    Group readGroup(std::int32_t& code, std::string& value);

    // True when no byte is left to read (an LF that completes the last CR LF
    // does not count).
    bool atEnd();

    // 1-based position of the next byte to be read.
    std::uint64_t position() const { return m_consumed + 1; }

private:
    bool fill();

    int m_fd = -1;
    std::vector<char> m_buf;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_consumed = 0;
    bool m_eof = false;
    bool m_skipLf = false;   // the previous line ended with CR: an LF next belongs to it
    std::string m_carry;     // a line that spans buffer refills
};

} // namespace dxf
