/*
 * Checks the date functions against known serials, era boundaries and written forms. Expected
 * values are built with ymd, so SerialsMatchOleDates, which compares makeDate with literal
 * serials, supports the other tests. Where a result depends on the current day, a ScopedClock
 * fixes the time until the end of its scope. The parser is tested as much on what it must refuse
 * as on what it reads, and IsDate has to agree with it on each row.
 */
#include "vb/DateTime.h"

#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <gtest/gtest.h>

namespace {

using vb::Variant;

// Takes valid dates only: makeDate returns an optional that is dereferenced unchecked, so an
// impossible date here is undefined behaviour and not a failed test.
vb::Date ymd(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return *vb::makeDate(y, m, d, hh, mm, ss);
}

TEST(DateTime, SerialsMatchOleDates)
{
    EXPECT_EQ(ymd(1899, 12, 30).serial, 0);
    EXPECT_EQ(ymd(1900, 1, 1).serial, 2);
    EXPECT_EQ(ymd(2004, 1, 5).serial, 37991);
    EXPECT_EQ(ymd(1899, 12, 29, 6).serial, -1.25); // time counts forward before the epoch
    // The fraction of a negative serial is added to the day as a positive time: -1.25 is day -1
    // plus 6 hours. Taking the floor instead would give 28 December at 18:00.
    EXPECT_EQ(vb::dateParts(vb::Date{-1.25}), (vb::DateParts{1899, 12, 29, 6, 0, 0}));
    EXPECT_EQ(vb::dateParts(ymd(2024, 2, 29, 23, 59, 59)),
              (vb::DateParts{2024, 2, 29, 23, 59, 59}));
    EXPECT_FALSE(vb::makeDate(2004, 2, 30));
    // 1900 is divisible by 100 but not by 400 and so is no leap year; 2000 is one.
    EXPECT_FALSE(vb::makeDate(1900, 2, 29));
    EXPECT_TRUE(vb::makeDate(2000, 2, 29));
    EXPECT_FALSE(vb::makeDate(10000, 1, 1));
    // Days are numbered from Sunday = 1.
    EXPECT_EQ(vb::Weekday(ymd(2004, 1, 5)), 2); // a Monday
}

TEST(DateTime, EraTableStartsEachEraOnItsFirstDay)
{
    struct Row
    {
        const char* name;
        vb::Date date;
        const char* era;
        int eraYear;
    };
    // Pairs of neighbouring days show that the era changes on a date and not at New Year. The era
    // year still counts calendar years, so 1989 is Showa 64 until 7 January and Heisei 1 from the
    // 8th.
    const Row rows[] = {
        {"last Taisho day", ymd(1926, 12, 24), "大正", 15},
        {"first Showa day", ymd(1926, 12, 25), "昭和", 1},
        {"last Showa day", ymd(1989, 1, 7), "昭和", 64},
        {"first Heisei day", ymd(1989, 1, 8), "平成", 1},
        {"last Heisei day", ymd(2019, 4, 30), "平成", 31},
        {"first Reiwa day", ymd(2019, 5, 1), "令和", 1},
        {"Reiwa later", ymd(2026, 12, 12), "令和", 8},
        {"Meiji", ymd(1900, 1, 1), "明治", 33},
    };
    for (const auto& r : rows) {
        const auto p = vb::dateParts(r.date);
        const vb::Era* era = vb::eraOf(p.year, p.month, p.day);
        // Dates before the first era give a null pointer, so the test must stop here before era is
        // dereferenced.
        ASSERT_NE(era, nullptr) << r.name;
        EXPECT_STREQ(era->name, r.era) << r.name;
        EXPECT_EQ(vb::eraYear(*era, p.year), r.eraYear) << r.name;
    }
    EXPECT_EQ(vb::eraOf(1867, 12, 31), nullptr);
    EXPECT_EQ(vb::eraByLetter('R')->name, std::string("令和"));
    // Era letters are matched in capitals only, which is also why "h16/1/5" is refused below.
    EXPECT_EQ(vb::eraByLetter('r'), nullptr);
}

TEST(DateTime, RecognisesTheWrittenForms)
{
    // "1/5" and "1月5日" take their year from the clock; without a fixed one, the expected 2026
    // would hold for one year only.
    vb::ScopedClock clock(ymd(2026, 12, 12, 10, 30, 0));
    struct Row
    {
        const char* name;
        const char* text;
        std::optional<vb::Date> expected;
    };
    // A missing day becomes the 1st. Two-digit years fall in either century: 04 is 2004 and 52 is
    // 1952. A time alone is a fraction of a day, 13:30 being 13.5 / 24 = 0.5625. An era date must
    // lie inside its era, so Reiwa 1, 30 April is refused because Reiwa begins on 1 May. Bare
    // digits are refused too, even when they could be read as a date.
    const Row rows[] = {
        {"slashes", "2004/01/05", ymd(2004, 1, 5)},
        {"no zeros", "2004/1/5", ymd(2004, 1, 5)},
        {"hyphens", "2004-01-05", ymd(2004, 1, 5)},
        {"points", "2004.1.5", ymd(2004, 1, 5)},
        {"two-digit year", "04/01/05", ymd(2004, 1, 5)},
        {"two-digit year of the 1900s", "52/01/05", ymd(1952, 1, 5)},
        {"month and day", "1/5", ymd(2026, 1, 5)},
        {"year and month", "2004/02", ymd(2004, 2, 1)},
        {"with time", "2004/01/05 10:20:30", ymd(2004, 1, 5, 10, 20, 30)},
        {"stored form", "2004-01-05 10:20:30", ymd(2004, 1, 5, 10, 20, 30)},
        {"time alone", "13:30", vb::Date{13.5 / 24}},
        {"kanji", "2004年1月5日", ymd(2004, 1, 5)},
        {"era name", "平成16年01月05日", ymd(2004, 1, 5)},
        {"era name with blanks", "平成 16年 1月 5日", ymd(2004, 1, 5)},
        {"Reiwa first year", "令和1年05月01日", ymd(2019, 5, 1)},
        {"Reiwa gannen", "令和元年5月1日", ymd(2019, 5, 1)},
        {"Showa 64", "昭和64年01月07日", ymd(1989, 1, 7)},
        {"era letter", "H16/1/5", ymd(2004, 1, 5)},
        {"era letter R", "R1.5.1", ymd(2019, 5, 1)},
        {"kanji month and day", "1月5日", ymd(2026, 1, 5)},
        {"blanks around", "  2004/01/05  ", ymd(2004, 1, 5)},
        {"day that does not exist", "2004/02/31", std::nullopt},
        {"era day that does not exist", "平成16年02月30日", std::nullopt},
        {"before the era began", "令和1年04月30日", std::nullopt},
        {"era year zero", "平成0年01月05日", std::nullopt},
        {"month 13", "2004/13/01", std::nullopt},
        {"digits only", "40105", std::nullopt},
        {"four digits", "0105", std::nullopt},
        {"eight digits", "20040105", std::nullopt},
        {"compact era text", "H160105", std::nullopt},
        {"small era letter", "h16/1/5", std::nullopt},
        {"three parts with points and a short year", "1.2.3", std::nullopt},
        {"trailing word", "2004/01/05x", std::nullopt},
        {"empty", "", std::nullopt},
        {"blank", "   ", std::nullopt},
        {"bad time", "2004/01/05 25:00", std::nullopt},
        {"over-long", "2004/01/05                                                          ",
         std::nullopt},
        {"full-width digits", "２００４/０１/０５", std::nullopt},
    };
    for (const auto& r : rows) {
        const auto got = vb::parseDate(r.text);
        EXPECT_EQ(got.has_value(), r.expected.has_value()) << r.name;
        // Serials are compared only when both sides hold a value; a mismatch in presence has
        // already been reported above.
        if (got && r.expected) {
            EXPECT_EQ(got->serial, r.expected->serial) << r.name;
        }
        EXPECT_EQ(vb::IsDate(r.text), r.expected.has_value()) << r.name;
    }
}

TEST(DateTime, CDate)
{
    EXPECT_EQ(vb::CDate("2004/01/05").serial, 37991);
    EXPECT_EQ(vb::CDate(37991.5).serial, 37991.5);
    // CDate also accepts text holding a plain number and takes it as a serial, although parseDate
    // refuses texts of digits only.
    EXPECT_EQ(vb::CDate("37991").serial, 37991);
    EXPECT_THROW(vb::CDate("2004/02/31"), vb::Error);
    // Written as try and catch because EXPECT_THROW would not check the error number. FAIL()
    // reports the case where nothing is thrown.
    try {
        vb::CDate("abc");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::ErrTypeMismatch);
    }
    try {
        // A number too large for a date is an overflow, whereas unreadable text is a type
        // mismatch.
        vb::CDate(1e12);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::ErrOverflow);
    }
    // IsDate is narrower than CDate: a plain number is no date even though it can be converted to
    // one.
    EXPECT_FALSE(vb::IsDate(Variant(37991.0)));
    EXPECT_TRUE(vb::IsDate(Variant(ymd(2004, 1, 5))));
}

