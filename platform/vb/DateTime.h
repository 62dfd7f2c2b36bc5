#pragma once

// Dates of the VB run time: OLE date serials, the Japanese era table, the
// recognition of typed date texts and the clock behind Now and Date.

#include "vb/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// A calendar day and a time of day, as the parts of a Date.
struct DateParts
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

// OLE dates run from 100-01-01 to 9999-12-31.
constexpr int MinDateYear = 100;
constexpr int MaxDateYear = 9999;

// The serial of a day; nullopt when the day does not exist or is out of range.
// Which typed texts are dates, and which day they name, is input::readTypedDate's.
std::optional<Date> makeDate(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);
// Splits a serial into its parts, rounding to the nearest second.
DateParts dateParts(Date d);
int weekdayOf(Date d); // 1 = Sunday .. 7 = Saturday, as VB's Weekday

// A Japanese era: name, its letter for typed input, and its first day.
struct Era
{
    const char* name; // 令和
    char letter;      // 'R'
    int year, month, day;
};

// 明治, 大正, 昭和, 平成, 令和 in order; the last from 2019-05-01.
const Era* eraTable(int* count);
// The era of a day; nullptr before 明治.
const Era* eraOf(int year, int month, int day);
// The era of a letter (M, T, S, H, R, upper case only); nullptr otherwise.
const Era* eraByLetter(char letter);
const Era* eraByName(std::string_view name);
// Year within the era: 1 in the era's first year.
inline int eraYear(const Era& era, int year)
{
    return year - era.year + 1;
}

// Date recognition of typed texts (IsDate/CDate): "yyyy/mm/dd", "yy/mm/dd",
// "m/d", with "/", "-" or "." between the parts, "yyyy年m月d日", era forms
// such as "平成16年1月5日", "令和元年5月1日" and "H16/1/5", each optionally
// followed by a time "h:nn[:ss]"; a time alone is a time on day 0. Texts of
// digits only are not dates. Days that do not exist are refused.
std::optional<Date> parseDate(std::string_view text);

// The clock behind Now and Date. Tests install a fixed one.
using Clock = std::function<Date()>;
void setClock(Clock clock); // an empty clock restores the system clock
Date systemNow();

// Installs a clock for the lifetime of the object (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock clock);
    explicit ScopedClock(Date fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock m_previous;
};

Date Now();
Date Today(); // VB's Date: today without a time
Date Time();  // the time of day on day 0

// DateSerial/TimeSerial: months and days out of range roll over as in VB;
// a result outside the OLE range raises error 5.
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);

int Year(const Variant& v);
int Month(const Variant& v);
int Day(const Variant& v);
int Hour(const Variant& v);
int Minute(const Variant& v);
int Second(const Variant& v);
int Weekday(const Variant& v);

} // namespace vb
