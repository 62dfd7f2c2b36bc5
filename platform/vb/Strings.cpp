/*
 * Maps 1-based character positions onto byte offsets in UTF-8 text and cuts or searches there.
 * byteOffset turns a character count into an offset and Len turns bytes back into a count; the
 * slicing and searching functions are built on these two. Each of them checks its numbers first,
 * since a negative long cast to size_t would become a huge count. The three trim functions share
 * one helper that works on bytes.
 */
#include "vb/Strings.h"

#include "vb/Error.h"

namespace vb {

namespace {

[[noreturn]] void invalidCall(const char* source)
{
    throw Error(ErrInvalidCall, source, "Invalid procedure call or argument");
}

// Byte offset of character `index` (0-based), clamped to the end.
size_t byteOffset(std::string_view s, size_t index)
{
    // For "aあb" and index 2 the loop steps over 1 byte and then 3, giving offset 4. An index past
    // the end stops at s.size(), which substr still accepts.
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

// Works on the bytes, so a text with damaged UTF-8 keeps its other bytes.
std::string trimmed(std::string_view s, bool left, bool right)
{
    static constexpr std::string_view wideBlank = "\u3000";
    // Each pass removes one blank of either width, so mixed runs disappear whatever their order.
    if (left) {
        for (;;) {
            if (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
            else if (s.substr(0, wideBlank.size()) == wideBlank)
                s.remove_prefix(wideBlank.size());
            else
                break;
        }
    }
    if (right) {
        for (;;) {
            if (!s.empty() && s.back() == ' ')
                s.remove_suffix(1);
            else if (s.size() >= wideBlank.size() &&
                     s.substr(s.size() - wideBlank.size()) == wideBlank)
                s.remove_suffix(wideBlank.size());
            else
                break;
        }
    }
    return std::string(s);
}

} // namespace

std::string Trim(std::string_view s)
{
    return trimmed(s, true, true);
}
std::string LTrim(std::string_view s)
{
    return trimmed(s, true, false);
}
std::string RTrim(std::string_view s)
{
    return trimmed(s, false, true);
}

long Len(std::string_view s)
{
    // Counts the bytes that start a character, so the cost grows with the length of the text.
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
    // Taking 2 of 5 characters means skipping 3 from the front, so the whole text is counted
    // first.
    const long n = Len(s);
    if (length >= n)
        return std::string(s);
    return std::string(s.substr(byteOffset(s, static_cast<size_t>(n - length))));
}

std::string Mid(std::string_view s, long start)
{
    if (start < 1)
        invalidCall("Mid");
    // A start beyond the end gives "" and no error, because the offset is clamped.
    return std::string(s.substr(byteOffset(s, static_cast<size_t>(start - 1))));
}

std::string Mid(std::string_view s, long start, long length)
{
    if (start < 1 || length < 0)
        invalidCall("Mid");
    // The length is counted from the start of tail, not of s; a length past the end takes what is
    // left.
    const std::string_view tail = s.substr(byteOffset(s, static_cast<size_t>(start - 1)));
    return std::string(tail.substr(0, byteOffset(tail, static_cast<size_t>(length))));
}

long InStr(std::string_view s, std::string_view find)
{
    return InStr(1, s, find);
}

long InStr(long start, std::string_view s, std::string_view find)
{
    if (start < 1)
        invalidCall("InStr");
    const long n = Len(s);
    // Tested before the empty `find`, so an empty `s` gives 0 even then.
    if (start > n)
        return 0;
    if (find.empty())
        return start;
    const size_t from = byteOffset(s, static_cast<size_t>(start - 1));
    const size_t at = s.find(find, from);
    if (at == std::string_view::npos)
        return 0;
    // Turns the byte offset back into a position: finding "b" in "aあb" gives at = 4, two
    // characters before it, and so 3.
    return Len(s.substr(0, at)) + 1;
}

} // namespace vb
