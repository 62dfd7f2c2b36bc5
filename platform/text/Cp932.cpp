/*
 * Converts text between UTF-8 and CP932 through iconv and answers questions about single
 * characters: their width, whether CP932 holds them, their full- or half-width form. A conversion
 * tries the whole text in one iconv call and goes piece by piece only when that fails, so a bad
 * character costs one replacement mark. The two converters are shared and used under g_mutex, and
 * the membership tables are filled from the same encoder on first use. The width and wide/narrow
 * functions work on code points alone and take no lock.
 */
#include "Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace text {

namespace {

// iconv descriptors are not thread-safe; one pair guarded by a mutex is plenty
// for a single-user program.
struct Converter
{
    iconv_t cd;
    explicit Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one chunk; returns false if any input byte could not be converted.
    bool convert(std::string_view in, std::string& out)
    {
        // Returns the shared descriptor to its initial state, so a previous conversion that
        // stopped midway cannot affect this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        if (in.empty())
            return true;
        // Sized so that one call suffices in either direction: the largest growth is a one-byte
        // half-width katakana becoming three bytes of UTF-8.
        std::string buf(in.size() * 4 + 8, '\0');
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = buf.data();
        size_t outLeft = buf.size();
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Only -1 means failure; a positive result counts irreversible conversions and is
        // accepted. On failure `out` stays empty, and the caller falls back to smaller pieces.
        if (r == static_cast<size_t>(-1))
            return false;
        // With no input, iconv writes whatever it still holds back, so this must come before the
        // output length is taken.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        out.assign(buf.data(), buf.size() - outLeft);
        return true;
    }
};

// Held around every use of encoder() and decoder(), their construction included. It is not
// recursive: code holding it must not call toCp932 or fromCp932, nor inCp932 or inExtensionRows,
// whose first calls lock it to build a table.
std::mutex g_mutex;

Converter& encoder()
{
    static Converter c("CP932", "UTF-8");
    return c;
}

Converter& decoder()
{
    static Converter c("UTF-8", "CP932");
    return c;
}

// The gap between the two ranges holds the half-width katakana, 0xA1 to 0xDF, which are complete
// in one byte.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace

// The lead byte carries the top bits and each following byte six more: U+3042 gives 0xE0|3,
// 0x80|1, 0x80|2, that is E3 81 82.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string toUtf32(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead, or a byte that cannot start a sequence, costs one
            // U+FFFD and the scan resumes at the next byte.
            out += U'\uFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Steps over the lead byte alone, so a valid character right after a broken sequence is
        // still read. A text ending in E3 81 yields two U+FFFD: one for the cut-off lead, one for
        // the stray 81.
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view cps)
{
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps)
        appendUtf8(out, cp);
    return out;
}

std::string toCp932(std::string_view utf8)
{
    std::lock_guard lock(g_mutex);
    std::string out;
    Converter& enc = encoder();
    if (enc.convert(utf8, out))
        return out;
    // Slow path: convert character by character so one unmappable character
    // costs only itself.
    out.clear();
    std::string piece;
    for (char32_t cp : toUtf32(utf8)) {
        std::string one;
        appendUtf8(one, cp);
        // U+FFFD goes straight to "?", which also covers the malformed bytes toUtf32 replaced.
        if (cp != U'\uFFFD' && enc.convert(one, piece))
            out += piece;
        else
            out += '?';
    }
    return out;
}

std::string fromCp932(std::string_view bytes)
{
    std::lock_guard lock(g_mutex);
    std::string out;
    Converter& dec = decoder();
    if (dec.convert(bytes, out))
        return out;
    out.clear();
    std::string piece;
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        // A lead byte takes the next byte with it, and if the pair does not convert, both become
        // one U+FFFD. A lead byte at the very end stands alone and fails by itself.
        size_t n = (isLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
        if (dec.convert(bytes.substr(i, n), piece))
            out += piece;
        else
            appendUtf8(out, U'\uFFFD');
        i += n;
    }
    return out;
}

bool inCp932(char32_t cp)
{
    if (cp < 0x80)
        return true;
    // Keeps the index inside the table's 0x10000 entries. U+FFFD is refused here because toCp932
    // writes it as "?".
    if (cp > 0xFFFF || cp == 0xFFFD)
        return false;
    // The whole basic plane asked of the converter once: texts are walked
    // character by character, so each answer must be a look-up.
    static const std::vector<bool> table = [] {
        std::vector<bool> t(0x10000, false);
        std::lock_guard lock(g_mutex);
        Converter& enc = encoder();
        std::string one, piece;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            // Surrogates are not characters and have no valid UTF-8 form, so their entries stay
            // false.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            one.clear();
            appendUtf8(one, c);
            t[c] = enc.convert(one, piece);
        }
        return t;
    }();
    return table[cp];
}

