/*
 * Converts drawing texts between the program's UTF-8 and the bytes a file holds. On the way out,
 * entityText turns signs into "%%" codes, then characters into CP932 bytes or "\U+" escapes. On
 * the way in, a TextDecoder's two flags, set from version and code page before decoding, choose
 * between UTF-8, Latin and CP932. An MTEXT passes through plainMText, decode and
 * decodePercentCodes in that order; a text entity skips the first step.
 */
#include "dxf/Text.h"

#include "text/Cp932.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

namespace dxf {

std::string decodeText(std::string_view cp932)
{
    return text::fromCp932(cp932);
}

namespace {

// The unit must fit 16 bits: four digits are written, highest first, so 0xD8 gives "\U+00D8".
void appendEscape(std::string& out, unsigned unit)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 0xF];
}

constexpr char32_t kDiameter = 0x2300, kDegree = 0x00B0, kPlusMinus = 0x00B1;

char32_t percentSign(char c)
{
    switch (c) {
    case 'c': case 'C': return kDiameter;
    case 'd': case 'D': return kDegree;
    case 'p': case 'P': return kPlusMinus;
    case '%': return U'%';
    default: return 0;
    }
}

} // namespace

std::string encodeText(std::string_view utf8)
{
    std::string out = text::toCp932(utf8);
    const auto marks = [](std::string_view s) { return std::count(s.begin(), s.end(), '?'); };
    // This relies on the converter giving "?" for a character it cannot hold. No second byte of
    // CP932 is 0x3F, so equal counts mean nothing was lost.
    if (marks(out) == marks(utf8))
        return out;
    // Some character has no CP932 byte: convert one character at a time.
    out.clear();
    for (char32_t cp : text::toUtf32(utf8)) {
        std::string one;
        text::appendUtf8(one, cp);
        const std::string bytes = text::toCp932(one);
        if (bytes != "?" || cp == U'?') {
            out += bytes;
        } else if (cp > 0xFFFF) {
            // U+20BB7 less 0x10000 is 0x10BB7: its upper ten bits, 0x42, give 0xD842 and its lower
            // ten, 0x3B7, give 0xDFB7.
            appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            appendEscape(out, unsigned(cp));
        }
    }
    return out;
}

std::string decodePercentCodes(std::string_view utf8)
{
    if (utf8.find("%%") == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // Read from the left, "%%%%c" gives "%" for its first three characters and leaves "%c", so
        // the result is "%%c". A pair that ends the text is no code and is copied byte by byte.
        if (utf8.compare(i, 2, "%%") == 0 && i + 2 < utf8.size()) {
            if (const char32_t sign = percentSign(utf8[i + 2])) {
                text::appendUtf8(out, sign);
                i += 3;
                continue;
            }
            out += "%%";
            i += 2;
            continue;
        }
        out += utf8[i++];
    }
    return out;
}

std::string encodePercentCodes(std::string_view utf8)
{
    // Built from the end: a "%" needs its escape only when what follows it
    // in the file would make a code of it, so other "%%" pairs keep their
    // bytes.
    const std::u32string cps = text::toUtf32(utf8);
    std::string tail;
    for (std::size_t i = cps.size(); i-- > 0;) {
        // For the text "%%c" the tail grows from "c" to "%c"; the first "%" then finds "%c" behind
        // it and becomes "%%%". The result "%%%%c" decodes back to "%%c".
        const char32_t c = cps[i];
        std::string piece;
        if (c == kDiameter)
            piece = "%%c";
        else if (c == kDegree)
            piece = "%%d";
        else if (c == kPlusMinus)
            piece = "%%p";
        else if (c == U'%' && tail.size() >= 2 && tail[0] == '%' && percentSign(tail[1]))
            piece = "%%%";
        else
            text::appendUtf8(piece, c);
        tail.insert(0, piece);
    }
    return tail;
}

// The signs must become codes first: CP932 has no diameter sign, so encodeText would write it as
// an escape.
std::string entityText(std::string_view utf8)
{
    return encodeText(encodePercentCodes(utf8));
}

