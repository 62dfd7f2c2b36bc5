/*
 * Renders a value as text under a VB format pattern. Format sorts the pattern by its unquoted
 * characters into number, date or plain text, then passes the value to formatNumber or formatDate;
 * strings are first tried as dates or numbers and come back unchanged when they do not fit. A
 * number pattern is split at semicolons and parsed into tokens, which each thread caches; the
 * value is rounded to the section's places and render lays the digits over the tokens. Date
 * patterns are interpreted directly, one run of letters at a time.
 */
#include "vb/Format.h"

#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/NumberText.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vb {

namespace {

// ASCII only and independent of the locale, so the bytes of UTF-8 kanji in a pattern pass
// unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDateLetter(char c)
{
    switch (lower(c)) {
    case 'y':
    case 'm':
    case 'd':
    case 'h':
    case 'n':
    case 's':
    case 'g':
    case 'e':
    case 'a':
        return true;
    default:
        return false;
    }
}

enum class PatternKind { Number, Date, Literal };

// Calls f(index, literal) for each character of the pattern, with quoted
// texts and "\x" escapes reported as literal.
template <class F> void walk(std::string_view p, F f)
{
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            size_t j = i + 1;
            // A quote that is never closed makes the rest of the pattern literal.
            while (j < p.size() && p[j] != '"')
                f(j++, true);
            i = j;
        } else if (p[i] == '\\' && i + 1 < p.size()) {
            f(++i, true);
        } else {
            f(i, false);
        }
    }
}

// One unquoted 0 or # makes it a number pattern, whatever letters stand beside it. A pattern with
// neither, such as "%" alone, is Literal, and Format still renders it through formatNumber.
PatternKind classify(std::string_view p)
{
    bool number = false;
    bool date = false;
    walk(p, [&](size_t i, bool literal) {
        if (literal)
            return;
        if (p[i] == '0' || p[i] == '#')
            number = true;
        else if (isDateLetter(p[i]))
            date = true;
    });
    return number ? PatternKind::Number : date ? PatternKind::Date : PatternKind::Literal;
}

// Quotes and backslashes are copied along, since parseSection interprets them later; here they
// only shield semicolons, so 0;"a;b" has two sections. Even an empty pattern yields one section,
// which lets callers read index 0.
std::vector<std::string> splitSections(std::string_view p)
{
    std::vector<std::string> out(1);
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            const size_t j = p.find('"', i + 1);
            const size_t end = j == std::string_view::npos ? p.size() : j + 1;
            out.back().append(p.substr(i, end - i));
            i = end - 1;
        } else if (p[i] == '\\' && i + 1 < p.size()) {
            out.back().append(p.substr(i, 2));
            ++i;
        } else if (p[i] == ';') {
            out.emplace_back();
        } else {
            out.back().push_back(p[i]);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Numbers

struct NumberToken
{
    enum Kind { Literal, Zero, Hash, Point, Percent } kind;
    std::string text;
};

struct NumberSection
{
    // Kept in pattern order; the counts below tell render how to share the digits among the
    // places.
    std::vector<NumberToken> tokens;
    int intPlaces = 0;
    int intZeros = 0; // digits always shown before the point
    int fracPlaces = 0;
    int fracZeros = 0; // digits always shown after the point
    bool grouping = false;
    bool percent = false;
};

NumberSection parseSection(std::string_view s)
{
    NumberSection sec;
    bool afterPoint = false;
    bool commaPending = false;
    // Places from the leftmost 0 on are always shown: "#0##" has 4 places and its 0 at index 1, so
    // intZeros becomes 3.
    int firstIntZero = -1;
    auto literal = [&](std::string_view t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == NumberToken::Literal)
            sec.tokens.back().text.append(t);
        else
            sec.tokens.push_back({NumberToken::Literal, std::string(t)});
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            const size_t j = s.find('"', i + 1);
            const size_t end = j == std::string_view::npos ? s.size() : j;
            literal(s.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' && i + 1 < s.size()) {
            literal(s.substr(++i, 1));
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++sec.fracPlaces;
                // The last 0 decides: "0.0#0#" has 4 fraction places, of which 3 are always shown.
                if (c == '0')
                    sec.fracZeros = sec.fracPlaces;
            } else {
                // A comma groups only between two integer places; a leading, trailing or
                // fractional one has no effect and is not printed.
                if (commaPending && sec.intPlaces > 0)
                    sec.grouping = true;
                commaPending = false;
                if (c == '0' && firstIntZero < 0)
                    firstIntZero = sec.intPlaces;
                ++sec.intPlaces;
            }
            sec.tokens.push_back({c == '0' ? NumberToken::Zero : NumberToken::Hash, {}});
        } else if (c == '.' && !afterPoint) {
            // Only the first point splits the number; a further one ends up as literal text.
            afterPoint = true;
            sec.tokens.push_back({NumberToken::Point, {}});
        } else if (c == ',') {
            if (!afterPoint)
                commaPending = true;
        } else if (c == '%') {
            // Each sign is printed, but as a flag it scales the value only once.
            sec.percent = true;
            sec.tokens.push_back({NumberToken::Percent, {}});
        } else {
            literal(s.substr(i, 1));
        }
    }
    if (firstIntZero >= 0)
        sec.intZeros = sec.intPlaces - firstIntZero;
    return sec;
}

