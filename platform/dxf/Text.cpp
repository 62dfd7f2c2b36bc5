#include "dxf/Text.h"

#include "text/Cp932.h"

#include <cctype>
#include <optional>

namespace dxf {

std::string decodeText(std::string_view cp932)
{
    return text::fromCp932(cp932);
}

std::string encodeText(std::string_view utf8)
{
    return text::toCp932(utf8);
}

std::size_t charCount(std::string_view cp932)
{
    bool ascii = true;
    for (unsigned char c : cp932) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return cp932.size();
    return text::toUtf32(text::fromCp932(cp932)).size();
}

namespace {

std::string upperTrimmed(std::string_view v)
{
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    std::string s(v);
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::optional<unsigned> hexAt(std::string_view s, std::size_t at, std::size_t digits)
{
    if (at + digits > s.size())
        return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const char c = s[i];
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            v |= unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v |= unsigned(c - 'a' + 10);
        else
            return std::nullopt;
    }
    return v;
}

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

bool cp932Lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

void TextDecoder::setVersion(std::string_view acadver)
{
    const std::string v = upperTrimmed(acadver);
    // AC1021 is release 2007, the first to keep its texts in UTF-8.
    m_utf8 = v.size() == 6 && v.rfind("AC", 0) == 0 && v.compare(2, 4, "1021") >= 0;
}

void TextDecoder::setCodePage(std::string_view page)
{
    m_latin = upperTrimmed(page) == "ANSI_1252";
}

std::string TextDecoder::decode(std::string_view bytes) const
{
    const bool utf8 = m_utf8 && validUtf8(bytes);
    std::string out, run;
    const auto flush = [&] {
        if (run.empty())
            return;
        if (utf8) {
            out += run;
        } else if (m_latin) {
            for (unsigned char c : run)
                text::appendUtf8(out, c);
        } else {
            out += text::fromCp932(run);
        }
        run.clear();
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!utf8 && !m_latin && cp932Lead(c) && i + 1 < bytes.size()) {
            // A double-byte character may end in a byte that looks like "\".
            run.append(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (c == '\\' && i + 2 < bytes.size() && bytes[i + 2] == '+') {
            const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i + 1])));
            if (kind == 'U') {
                if (const auto cp = hexAt(bytes, i + 3, 4)) {
                    flush();
                    text::appendUtf8(out, char32_t(*cp));
                    i += 7;
                    continue;
                }
            } else if (kind == 'M' && i + 3 < bytes.size() && bytes[i + 3] == '1') {
                // Page 1 of the multi-byte escapes is Shift-JIS.
                if (const auto code = hexAt(bytes, i + 4, 4)) {
                    flush();
                    const char pair[2] = {char(*code >> 8), char(*code & 0xFF)};
                    out += text::fromCp932(std::string_view(pair, 2));
                    i += 8;
                    continue;
                }
            }
        }
        run.push_back(static_cast<char>(c));
        ++i;
    }
    flush();
    return out;
}

} // namespace dxf