namespace {

// The text of an MTEXT without its formatting codes. cp932: the bytes are
// CP932, whose second bytes may look like a backslash or a brace.
std::string plainMText(std::string_view m, char paragraph, bool cp932)
{
    std::string out;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        const auto u = static_cast<unsigned char>(c);
        // A double-byte character's second byte may be a backslash or a
        // brace: it is the character's, never a code.
        if (cp932 && ((u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC)) && i + 1 < m.size()) {
            out += c;
            out += m[++i];
            continue;
        }
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 >= m.size()) {
            out += c;
            continue;
        }
        const char k = m[++i];
        if (k == 'P') {
            out += paragraph;
        } else if (k == 'N' || k == '~') {
            out += ' ';
        } else if (k == 'L' || k == 'l' || k == 'O' || k == 'o' || k == 'K' || k == 'k') {
            // underline, overline and strike-through toggles
        } else if (k == 'S') {
            // The fraction runs up to the ";", so "1\S1^2;" gives "11/2". The outer loop steps
            // over the ";"; without one, the rest of the text is taken.
            for (++i; i < m.size() && m[i] != ';'; ++i)
                out += (m[i] == '^' || m[i] == '#') ? '/' : m[i];
        } else if (std::string_view("ACFfHQTWp").find(k) != std::string_view::npos) {
            while (i < m.size() && m[i] != ';')
                ++i;
        } else if (k == 'U' || k == 'M') {
            out += c; // a character escape, decoded with the text
            out += k;
        } else {
            out += k; // "\\", "\\{", "\\}"
        }
    }
    return out;
}

} // namespace

std::size_t charCount(std::string_view cp932)
{
    bool ascii = true;
    for (unsigned char c : cp932) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Only pure ASCII has one byte for each character for certain; "測点 A" has six bytes but four
    // characters.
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

// Needs the full number of digits, in either case; eight are the most that 32 bits hold.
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
        // The leading bits give the sequence length: 110 two bytes, 1110 three, 11110 four. Zero
        // marks a byte that cannot begin one, such as 0x80. One such byte, or a sequence cut short
        // at the end, rejects the whole text.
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
    // With six characters required, the digits compare as text in numeric order: "1018" is below
    // "1021", "1024" above it.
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
    // Decided once for the whole text: valid UTF-8 in a UTF-8 release wins over the code page, and
    // anything else falls back to the page.
    const bool utf8 = m_utf8 && validUtf8(bytes);
    std::string out, run;
    // Plain bytes gather in run so that double-byte characters are converted whole. It must be
    // flushed before an escape's character is appended, or the text would change its order.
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
                // A character beyond U+FFFF may come whole, in eight digits
                // ("\U+00020BB7", as python3-ezdxf writes it); four digits
                // would read it as a control character and four letters.
                if (const auto wide = hexAt(bytes, i + 3, 8); wide && *wide >= 0x10000 && *wide <= 0x10FFFF) {
                    flush();
                    text::appendUtf8(out, char32_t(*wide));
                    i += 11;
                    continue;
                }
                if (const auto cp = hexAt(bytes, i + 3, 4)) {
                    flush();
                    i += 7;
                    // A character beyond U+FFFF comes as its two UTF-16 halves.
                    if (*cp >= 0xD800 && *cp < 0xDC00 && bytes.compare(i, 3, "\\U+") == 0) {
                        const auto low = hexAt(bytes, i + 3, 4);
                        if (low && *low >= 0xDC00 && *low < 0xE000) {
                            // For 0xD842 and 0xDFB7, 0x42 shifted by ten is 0x10800; adding 0x3B7
                            // and 0x10000 gives U+20BB7.
                            text::appendUtf8(out, char32_t(0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00)));
                            i += 7;
                            continue;
                        }
                    }
                    // A half without its partner becomes U+FFFD. An escape after it that did not
                    // fit is not consumed but read next on its own: "\U+D800\U+E000" gives U+FFFD
                    // and U+E000.
                    text::appendUtf8(out, *cp >= 0xD800 && *cp < 0xE000 ? U'\uFFFD' : char32_t(*cp));
                    continue;
                }
            } else if (kind == 'M' && i + 3 < bytes.size() && bytes[i + 3] == '1') {
                // Page 1 of the multi-byte escapes is Shift-JIS.
                if (const auto code = hexAt(bytes, i + 4, 4)) {
                    flush();
                    // "\M+191AA" gives the bytes 0x91 and 0xAA, converted as CP932 whatever the
                    // file's own code page.
                    const char pair[2] = {char(*code >> 8), char(*code & 0xFF)};
                    out += text::fromCp932(std::string_view(pair, 2));
                    i += 8;
                    continue;
                }
            }
        }
        // A backslash that begins no complete escape is kept as an ordinary byte, so "\U+12" comes
        // out unchanged.
        run.push_back(static_cast<char>(c));
        ++i;
    }
    flush();
    return out;
}

std::string TextDecoder::decodeEntityText(std::string_view bytes) const
{
    return decodePercentCodes(decode(bytes));
}

std::string TextDecoder::decodeMText(std::string_view bytes, char paragraph) const
{
    // The bytes are CP932 where decode reads them so.
    const bool cp932 = !(m_utf8 && validUtf8(bytes)) && !m_latin;
    // Formatting codes must go before decoding: a "\U+005C" decoded earlier would become a
    // backslash that plainMText takes for the start of a code.
    return decodeEntityText(plainMText(bytes, paragraph, cp932));
}

} // namespace dxf
