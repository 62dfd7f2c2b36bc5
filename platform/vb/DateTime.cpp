/*
 * Turns calendar days, times and typed Japanese or Western date texts into OLE serials (whole days
 * from 1899-12-30 plus a day fraction) and back. Both directions pass through a day count from
 * 1970-01-01: makeDate validates and encodes, dateParts decodes, and the weekday and part getters
 * build on dateParts. parseDate runs a DateScanner through a numeric form, then a kanji form, then
 * an optional time, rewinding between attempts. Now reads a replaceable clock that all threads
 * share behind a mutex; parsing depends on it too, because texts without a year take the current
 * one.
 */
#include "vb/DateTime.h"

#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <tuple>

namespace vb {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian day (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last, where it shifts no other month.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // 153/5 reproduces the month lengths from March on: 1 March gives 0, 1 January gives (153 * 10
    // + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    // Division truncates toward zero; the offset makes it a floor for negative counts, so that doe
    // is never negative.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const long long OleEpoch = daysFromCivil(1899, 12, 30);

// Must stay in ascending order of first day, since eraOf keeps the last entry that has begun. The
// lookups hand out pointers into this array.
const Era Eras[] = {
    {"明治", 'M', 1868, 1, 1}, {"大正", 'T', 1912, 7, 30}, {"昭和", 'S', 1926, 12, 25},
    {"平成", 'H', 1989, 1, 8}, {"令和", 'R', 2019, 5, 1},
};

std::mutex clockMutex;
Clock currentClock;

// Returns a copy, so the clock runs after the lock is released and may itself call setClock
// without a deadlock.
Clock installedClock()
{
    std::lock_guard lock(clockMutex);
    return currentClock;
}

// Whether the day exists in the calendar (and in the range of OLE dates).
bool isValidDay(int year, int month, int day)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < MinDateYear || year > MaxDateYear || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= length;
}

} // namespace

