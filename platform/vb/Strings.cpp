#include "vb/Strings.h"

#include "text/Cp932.h"
#include "vb/Error.h"

namespace vb {

namespace {

[[noreturn]] void invalidCall(const char* source)
{
    throw Error(ErrInvalidCall, source, "Invalid procedure call or argument");
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }

// Byte offset of character `index` (0-based), clamped to the end.
size_t byteOffset(std::string_view s, size_t index)
{
    size_t i = 0;
    while (i < s.size() && index > 0) {
        ++i;
        // Continuation bytes belong to the character before them.
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --index;
    }
    return i;
}

std::string trimmed(std::string_view s, bool left, bool right)
{
    std::u32string u = text::toUtf32(s);
    size_t b = 0;
    size_t e = u.size();
    if (left)
        while (b < e && isBlank(u[b]))
            ++b;
    if (right)
        while (e > b && isBlank(u[e - 1]))
            --e;
    return text::toUtf8(std::u32string_view(u).substr(b, e - b));
}

} // namespace

std::string Trim(std::string_view s) { return trimmed(s, true, true); }
std::string LTrim(std::string_view s) { return trimmed(s, true, false); }
std::string RTrim(std::string_view s) { return trimmed(s, false, true); }

long Len(std::string_view s)
{
    long n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Left(std::string_view s, long length)
{
    if (length < 0)
        invalidCall("Left");
    return std::string(s.substr(0, byteOffset(s, static_cast<size_t>(length))));
}

std::string Right(std::string_view s, long length)
{
    if (length < 0)
        invalidCall("Right");
    const long n = Len(s);
    if (length >= n)
        return std::string(s);
    return std::string(s.substr(byteOffset(s, static_cast<size_t>(n - length))));
}

std::string Mid(std::string_view s, long start)
{
    if (start < 1)
        invalidCall("Mid");
    return std::string(s.substr(byteOffset(s, static_cast<size_t>(start - 1))));
}

std::string Mid(std::string_view s, long start, long length)
{
    if (start < 1 || length < 0)
        invalidCall("Mid");
    const std::string_view tail = s.substr(byteOffset(s, static_cast<size_t>(start - 1)));
    return std::string(tail.substr(0, byteOffset(tail, static_cast<size_t>(length))));
}

long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

long InStr(long start, std::string_view s, std::string_view find)
{
    if (start < 1)
        invalidCall("InStr");
    const long n = Len(s);
    if (start > n)
        return 0;
    if (find.empty())
        return start;
    const size_t from = byteOffset(s, static_cast<size_t>(start - 1));
    const size_t at = s.find(find, from);
    if (at == std::string_view::npos)
        return 0;
    return Len(s.substr(0, at)) + 1;
}

} // namespace vb
