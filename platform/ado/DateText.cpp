/*
 * Converts between date serials and the database's date text. Writing splits a serial into its
 * parts and fills a fixed pattern. Reading tries the numeric forms first and turns to the run
 * time's date reading only for a text that starts with an era. The small readers share one
 * position that each moves forward, so whoever calls them last must check that the whole text was
 * used.
 */
#include "ado/DateText.h"

#include "vb/DateTime.h"

#include <cmath>

namespace ado {

namespace {

// Reads a run of digits; false when there is none or it is too long.
bool readNumber(std::string_view s, size_t& i, int& out, size_t maxDigits)
{
    // A digit left over after maxDigits means failure, not a split: "12345" with a limit of 4 is
    // refused. The limit also keeps out from overflowing.
    size_t start = i;
    out = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < maxDigits)
        out = out * 10 + (s[i++] - '0');
    return i > start && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

bool readTime(std::string_view s, size_t& i, double& fraction)
{
    int h = 0, mi = 0, sec = 0;
    if (!readNumber(s, i, h, 2) || i >= s.size() || s[i] != ':')
        return false;
    ++i;
    if (!readNumber(s, i, mi, 2))
        return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!readNumber(s, i, sec, 2))
            return false;
    }
    if (h > 23 || mi > 59 || sec > 59)
        return false;
    // The result is a part of a day: 06:30 is 23400 / 86400, about 0.2708. The text after the time
    // is left for the caller to judge.
    fraction = (h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}

} // namespace

std::string formatDbDate(double serial)
{
    const vb::DateParts p = vb::dateParts(vb::Date{serial});
    // Written digit by digit: this runs for every date a statement stores.
    std::string out = "0000-00-00 00:00:00";
    // Fills from the right, so short values get leading zeros: month 5 at width 2 gives "05". The
    // separators of the pattern stay untouched.
    auto put = [&](size_t at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10)
            out[at + static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
    };
    put(0, p.year, 4);
    put(5, p.month, 2);
    put(8, p.day, 2);
    put(11, p.hour, 2);
    put(14, p.minute, 2);
    put(17, p.second, 2);
    return out;
}

namespace {

// "平成16年05月12日", "令和元年5月1日", "H16/5/12": a text that starts with an era.
bool startsWithEra(std::string_view text)
{
    // The digit after the letter is required, so "H16/5/12" counts as an era date but a word
    // starting with H does not.
    if (text.size() >= 2 && text[1] >= '0' && text[1] <= '9' && vb::eraByLetter(text[0]))
        return true;
    int count = 0;
    const vb::Era* eras = vb::eraTable(&count);
    for (int k = 0; k < count; ++k)
        if (text.starts_with(eras[k].name))
            return true;
    return false;
}

std::optional<double> parseNumericDate(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    size_t i = 0;
    int a = 0, b = 0, c = 0;
    size_t firstLen = 0;
    {
        size_t start = i;
        if (!readNumber(text, i, a, 4))
            return std::nullopt;
        // The length of the first number later tells a leading year from a leading month.
        firstLen = i - start;
    }
    if (i < text.size() && text[i] == ':') {
        double frac = 0;
        // The number just read was an hour, so reading starts again from the front: "12:00" gives
        // 0.5.
        i = 0;
        if (!readTime(text, i, frac) || i != text.size())
            return std::nullopt;
        return frac;
    }
    if (i >= text.size() || (text[i] != '-' && text[i] != '/'))
        return std::nullopt;
    const char sep = text[i++];
    if (!readNumber(text, i, b, 2) || i >= text.size() || text[i] != sep)
        return std::nullopt;
    ++i;
    size_t thirdStart = i;
    if (!readNumber(text, i, c, 4))
        return std::nullopt;
    int y, m, d;
    // Four leading digits mean the year comes first, and the day may then have two digits at most.
    // Otherwise only slashes with a four-digit year pass: "01/05/2004" is 5 January, while
    // "01-05-2004" is refused.
    if (firstLen == 4) {
        y = a, m = b, d = c;
        if (i - thirdStart > 2)
            return std::nullopt;
    } else if (sep == '/' && i - thirdStart == 4) {
        m = a, d = b, y = c; // month first, as in #01/05/2004#
    } else {
        return std::nullopt;
    }
    const std::optional<vb::Date> day = vb::makeDate(y, m, d);
    if (!day)
        return std::nullopt;
    double serial = day->serial;
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T')
            return std::nullopt;
        while (i < text.size() && (text[i] == ' ' || text[i] == 'T'))
            ++i;
        // A time must follow the separator, so a trailing "T" alone is refused. 1899-12-29 06:00
        // is day -1 and fraction 0.25, giving -1.25.
        double frac = 0;
        if (!readTime(text, i, frac) || i != text.size())
            return std::nullopt;
        // Before day 0 the time fraction counts away from zero.
        serial = serial < 0 ? serial - frac : serial + frac;
    }
    return serial;
}

} // namespace

std::optional<double> parseDbDate(std::string_view text)
{
    if (auto serial = parseNumericDate(text))
        return serial;
    // Era dates are read as the run time reads typed dates, so what a date
    // box shows is what the column takes.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // This gate keeps other forms that vb::parseDate might take from being accepted as database
    // dates.
    if (startsWithEra(text))
        if (auto d = vb::parseDate(text))
            return d->serial;
    return std::nullopt;
}

} // namespace ado