bool inExtensionRows(char32_t cp)
{
    const bool ideograph = (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
    // inCp932 has to run before the table below is built, since its own first call takes the mutex
    // that the initializer then locks. Other characters leave here without causing the table to be
    // built.
    if (!ideograph || !inCp932(cp))
        return false;
    // Asked of every character a page writes: the ideographs asked of the
    // converter once.
    static const std::vector<bool> table = [] {
        std::vector<bool> t(0x10000, false);
        std::lock_guard lock(g_mutex);
        Converter& enc = encoder();
        std::string one, piece;
        auto mark = [&](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c) {
                one.clear();
                appendUtf8(one, c);
                if (!enc.convert(one, piece) || piece.size() != 2)
                    continue;
                const auto lead = static_cast<unsigned char>(piece[0]);
                // The lead byte of the encoder's answer decides: 0xED and 0xEE are the
                // NEC-selected rows, 0xFA to 0xFC the IBM ones. A character that the encoder
                // places in an ordinary row therefore stays false.
                t[c] = lead == 0xED || lead == 0xEE || lead == 0xFA || lead == 0xFB || lead == 0xFC;
            }
        };
        mark(0x4E00, 0x9FFF);
        mark(0xF900, 0xFAFF);
        return t;
    }();
    return table[cp];
}

bool isHalfWidth(char32_t cp)
{
    return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
}

std::size_t lenB(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts without converting, so no lock is needed: "aｱ漢" gives 1 + 1 + 2 = 4. A malformed byte
    // arrives as U+FFFD and counts 2.
    for (char32_t cp : toUtf32(utf8))
        n += isHalfWidth(cp) ? 1 : 2;
    return n;
}

namespace {

// Full-width forms of the half-width katakana U+FF61..U+FF9F, in order.
constexpr char32_t kKanaWide[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;

// Expects a value from kKanaWide, where the kana in these ranges are unvoiced; small ッ (U+30C3)
// falls inside the first range and is excluded.
bool takesVoicedMark(char32_t wide)
{
    return (wide >= 0x30AB && wide <= 0x30C8 && wide != 0x30C3) || (wide >= 0x30CF && wide <= 0x30DB) ||
           wide == 0x30A6;
}

bool takesSemiVoicedMark(char32_t wide) { return wide >= 0x30CF && wide <= 0x30DB; }

// The voiced form directly follows its plain kana, カ U+30AB to ガ U+30AC, except ウ, whose ヴ lies
// apart at U+30F4.
char32_t voiced(char32_t wide) { return wide == 0x30A6 ? char32_t(0x30F4) : wide + 1; }

char32_t wideOf(char32_t cp)
{
    if (cp == 0x20)
        return 0x3000;
    // Must precede the general ASCII shift below, which would turn 0x5C into a full-width
    // backslash.
    if (cp == 0x5C) // CP932 shows 0x5C as the yen sign
        return 0xFFE5;
    if (cp > 0x20 && cp < 0x7F)
        return cp - 0x21 + 0xFF01;
    if (cp >= 0xFF61 && cp <= 0xFF9F)
        return kKanaWide[cp - 0xFF61];
    return cp;
}

} // namespace

std::string toWide(std::string_view utf8)
{
    std::u32string in = toUtf32(utf8);
    std::u32string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t w = wideOf(in[i]);
        // Looks at the original character, so only a half-width kana absorbs the mark; a kana that
        // was already full width keeps a following mark as a separate character.
        if (in[i] >= 0xFF61 && i + 1 < in.size()) {
            if (in[i + 1] == kHalfVoiced && takesVoicedMark(w)) {
                out += voiced(w);
                ++i;
                continue;
            }
            // In the ハ row the semi-voiced form is two past the plain one: ﾊ and its mark become
            // U+30CF + 2 = U+30D1, パ. The extra step of `i` consumes the mark.
            if (in[i + 1] == kHalfSemiVoiced && takesSemiVoicedMark(w)) {
                out += w + 2;
                ++i;
                continue;
            }
        }
        out += w;
    }
    return toUtf8(out);
}

std::string toNarrow(std::string_view utf8)
{
    std::u32string in = toUtf32(utf8);
    std::u32string out;
    out.reserve(in.size());
    for (char32_t cp : in) {
        if (cp == 0x3000) {
            out += U' ';
        } else if (cp == 0xFFE5) {
            out += U'\\';
        } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
            out += cp - 0xFF01 + 0x21;
        } else {
            bool done = false;
            // Searches the table backwards, trying each half-width kana plain, voiced and
            // semi-voiced. ガ (U+30AC) matches at U+FF76, whose wide form is U+30AB, and becomes
            // that kana plus U+FF9E. Characters with no match, such as kanji and hiragana, pass
            // unchanged.
            for (char32_t h = 0xFF61; h <= 0xFF9F && !done; ++h) {
                char32_t w = kKanaWide[h - 0xFF61];
                if (w == cp) {
                    out += h;
                    done = true;
                } else if (takesVoicedMark(w) && voiced(w) == cp) {
                    out += h;
                    out += kHalfVoiced;
                    done = true;
                } else if (takesSemiVoicedMark(w) && w + 2 == cp) {
                    out += h;
                    out += kHalfSemiVoiced;
                    done = true;
                }
            }
            if (!done)
                out += cp;
        }
    }
    return toUtf8(out);
}

} // namespace text
