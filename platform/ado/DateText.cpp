#include "ado/DateText.h"

#include <cmath>

namespace ado {

namespace {

// Days from 1970-01-01 of a civil date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30, day 0 of the OLE calendar, counted from 1970-01-01.
constexpr long long kOleEpoch = -25569;

bool daysInMonthOk(int y, int m, int d)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Reads a run of digits; false when there is none or it is too long.
bool readNumber(std::string_view s, size_t& i, int& out, size_t maxDigits)
{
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
    fraction = (h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}

} // namespace

double dateSerial(int year, int month, int day)
{
    return static_cast<double>(daysFromCivil(year, month, day) - kOleEpoch);
}

std::string formatDbDate(double serial)
{
    // OLE dates before day 0 keep the time as a positive fraction of the day.
    double dayPart = std::trunc(serial);
    double frac = std::fabs(serial - dayPart);
    long long seconds = std::llround(frac * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        dayPart += serial < 0 ? -1 : 1;
    }
    int y, m, d;
    civilFromDays(static_cast<long long>(dayPart) + kOleEpoch, y, m, d);
    if (y < 0 || y > 9999)
        y = 0; // outside the OLE date range; never written by the program
    // Written digit by digit: this runs for every date a statement stores.
    std::string out = "0000-00-00 00:00:00";
    auto put = [&](size_t at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10)
            out[at + static_cast<size_t>(k)] = static_cast<char>('0' + value % 10);
    };
    put(0, y, 4);
    put(5, m, 2);
    put(8, d, 2);
    put(11, static_cast<int>(seconds / 3600), 2);
    put(14, static_cast<int>(seconds / 60 % 60), 2);
    put(17, static_cast<int>(seconds % 60), 2);
    return out;
}

std::optional<double> parseDbDate(std::string_view text)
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
        firstLen = i - start;
    }
    if (i < text.size() && text[i] == ':') {
        double frac = 0;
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
    if (firstLen == 4) {
        y = a, m = b, d = c;
        if (i - thirdStart > 2)
            return std::nullopt;
    } else if (sep == '/' && i - thirdStart == 4) {
        m = a, d = b, y = c; // month first, as in #01/05/2004#
    } else {
        return std::nullopt;
    }
    if (!daysInMonthOk(y, m, d) || y < 100)
        return std::nullopt;
    double serial = dateSerial(y, m, d);
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T')
            return std::nullopt;
        while (i < text.size() && (text[i] == ' ' || text[i] == 'T'))
            ++i;
        double frac = 0;
        if (!readTime(text, i, frac) || i != text.size())
            return std::nullopt;
        // Before day 0 the time fraction counts away from zero.
        serial = serial < 0 ? serial - frac : serial + frac;
    }
    return serial;
}

} // namespace ado
