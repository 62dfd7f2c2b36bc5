#include "text/LineBreaks.h"

#include <string_view>

namespace text {

namespace {

// A character of a number with its sign, separators, decimals and unit, or
// of a Latin word: the half-width letters, digits and signs, their
// full-width forms, and the unit signs (㎡, ℃, °, ²).
bool partOfWord(char32_t c)
{
    if (c > 0x20 && c < 0x7F)
        return true;
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width digits, letters and signs
        return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
               (c >= 0xFF41 && c <= 0xFF5A) || c == 0xFF0B || c == 0xFF0D || c == 0xFF0E ||
               c == 0xFF0C || c == 0xFF0F || c == 0xFF05 || c == 0xFF1D || c == 0xFF1A;
    if (c >= 0x3380 && c <= 0x33DF) // squared units
        return true;
    switch (c) {
    case 0x2212: // minus sign
    case 0x00B1: // ±
    case 0x00B0: // °
    case 0x2032: // ′
    case 0x2033: // ″
    case 0x00B2: // ²
    case 0x00B3: // ³
    case 0x00B5: // µ
    case 0x2103: // ℃
    case 0x2109: // ℉
    case 0x2030: // ‰
        return true;
    default:
        return false;
    }
}

// Characters no line starts with: closing brackets and quotes, punctuation,
// middle dots and colons, question and exclamation marks, hyphens, the
// prolonged sound mark, iteration marks and small kana (「ブロ」/「ック積」,
// 「し」/「ゅんせつ」 read as other words), full- and half-width alike.
bool closesLine(char32_t c)
{
    static constexpr std::u16string_view marks =
        u"、。，．）」』】〕〉》］｝〙〗〟’”»｠)]}"
        u"・：；？！‼⁇⁈⁉‐゠–〳〴〵〻"
        u"ー々ゝゞヽヾ"
        u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        u"｡､｣･ｰｧｨｩｪｫｬｭｮｯﾞﾟ";
    return c < 0x10000 && marks.find(char16_t(c)) != std::u16string_view::npos;
}

// Characters no line ends with: opening brackets and quotes.
bool opensLine(char32_t c)
{
    static constexpr std::u16string_view marks = u"（「『【〔〈《［｛〘〖〝‘“«｟([{｢";
    return c < 0x10000 && marks.find(char16_t(c)) != std::u16string_view::npos;
}

// Half-width signs that end a phrase (「…工事,」 「…完了!」): no line starts
// with them after a Japanese character either. Between Latin letters and
// digits they are part of the word anyway.
bool endsPhrase(char32_t c)
{
    return c == ',' || c == '.' || c == ':' || c == ';' || c == '!' || c == '?' || c == '%';
}

bool isDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19);
}

// Circled numbers (①..⑳), which number the parts of a range.
bool isCircledNumber(char32_t c)
{
    return c >= 0x2460 && c <= 0x2473;
}

// The wave dash of a range ("①～③", "10～20"): no line starts or ends with
// it, so a range keeps both its ends.
bool isRangeMark(char32_t c)
{
    return c == 0xFF5E || c == 0x301C;
}

// A counter after a number ("48個", "3ヶ所", "12本", "③工区"): an ideograph
// or kana right after a digit or a circled number counts it, and ヶ/ケ/箇/カ
// take their 所.
bool countsNumber(char32_t a, char32_t b)
{
    const bool ideograph = (b >= 0x4E00 && b <= 0x9FFF) || (b >= 0x3400 && b <= 0x4DBF) || b >= 0x20000;
    const bool kana = (b >= 0x3041 && b <= 0x30FF);
    if ((isDigit(a) || isCircledNumber(a)) && (ideograph || kana))
        return true;
    return b == 0x6240 && (a == 0x30F6 || a == 0x30B1 || a == 0x7B87 || a == 0x30AB || a == 0x304B || a == 0x500B);
}

// A number stays with the word that names it a number: 「第」 and 「その」
// before it (「その２」 of a works section, 「第3回」).
bool numbersNext(char32_t before, char32_t a, char32_t b)
{
    if (!isDigit(b) && !isCircledNumber(b))
        return false;
    return a == U'第' || (before == U'そ' && a == U'の') || (before == U'ソ' && a == U'ノ');
}

// Counters of two characters, whose second stays with the first when they
// count a number ("③工区", "2区間"): a range of works sections reads as one.
bool countsOnAfterNumber(char32_t before, char32_t a, char32_t b)
{
    if (!isDigit(before) && !isCircledNumber(before))
        return false;
    static constexpr std::u16string_view pairs[] = {u"工区", u"区間", u"車線", u"径間", u"箇月", u"ヶ月", u"ケ月", u"か月"};
    for (const std::u16string_view p : pairs)
        if (char32_t(p[0]) == a && char32_t(p[1]) == b)
            return true;
    return false;
}

} // namespace

bool keptTogether(char32_t a, char32_t b)
{
    const bool numberish = partOfWord(a) || isCircledNumber(a);
    return (numberish && (partOfWord(b) || isCircledNumber(b))) || countsNumber(a, b) || isRangeMark(a)
        || isRangeMark(b) || closesLine(b) || opensLine(a) || endsPhrase(b);
}

bool keptTogether(char32_t before, char32_t a, char32_t b)
{
    return keptTogether(a, b) || countsOnAfterNumber(before, a, b) || numbersNext(before, a, b);
}


namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point starting at i, and how many units it takes.
char32_t codePointAt(std::u16string_view s, std::size_t i, std::size_t& units)
{
    if (isHigh(s[i]) && i + 1 < s.size() && isLow(s[i + 1])) {
        units = 2;
        return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    }
    units = 1;
    return s[i];
}

// The code point ending at `end` (exclusive), and how many units it takes.
char32_t codePointBefore(std::u16string_view s, std::size_t end, std::size_t& units)
{
    if (end >= 2 && isLow(s[end - 1]) && isHigh(s[end - 2])) {
        units = 2;
        return 0x10000 + ((char32_t(s[end - 2]) - 0xD800) << 10) + (char32_t(s[end - 1]) - 0xDC00);
    }
    units = 1;
    return s[end - 1];
}

// Where the screen's own breaking (the Unicode line-breaking classes) never
// breaks anyway: within a run of Latin letters and digits, and before a
// line end; no joiner is needed there.
bool screenKeeps(char32_t a, char32_t b)
{
    auto alnum = [](char32_t c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return (alnum(a) && alnum(b)) || a == '\n' || b == '\n' || a == '\r' || b == '\r';
}

} // namespace

std::size_t lineEnd(std::u16string_view text, std::size_t start, std::size_t end)
{
    if (end >= text.size() || end <= start)
        return end;
    std::size_t units = 1;
    char32_t after = codePointAt(text, end, units);
    for (std::size_t at = end; at > start;) {
        const char32_t before = codePointBefore(text, at, units);
        std::size_t earlierUnits = 1;
        const char32_t earlier = at > units ? codePointBefore(text, at - units, earlierUnits) : 0;
        if (!keptTogether(earlier, before, after))
            return at;
        at -= units;
        after = before;
    }
    return end;
}

std::u16string withJoiners(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    char32_t twoBack = 0; // the character before `before`
    char32_t before = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        const char32_t c = codePointAt(text, i, units);
        if (i > 0 && c != WordJoiner && before != WordJoiner && keptTogether(twoBack, before, c)
            && !screenKeeps(before, c))
            out += char16_t(WordJoiner);
        out.append(text, i, units);
        if (c != WordJoiner)
            twoBack = before;
        before = c;
        i += units;
    }
    return out;
}

} // namespace text
