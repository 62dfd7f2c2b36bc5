/*
 * Gathers the character codes used in CP932 strings and writes the PDF CMap that gives each its
 * Unicode value. collectCp932Codes can be called repeatedly to add to one set, which
 * cp932ToUnicodeCMap then decodes through fromCp932, merges into runs and prints. The set's
 * ascending order is what lets neighbouring codes meet and merge.
 */
#include "text/Cp932CMap.h"

#include "text/Cp932.h"

#include <cstdio>
#include <vector>

namespace text {

namespace {

// Has to agree with the lead-byte test in fromCp932, which splits the same bytes again when each
// code is decoded.
bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string hex(unsigned v, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "<%0*X>", digits, v);
    return buf;
}

// The code as hexadecimal of its own length: one byte or two.
std::string codeHex(std::uint16_t code) { return code < 0x100 ? hex(code, 2) : hex(code, 4); }

// UTF-16 of one code point, as a CMap destination string.
std::string utf16Hex(char32_t cp)
{
    if (cp < 0x10000)
        return hex(unsigned(cp), 4);
    // Splits the value into a surrogate pair: U+20BB7 leaves 0x10BB7, giving <D842DFB7>.
    cp -= 0x10000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "<%04X%04X>", unsigned(0xD800 + (cp >> 10)), unsigned(0xDC00 + (cp & 0x3FF)));
    return buf;
}

// Entries in blocks of at most 100, as the CMap syntax allows.
void block(std::string& out, const std::vector<std::string>& lines, const char* begin, const char* end)
{
    // 250 entries come out as blocks of 100, 100 and 50, each headed by its own count; an empty
    // list writes nothing.
    for (std::size_t i = 0; i < lines.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, lines.size() - i);
        out += std::to_string(n) + ' ' + begin + '\n';
        for (std::size_t k = i; k < i + n; ++k)
            out += lines[k];
        out += end;
        out += '\n';
    }
}

} // namespace

void collectCp932Codes(std::string_view bytes, std::set<std::uint16_t>& codes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A lead byte with nothing after it is stored as a one-byte code, which later decodes to
        // U+FFFD and is dropped.
        if (isLead(b) && i + 1 < bytes.size()) {
            codes.insert(std::uint16_t(b << 8 | static_cast<unsigned char>(bytes[i + 1])));
            ++i;
        } else {
            codes.insert(b);
        }
    }
}

std::string cp932ToUnicodeCMap(const std::set<std::uint16_t>& codes)
{
    // Each code with its character; runs of codes with consecutive
    // characters (same lead byte) become one range.
    struct Entry
    {
        std::uint16_t first, last;
        char32_t cp;
    };
    std::vector<Entry> entries;
    for (const std::uint16_t code : codes) {
        std::string bytes;
        // One-byte codes get no leading zero byte, which would decode as a character of its own.
        if (code >= 0x100)
            bytes += char(code >> 8);
        bytes += char(code & 0xFF);
        const std::u32string cps = toUtf32(fromCp932(bytes));
        if (cps.size() != 1 || cps[0] == U'\uFFFD')
            continue;
        if (!entries.empty()) {
            Entry& e = entries.back();
            // A run grows only while code and character advance in step under one lead byte. Codes
            // 8260 to 8279 map to U+FF21 to U+FF3A and become one entry; a skipped code or a jump
            // in the characters starts a new one.
            if (e.last + 1 == code && (e.last >> 8) == (code >> 8) && (e.last & 0xFF) != 0xFF
                && e.cp + (code - e.first) == cps[0] && cps[0] < 0x10000) {
                e.last = code;
                continue;
            }
        }
        entries.push_back({code, code, cps[0]});
    }
    std::vector<std::string> ranges, chars;
    for (const Entry& e : entries) {
        if (e.first == e.last)
            chars.push_back(codeHex(e.first) + ' ' + utf16Hex(e.cp) + '\n');
        else
            ranges.push_back(codeHex(e.first) + ' ' + codeHex(e.last) + ' ' + utf16Hex(e.cp) + '\n');
    }

    // The 4 must match the number of ranges listed. In the two-byte ranges each byte has its own
    // bounds: <8140> <9FFC> means leads 81 to 9F with trails 40 to FC.
    std::string out = "/CIDInit /ProcSet findresource begin\n"
                      "12 dict begin\n"
                      "begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /CP932-UCS2 def\n"
                      "/CMapType 2 def\n"
                      "4 begincodespacerange\n"
                      "<00> <80>\n"
                      "<8140> <9FFC>\n"
                      "<A0> <DF>\n"
                      "<E040> <FCFC>\n"
                      "endcodespacerange\n";
    block(out, ranges, "beginbfrange", "endbfrange");
    block(out, chars, "beginbfchar", "endbfchar");
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

} // namespace text