// A comma goes where the digits still to come are a multiple of three: 1234567 gets one before the
// 2 and one before the 5.
std::string groupThousands(const std::string& digits)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Scales before rounding, so that the places apply to the percentage shown: 0.125 under "0.0%" is
// rounded as 12.5.
detail::DecimalText roundFor(const NumberSection& sec, double magnitude)
{
    return detail::toDecimal(sec.percent ? magnitude * 100 : magnitude, sec.fracPlaces,
                             detail::HalfRule::AwayFromZero);
}

// Works on a magnitude; the sign is formatNumber's business.
std::string render(const NumberSection& sec, const detail::DecimalText& d)
{
    std::string digits = d.intDigits;
    // Padding comes before grouping so that added zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    if (static_cast<int>(digits.size()) < sec.intZeros)
        digits.insert(0, static_cast<size_t>(sec.intZeros) - digits.size(), '0');
    if (sec.grouping)
        digits = groupThousands(digits);

    // Fraction digits past the last "0" place are dropped when they are zero.
    int fracShown = sec.fracZeros;
    // Under "0.0##", 1.5 shows one fraction digit and 1.25 shows two. The point is a token of its
    // own and stays without digits: 5 under "0.##" gives "5.".
    for (int j = static_cast<int>(d.fracDigits.size()) - 1; j >= fracShown; --j) {
        if (d.fracDigits[static_cast<size_t>(j)] != '0') {
            fracShown = j + 1;
            break;
        }
    }

    std::string out;
    int intIndex = 0;
    int fracIndex = 0;
    const int len = static_cast<int>(digits.size());
    for (const NumberToken& t : sec.tokens) {
        switch (t.kind) {
        case NumberToken::Literal:
            out += t.text;
            break;
        case NumberToken::Point:
            out.push_back('.');
            break;
        case NumberToken::Percent:
            out.push_back('%');
            break;
        case NumberToken::Zero:
        case NumberToken::Hash:
            // Integer places come first in the tokens, so once intPlaces of them are used, the
            // rest belong to the fraction.
            if (fracIndex > 0 || intIndex >= sec.intPlaces) {
                // Places beyond the digits kept (60) show zeros.
                if (fracIndex < fracShown)
                    out.push_back(static_cast<size_t>(fracIndex) < d.fracDigits.size()
                                      ? d.fracDigits[static_cast<size_t>(fracIndex)]
                                      : '0');
                ++fracIndex;
            } else {
                // Places are filled from the right; the first takes what is left over.
                const int fromRight = sec.intPlaces - 1 - intIndex;
                // 1234567 under "#,##0" has the digits "1,234,567". The first of the 4 places has
                // 3 to its right and takes "1,234,"; the others take one character each, commas
                // included.
                if (intIndex == 0) {
                    if (len > fromRight)
                        out.append(digits, 0, static_cast<size_t>(len - fromRight));
                } else if (fromRight < len) {
                    // Places further left than the digits reach print nothing: 12 under "####"
                    // gives "12".
                    out.push_back(digits[static_cast<size_t>(len - 1 - fromRight)]);
                }
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

// The sections of a number pattern, parsed once: reports format every value
// of a column with the same few patterns.
struct NumberPattern
{
    NumberSection positive, negative, zero;
    bool hasNegative = false;
};

// The reference points into this thread's cache and holds only until a later call on the same
// thread clears it, so finish with it before asking for another pattern. Being per thread, the
// cache needs no lock.
const NumberPattern& numberPattern(std::string_view pattern)
{
    thread_local std::map<std::string, NumberPattern, std::less<>> cache;
    if (const auto it = cache.find(pattern); it != cache.end())
        return it->second;
    if (cache.size() >= 256)
        cache.clear();
    const std::vector<std::string> sections = splitSections(pattern);
    NumberPattern p;
    p.positive = parseSection(sections[0]);
    // An empty section counts as absent and falls back to the first. hasNegative records this,
    // because only the fallback needs a minus sign added.
    p.hasNegative = sections.size() > 1 && !sections[1].empty();
    const bool hasZero = sections.size() > 2 && !sections[2].empty();
    p.negative = p.hasNegative ? parseSection(sections[1]) : p.positive;
    p.zero = hasZero ? parseSection(sections[2]) : p.positive;
    return cache.emplace(std::string(pattern), std::move(p)).first->second;
}

// -5 gives "-5" under "0" but "(5)" under "0;(0)", as a negative section carries its own sign.
// -0.3 under "0" rounds to zero and falls through to the zero section.
std::string formatNumber(double value, std::string_view pattern)
{
    const NumberPattern& p = numberPattern(pattern);
    if (value < 0) {
        const detail::DecimalText d = roundFor(p.negative, -value);
        if (!d.isZero())
            return (p.hasNegative ? "" : "-") + render(p.negative, d);
    } else {
        const detail::DecimalText d = roundFor(p.positive, value);
        if (!d.isZero())
            return render(p.positive, d);
    }
    // Zero, or a value that the pattern rounds to zero: no sign.
    return render(p.zero, roundFor(p.zero, 0.0));
}

// ---------------------------------------------------------------------------
// Dates

std::string pad2(int v)
{
    // Pads but does not cut: 5 gives "05", 123 stays "123". The two-digit year therefore takes the
    // remainder by 100 first.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Index 0 is Sunday, hence weekdayOf minus 1 at each use.
const char* const WeekdayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const WeekdayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
// The Japanese weekday, "aaa" (月) and "aaaa" (月曜日).
const char* const WeekdayJapanese[] = {"日", "月", "火", "水", "木", "金", "土"};

// Both serials are midnights, so the difference is a whole number: 1 March 2004 is day 61.
int dayOfYear(const DateParts& p)
{
    const Date d = makeDate(p.year, p.month, p.day).value_or(Date{});
    const Date jan1 = makeDate(p.year, 1, 1).value_or(Date{});
    return static_cast<int>(d.serial - jan1.serial) + 1;
}

// The next unquoted letter after position i, or 0.
char nextLetter(std::string_view p, size_t i)
{
    // Lets formatDate see whether an "m" run stands before seconds. Separators, quoted texts and
    // escapes are skipped, but any other letter ends the search, not only a date letter.
    for (; i < p.size(); ++i) {
        if (p[i] == '"') {
            const size_t j = p.find('"', i + 1);
            if (j == std::string_view::npos)
                return 0;
            i = j;
        } else if (p[i] == '\\') {
            ++i;
        } else if ((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= 'A' && p[i] <= 'Z')) {
            return lower(p[i]);
        }
    }
    return 0;
}

// An "m" run of one or two letters means minutes after an hour or before seconds, otherwise the
// month. In "yyyy/mm/dd hh:mm:ss" the first run has no hour before it and d next, so it is the
// month; the second follows hh.
std::string formatDate(Date date, std::string_view p)
{
    const DateParts dp = dateParts(date);
    const Era* era = eraOf(dp.year, dp.month, dp.day);
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = lower(p[i]);
        if (p[i] == '"') {
            const size_t j = p.find('"', i + 1);
            const size_t end = j == std::string_view::npos ? p.size() : j;
            out.append(p.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (p[i] == '\\' && i + 1 < p.size()) {
            out.push_back(p[++i]);
            continue;
        }
        if (!isDateLetter(c)) {
            out.push_back(p[i]);
            continue;
        }
        size_t n = 1;
        while (i + n < p.size() && lower(p[i + n]) == c)
            ++n;
        const char after = nextLetter(p, i + n);
        // Leaves i on the run's last letter for the loop to step past; the 'a' case counts back
        // from there.
        i += n - 1;
        switch (c) {
        case 'y':
            // Three or more letters give the full year, two its last two digits, and a single one
            // the day of the year.
            if (n >= 3)
                out += std::to_string(dp.year);
            else if (n == 2)
                out += pad2(dp.year % 100);
            else
                out += std::to_string(dayOfYear(dp));
            break;
        case 'm':
            if (n <= 2 && (afterHour || after == 's'))
                out += n == 2 ? pad2(dp.minute) : std::to_string(dp.minute);
            else
                out += n == 2 ? pad2(dp.month) : std::to_string(dp.month);
            break;
        case 'd':
            if (n == 1)
                out += std::to_string(dp.day);
            else if (n == 2)
                out += pad2(dp.day);
            else if (n == 3)
                out += WeekdayShort[weekdayOf(date) - 1];
            else if (n == 4)
                out += WeekdayLong[weekdayOf(date) - 1];
            else
                out += std::to_string(dp.year) + "/" + pad2(dp.month) + "/" + pad2(dp.day);
            break;
        case 'h':
            out += n >= 2 ? pad2(dp.hour) : std::to_string(dp.hour);
            break;
        case 'n':
            out += n >= 2 ? pad2(dp.minute) : std::to_string(dp.minute);
            break;
        case 's':
            out += n >= 2 ? pad2(dp.second) : std::to_string(dp.second);
            break;
        case 'g':
            // Before the first era there is no era name.
            if (era) {
                if (n == 1) {
                    out.push_back(era->letter);
                } else if (n == 2) {
                    // A kanji takes several bytes in UTF-8, so the first character is cut in
                    // UTF-32.
                    const std::u32string name = text::toUtf32(era->name);
                    out += text::toUtf8(std::u32string_view(name).substr(0, 1));
                } else {
                    out += era->name;
                }
            }
            break;
        case 'a':
            // Shorter runs of "a" are text.
            if (n >= 3) {
                out += WeekdayJapanese[weekdayOf(date) - 1];
                if (n >= 4)
                    out += "曜日";
            } else {
                out.append(p.substr(i + 1 - n, n));
            }
            break;
        case 'e': {
            // In 2004 this gives 16, from 平成. Days before 明治 have no era and show the calendar
            // year.
            const int y = era ? eraYear(*era, dp.year) : dp.year;
            out += n >= 2 ? pad2(y) : std::to_string(y);
            break;
        }
        }
        // An hour keeps its effect through minutes and seconds until another date letter comes: in
        // "hh:mm yyyy/mm" the last run is the month again. Separators and quoted text do not end
        // it.
        if (c == 'h')
            afterHour = true;
        else if (c != 'm' && c != 'n' && c != 's')
            afterHour = false;
        else if (c == 'm' && !(afterHour || after == 's'))
            afterHour = false;
    }
    return out;
}

// dateParts would hold a serial outside the range at its ends and show a wrong day, so Format
// falls back to the unformatted value instead. The upper bound is exclusive to admit every time on
// 9999-12-31.
bool serialIsDate(double serial)
{
    return std::isfinite(serial) && serial >= -657434.0 && serial < 2958466.0;
}

} // namespace

std::string Format(const Variant& value, std::string_view pattern)
{
    // Null has a text only through a fourth section of a number pattern: 0;0;0;"none" gives none.
    // That section is passed on as a pattern of its own, with 0 as the value.
    if (value.isNull()) {
        if (classify(pattern) == PatternKind::Number) {
            const auto sections = splitSections(pattern);
            if (sections.size() > 3 && !sections[3].empty())
                return formatNumber(0, sections[3]);
        }
        return {};
    }
    if (value.isEmpty() || value.kind() == VarKind::ByteArray)
        return value.isEmpty() ? std::string() : CStr(value);

    const PatternKind kind = pattern.empty() ? PatternKind::Literal : classify(pattern);
    if (pattern.empty())
        return CStr(value);

    // A date pattern tries the text as a date first. Digits alone are refused by parseDate and can
    // still count as a serial: "38000" is 2004-01-14.
    if (const auto* s = value.get<std::string>()) {
        if (kind == PatternKind::Date) {
            if (const auto d = parseDate(*s))
                return formatDate(*d, pattern);
            if (const auto n = parseNumber(*s); n && serialIsDate(*n))
                return formatDate(Date{*n}, pattern);
            return *s;
        }
        if (const auto n = parseNumber(*s))
            return formatNumber(*n, pattern);
        return *s;
    }

    const double number = CDbl(value);
    if (kind == PatternKind::Date) {
        if (!serialIsDate(number))
            return CStr(value);
        return formatDate(Date{number}, pattern);
    }
    // Literal patterns arrive here too, so -5 under "x" gives "-x".
    return formatNumber(number, pattern);
}

} // namespace vb
