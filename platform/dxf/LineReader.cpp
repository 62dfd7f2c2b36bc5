/*
 * Reads a file in blocks and hands it out line by line or as code and value pairs. Unread bytes
 * lie between m_pos and m_end, and fill replaces the block once they are used up. A line inside
 * one block is returned as a view into the buffer, and one that crosses blocks is gathered in
 * m_carry. The LF of a CR LF is left for the next call, since it may lie in the next block.
 */
#include "dxf/LineReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dxf/Value.h"
#include "vb/Error.h"

namespace dxf {

namespace {
constexpr std::size_t BufferSize = 1 << 16;

long errorOfErrno(int e)
{
    switch (e) {
    case ENOENT: return vb::ErrFileNotFound;
    case ENOTDIR: return vb::ErrPathNotFound;
    case EACCES:
    case EPERM: return vb::ErrPermissionDenied;
    case EMFILE:
    case ENFILE: return 67; // too many files
    default: return vb::ErrPathFileAccess;
    }
}
} // namespace

LineReader::LineReader() = default;

LineReader::~LineReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

long LineReader::open(const std::string& path)
{
    if (m_fd >= 0)
        return vb::ErrFileAlreadyOpen;
    if (path.empty())
        return vb::ErrBadFileNameOrNumber;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errorOfErrno(errno);
    // Only regular files: a folder fails to read and a device may never end.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return vb::ErrPathFileAccess;
    }
    // Stored only once the checks have passed, so a failed open leaves the reader closed. The
    // resets below let one object read several files in turn.
    m_fd = fd;
    m_buf.resize(BufferSize);
    m_pos = m_end = 0;
    m_consumed = 0;
    m_eof = false;
    m_skipLf = false;
    m_carry.clear();
    return 0;
}

long LineReader::close()
{
    if (m_fd < 0)
        return vb::ErrBadFileNameOrNumber;
    const int rc = ::close(m_fd);
    // Cleared even if the close failed, so the descriptor is not closed a second time after the
    // system may have given it to another file.
    m_fd = -1;
    if (rc != 0)
        return vb::ErrPathFileAccess;
    return 0;
}

bool LineReader::fill()
{
    if (m_eof || m_fd < 0)
        return false;
    for (;;) {
        ssize_t n = ::read(m_fd, m_buf.data(), m_buf.size());
        if (n > 0) {
            m_pos = 0;
            m_end = static_cast<std::size_t>(n);
            return true;
        }
        // A signal interrupted the read before any data arrived, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        m_eof = true; // end of file or a read error
        return false;
    }
}

bool LineReader::atEnd()
{
    if (m_fd < 0)
        return true;
    for (;;) {
        if (m_pos == m_end && !fill())
            return true;
        // Consumes the LF left over from a final CR LF; otherwise a file would seem to have more
        // to read after its last line.
        if (m_skipLf && m_buf[m_pos] == '\n') {
            m_skipLf = false;
            ++m_pos;
            ++m_consumed;
            continue;
        }
        return false;
    }
}

bool LineReader::readLine(std::string_view& line)
{
    if (m_fd < 0)
        return false;
    m_carry.clear();
    bool haveAny = false;
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (!haveAny)
                return false;
            line = m_carry; // last line without an end
            return true;
        }
        // The flag covers one byte only: "a\r\nb" gives "a" and "b", while "a\r\rb" gives an empty
        // line between them.
        if (m_skipLf) {
            m_skipLf = false;
            if (m_buf[m_pos] == '\n') {
                ++m_pos;
                ++m_consumed;
                continue;
            }
        }
        const char* begin = m_buf.data() + m_pos;
        const char* end = m_buf.data() + m_end;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        std::size_t len = static_cast<std::size_t>(p - begin);
        // The block ran out before a line end, so the piece is saved before fill overwrites the
        // buffer. haveAny then makes an unfinished last line count as a line.
        if (p == end) {
            m_carry.append(begin, len);
            m_consumed += len;
            m_pos = m_end;
            haveAny = true;
            continue;
        }
        m_skipLf = (*p == '\r');
        // The extra one steps over the CR or LF itself.
        m_pos += len + 1;
        m_consumed += len + 1;
        if (m_carry.empty()) {
            line = std::string_view(begin, len);
        } else {
            m_carry.append(begin, len);
            line = m_carry;
        }
        return true;
    }
}

LineReader::Group LineReader::readGroup(std::int32_t& code, std::string& value)
{
    std::string_view line;
    if (!readLine(line))
        return Group::End;
    // Taken before the value line is read: that read may refill the buffer
    // the code line's view points into.
    const std::optional<std::int32_t> c = toGroupCode(line);
    // A bad code stops here without reading the value line. The outputs are set only when both
    // lines are good.
    if (!c || !readLine(line))
        return Group::Damaged;
    code = *c;
    value.assign(line);
    return Group::Read;
}

} // namespace dxf