// Nothing is carried over here: hour 24 or second 60 is refused. 1899-12-29 06:00 is day -1 with
// fraction 0.25 and is stored as -1.25.
std::optional<Date> makeDate(int year, int month, int day, int hour, int minute, int second)
{
    if (!isValidDay(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    const double days = static_cast<double>(daysFromCivil(year, month, day) - OleEpoch);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before the epoch the time still counts forward from midnight, stored as
    // a negative fraction (the OLE encoding).
    return Date{days >= 0 ? days + time : days - time};
}

DateParts dateParts(Date d)
{
    // Serials beyond the OLE range are held at its ends, so bad values never
    // reach the integer arithmetic below.
    double serial = d.serial;
    if (!std::isfinite(serial))
        serial = 0;
    // -657434 is 100-01-01 and 2958465 is 9999-12-31. The fraction .99999 is 86399.136 seconds and
    // rounds to 23:59:59, so the carry below cannot reach year 10000.
    serial = std::clamp(serial, -657434.0, 2958465.99999);
    // Truncation, not floor: -1.25 has to split into day -1 and 06:00.
    const double whole = std::trunc(serial);
    long long day = static_cast<long long>(whole);
    long long secs = std::llround(std::fabs(serial - whole) * 86400.0);
    // Rounding can fill the day: 0.999999 becomes 86400 seconds, which is midnight of the next
    // day.
    if (secs >= 86400) {
        secs -= 86400;
        ++day;
    }
    DateParts p;
    civilFromDays(day + OleEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

// Goes through dateParts, so a time that rounds up to midnight gets the weekday of the day that
// dateParts reports.
int weekdayOf(Date d)
{
    const DateParts p = dateParts(d);
    const long long days = daysFromCivil(p.year, p.month, p.day);
    // 1970-01-01 was a Thursday (5).
    long long w = (days + 4) % 7;
    // The remainder can be negative before 1970: 1969-12-27 is day -5, giving -1, then 6, and so 7
    // for Saturday.
    if (w < 0)
        w += 7;
    return static_cast<int>(w) + 1;
}

const Era* eraTable(int* count)
{
    if (count)
        *count = static_cast<int>(std::size(Eras));
    return Eras;
}

// Tuples compare by year, month, then day, and later matches overwrite earlier ones: 1989-01-07
// ends on 昭和, 1989-01-08 on 平成.
const Era* eraOf(int year, int month, int day)
{
    const Era* found = nullptr;
    for (const Era& e : Eras) {
        if (std::tie(year, month, day) >= std::tie(e.year, e.month, e.day))
            found = &e;
    }
    return found;
}

const Era* eraByLetter(char letter)
{
    for (const Era& e : Eras)
        if (e.letter == letter)
            return &e;
    return nullptr;
}

const Era* eraByName(std::string_view name)
{
    for (const Era& e : Eras)
        if (name == e.name)
            return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Date recognition

namespace {

// A cursor over UTF-32 text, so that one kanji is one element. A failed eat leaves the position
// alone, but a failed number may already have passed some digits, so callers rewind with reset
// before trying another form.
class DateScanner
{
public:
    explicit DateScanner(std::u32string s) : m_s(std::move(s)) {}

    bool atEnd() const { return m_pos >= m_s.size(); }
    // 0 marks the end, so eat must not be asked for 0.
    char32_t peek() const { return atEnd() ? 0 : m_s[m_pos]; }
    size_t pos() const { return m_pos; }
    void reset(size_t pos) { m_pos = pos; }
    void skipSpaces()
    {
        while (!atEnd() && (peek() == U' ' || peek() == U'\u3000' || peek() == U'\t'))
            ++m_pos;
    }
    bool eat(char32_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool eat(std::u32string_view word)
    {
        if (m_s.compare(m_pos, word.size(), word) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    // Up to maxDigits ASCII digits; digits = how many were read.
    std::optional<int> number(int maxDigits, int* digits = nullptr)
    {
        int n = 0;
        int value = 0;
        while (!atEnd() && peek() >= U'0' && peek() <= U'9') {
            // A longer run is refused, not cut: "20045" with a limit of 4 is no number. The limit
            // also keeps value from overflowing.
            if (++n > maxDigits)
                return std::nullopt;
            value = value * 10 + static_cast<int>(peek() - U'0');
            ++m_pos;
        }
        if (n == 0)
            return std::nullopt;
        if (digits)
            *digits = n;
        return value;
    }

private:
    std::u32string m_s;
    size_t m_pos = 0;
};

struct Ymd
{
    int year, month, day;
};

// Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
int windowYear(int yy)
{
    return yy < 30 ? 2000 + yy : 1900 + yy;
}

// Asks Now, so an installed clock also decides the year of "1/5".
int currentYear()
{
    return dateParts(Now()).year;
}

// H16 gives 1989 + 16 - 1 = 2004.
std::optional<int> eraToYear(const Era* era, int eraYear)
{
    if (eraYear < 1)
        return std::nullopt;
    return era->year + eraYear - 1;
}

std::optional<Ymd> checkEraDay(const Era* era, Ymd d)
{
    if (!isValidDay(d.year, d.month, d.day))
        return std::nullopt;
    // An era can begin inside a year: 平成元年1月5日 is refused because 平成 starts on 8 January. Only the
    // start is compared, so S65/1/5 is read as 1990-01-05.
    if (era && std::tie(d.year, d.month, d.day) < std::tie(era->year, era->month, era->day))
        return std::nullopt;
    return d;
}

// "2004/1/5", "04/01/05", "1/5", "2004/1", "H16/1/5" (also with "-" or ".").
std::optional<Ymd> numericDate(DateScanner& sc)
{
    const Era* era = nullptr;
    if (sc.peek() < 0x80 && sc.peek() >= U'A' && sc.peek() <= U'Z') {
        era = eraByLetter(static_cast<char>(sc.peek()));
        if (!era)
            return std::nullopt;
        sc.eat(sc.peek());
    }
    int d1 = 0;
    const auto a = sc.number(4, &d1);
    if (!a)
        return std::nullopt;
    const char32_t sep = sc.peek();
    if (sep != U'/' && sep != U'-' && sep != U'.')
        return std::nullopt;
    sc.eat(sep);
    const auto b = sc.number(2);
    if (!b)
        return std::nullopt;
    // The second separator must equal the first. "2004/1-5" stops here as 2004/1, and parseDate
    // then refuses the leftover "-5".
    if (!sc.eat(sep)) {
        if (era)
            return std::nullopt;
        // A four-digit first part is a year, with the day set to the 1st. A short one is a month
        // of the current year, but only with "/", so "1-5" and "1.5" are not dates.
        if (d1 == 4)
            return checkEraDay(nullptr, {*a, *b, 1});
        if (d1 <= 2 && sep == U'/')
            return checkEraDay(nullptr, {currentYear(), *a, *b});
        return std::nullopt;
    }
    const auto c = sc.number(2);
    if (!c)
        return std::nullopt;
    if (era) {
        const auto y = eraToYear(era, *a);
        return y ? checkEraDay(era, {*y, *b, *c}) : std::nullopt;
    }
    // Short years only with "/": "1.2.3" is not a date.
    if (d1 == 3 || (d1 <= 2 && sep != U'/'))
        return std::nullopt;
    return checkEraDay(nullptr, {d1 <= 2 ? windowYear(*a) : *a, *b, *c});
}

// "2004年1月5日", "平成16年1月5日", "令和元年5月1日", "H16年1月5日", "1月5日".
std::optional<Ymd> kanjiDate(DateScanner& sc)
{
    const Era* era = nullptr;
    for (const Era& e : Eras) {
        if (sc.eat(text::toUtf32(e.name))) {
            era = &e;
            break;
        }
    }
    if (!era && sc.peek() >= U'A' && sc.peek() <= U'Z') {
        era = eraByLetter(static_cast<char>(sc.peek()));
        if (!era)
            return std::nullopt;
        sc.eat(sc.peek());
    }
    sc.skipSpaces();
    std::optional<int> year;
    int digits = 0;
    // The number read next may turn out to be a month; without 年 the scan returns here and reads
    // it again with a limit of two digits.
    const size_t start = sc.pos();
    if (era && sc.eat(U'元')) {
        year = 1;
    } else {
        year = sc.number(4, &digits);
        if (!year)
            return std::nullopt;
    }
    sc.skipSpaces();
    if (!sc.eat(U'年')) {
        // "1月5日": month and day of the current year.
        if (era)
            return std::nullopt;
        sc.reset(start);
        const auto m = sc.number(2);
        sc.skipSpaces();
        if (!m || !sc.eat(U'月'))
            return std::nullopt;
        sc.skipSpaces();
        const auto d = sc.number(2);
        sc.skipSpaces();
        if (!d || !sc.eat(U'日'))
            return std::nullopt;
        return checkEraDay(nullptr, {currentYear(), *m, *d});
    }
    sc.skipSpaces();
    const auto m = sc.number(2);
    sc.skipSpaces();
    if (!m || !sc.eat(U'月'))
        return std::nullopt;
    sc.skipSpaces();
    const auto d = sc.number(2);
    sc.skipSpaces();
    if (!d || !sc.eat(U'日'))
        return std::nullopt;
    int y = *year;
    // Era years are not windowed: 平成16年 becomes 2004 through the era, a bare 16年 becomes 2016.
    if (era) {
        const auto ey = eraToYear(era, *year);
        if (!ey)
            return std::nullopt;
        y = *ey;
    } else if (digits <= 2) {
        y = windowYear(y);
    } else if (digits == 3) {
        return std::nullopt;
    }
    return checkEraDay(era, {y, *m, *d});
}

struct Hms
{
    int h, m, s;
};

std::optional<Hms> timeOfDay(DateScanner& sc)
{
    const auto h = sc.number(2);
    if (!h || !sc.eat(U':'))
        return std::nullopt;
    const auto m = sc.number(2);
    if (!m)
        return std::nullopt;
    int s = 0;
    if (sc.eat(U':')) {
        const auto sec = sc.number(2);
        if (!sec)
            return std::nullopt;
        s = *sec;
    }
    if (*h > 23 || *m > 59 || s > 59)
        return std::nullopt;
    return Hms{*h, *m, s};
}

} // namespace

std::optional<Date> parseDate(std::string_view textUtf8)
{
    if (textUtf8.size() > 64)
        return std::nullopt;
    DateScanner sc(text::toUtf32(textUtf8));
    sc.skipSpaces();
    if (sc.atEnd())
        return std::nullopt;

    const size_t start = sc.pos();
    // Either form can stop part way, so the position goes back to start after a failure. When both
    // fail, the whole text is tried as a time: "12:30" stops at ":" in the first form and at the
    // missing 月 in the second.
    std::optional<Ymd> day = numericDate(sc);
    if (!day) {
        sc.reset(start);
        day = kanjiDate(sc);
    }
    if (!day)
        sc.reset(start);

    std::optional<Hms> time;
    const size_t beforeSpace = sc.pos();
    sc.skipSpaces();
    if (!sc.atEnd()) {
        if (day && sc.pos() == beforeSpace)
            return std::nullopt; // a time must be set off by a blank
        time = timeOfDay(sc);
        if (!time)
            return std::nullopt;
        sc.skipSpaces();
        if (!sc.atEnd())
            return std::nullopt;
    }
    if (!day && !time)
        return std::nullopt;
    const Hms t = time.value_or(Hms{0, 0, 0});
    if (!day)
        return Date{(t.h * 3600.0 + t.m * 60.0 + t.s) / 86400.0};
    return makeDate(day->year, day->month, day->day, t.h, t.m, t.s);
}

// ---------------------------------------------------------------------------
// Clock

Date systemNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_sec may be 60 in a leap second; makeDate would refuse it and the result would drop to
    // serial 0.
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec)
        .value_or(Date{});
}

void setClock(Clock clock)
{
    std::lock_guard lock(clockMutex);
    currentClock = std::move(clock);
}

// The previous clock is saved before the new one goes in. Nested scopes must end in reverse order,
// or the wrong clock stays installed.
ScopedClock::ScopedClock(Clock clock) : m_previous(installedClock())
{
    setClock(std::move(clock));
}

ScopedClock::ScopedClock(Date fixed) : ScopedClock(Clock([fixed] { return fixed; })) {}

ScopedClock::~ScopedClock()
{
    setClock(std::move(m_previous));
}

Date Now()
{
    const Clock clock = installedClock();
    return clock ? clock() : systemNow();
}

Date Today()
{
    const DateParts p = dateParts(Now());
    return makeDate(p.year, p.month, p.day).value_or(Date{});
}

Date Time()
{
    const DateParts p = dateParts(Now());
    return TimeSerial(p.hour, p.minute, p.second);
}

Date DateSerial(int year, int month, int day)
{
    // Two-digit years as VB reads them; months and days roll over.
    if (year >= 0 && year < 100)
        year = windowYear(year);
    long long y = year;
    long long m0 = static_cast<long long>(month) - 1;
    // Floors the months into years: month 0 of 2004 has m0 = -1 and becomes December 2003, month
    // 14 becomes February 2005.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    if (y < MinDateYear || y > MaxDateYear)
        throw Error(ErrInvalidCall, "DateSerial", "Invalid procedure call or argument");
    // The day is added to the first of the month, so it rolls over by itself: day 0 of March 2004
    // is 29 February.
    const long long days = daysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) - OleEpoch +
                           static_cast<long long>(day) - 1;
    const Date result{static_cast<double>(days)};
    const DateParts p = dateParts(result);
    if (p.year < MinDateYear || p.year > MaxDateYear)
        throw Error(ErrInvalidCall, "DateSerial", "Invalid procedure call or argument");
    return result;
}

// Parts may exceed their usual range: 90 minutes give 0.0625, which is 01:30, and 25 hours run
// into day 1. Working in double avoids int overflow.
Date TimeSerial(int hour, int minute, int second)
{
    const double secs = hour * 3600.0 + minute * 60.0 + second;
    return Date{secs / 86400.0};
}

// This and the getters below all split through dateParts, so they agree where rounding carries:
// 0.999999 has hour 0 and day 31.
int Year(const Variant& v)
{
    return dateParts(CDate(v)).year;
}
int Month(const Variant& v)
{
    return dateParts(CDate(v)).month;
}
int Day(const Variant& v)
{
    return dateParts(CDate(v)).day;
}
int Hour(const Variant& v)
{
    return dateParts(CDate(v)).hour;
}
int Minute(const Variant& v)
{
    return dateParts(CDate(v)).minute;
}
int Second(const Variant& v)
{
    return dateParts(CDate(v)).second;
}
int Weekday(const Variant& v)
{
    return weekdayOf(CDate(v));
}

} // namespace vb