TEST(DateTime, ClockIsInjectable)
{
    {
        // The inner braces matter: the clock is replaced only while this object lives, and the
        // check after them needs the system clock again.
        vb::ScopedClock clock(ymd(2019, 5, 1, 8, 15, 30));
        EXPECT_EQ(vb::Now().serial, ymd(2019, 5, 1, 8, 15, 30).serial);
        EXPECT_EQ(vb::Today().serial, ymd(2019, 5, 1).serial);
        EXPECT_EQ(vb::Format(vb::Time(), "hh:nn:ss"), "08:15:30");
        EXPECT_EQ(vb::Year(vb::Now()), 2019);
    }
    // Back on the system clock.
    EXPECT_GT(vb::Year(vb::Now()), 2000);
}

TEST(DateTime, DateSerialRollsOver)
{
    // Parts out of range carry over instead of failing. Month 13 is January of the next year,
    // month 0 the December before, and day 0 the last day of the previous month, here 29 February
    // 2004.
    EXPECT_EQ(vb::DateSerial(2004, 13, 1).serial, ymd(2005, 1, 1).serial);
    EXPECT_EQ(vb::DateSerial(2004, 3, 0).serial, ymd(2004, 2, 29).serial);
    EXPECT_EQ(vb::DateSerial(2004, 0, 1).serial, ymd(2003, 12, 1).serial);
    // A year of 4 is read as 2004, as with two-digit years in text.
    EXPECT_EQ(vb::DateSerial(4, 1, 5).serial, ymd(2004, 1, 5).serial);
    EXPECT_THROW(vb::DateSerial(20000, 1, 1), vb::Error);
}

} // namespace
