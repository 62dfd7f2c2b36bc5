/*
 * Checks Format through tables of value, pattern and expected text, which check runs row by row.
 * Number patterns, values without a usable pattern and date patterns each have their own table.
 * Many rows rest on how rounding, sections and sign interact, so a change in the shared digit
 * rounding can show up here as well as in the conversion tests. The Japanese era rows also depend
 * on the era table of the date functions.
 */
#include "vb/Format.h"

#include "vb/DateTime.h"

#include <gtest/gtest.h>

namespace {

using vb::Variant;

struct Row
{
    const char* name;
    Variant value;
    const char* pattern;
    const char* expected;
};

void check(const Row* rows, size_t n)
{
    // A failing row does not stop the loop, and the message names the row and its pattern.
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(vb::Format(rows[i].value, rows[i].pattern), rows[i].expected)
            << rows[i].name << " [" << rows[i].pattern << "]";
}

TEST(Format, NumberPatterns)
{
    // Rounding comes before the choice of section: -0.4 with "+#0;-#0" becomes 0, takes the
    // positive section and gives "+0". 1.005 is slightly below the half in binary but gives
    // "1.01", because the 15-digit text is rounded. For the same reason 1234567890123456 loses its
    // last digit and ends in 460. The point of "0.###" stays even when no decimals follow, so 1
    // gives "1.".
    const Row rows[] = {
        {"three decimals", 12.3456, "###0.000", "12.346"},
        {"half away from zero", 2.5, "0", "3"},
        {"negative half away from zero", -2.5, "0", "-3"},
        {"written half", 2.675, "0.00", "2.68"},
        {"binary just below the half", 1.005, "0.00", "1.01"},
        {"padding zeros", 1.5, "0.00", "1.50"},
        {"hash suppresses a lone zero", 0.5, "#.00", ".50"},
        {"integer zero place", 0.25, "#0.0", "0.3"},
        {"negative with one section", -1.234, "###0.00", "-1.23"},
        {"signed sections positive", 5, "+#0;-#0", "+5"},
        {"signed sections negative", -5, "+#0;-#0", "-5"},
        {"signed sections zero uses positive", 0, "+#0;-#0", "+0"},
        {"rounds to zero loses its sign", -0.4, "+#0;-#0", "+0"},
        {"rounds to zero one section", -0.001, "0.00", "0.00"},
        {"zero section", 0, "+#0.00;-#0.00;0.00", "0.00"},
        {"empty negative section", -3.5, "####0.00;;", "-3.50"},
        {"empty zero section", 0.0, "###0.000;-###0.000;;0", "0.000"},
        {"thousands", 1234567, "#,##0", "1,234,567"},
        {"thousands small", 12, "##,##0", "12"},
        {"thousands with decimals", 1234.5, "#,##0.00", "1,234.50"},
        {"grouped pattern", 123456789, "###,###,###", "123,456,789"},
        {"more digits than places", 123456, "#0", "123456"},
        {"optional decimals", 1.5, "0.###", "1.5"},
        {"optional decimals rounding", 1.23456, "0.###", "1.235"},
        {"optional decimals keep the point", 1, "0.###", "1."},
        {"percent", 0.125, "0.0%", "12.5%"},
        {"literal text", 5, "0\"m\"", "5m"},
        {"escaped literal", 5, "0\\%", "5%"},
        {"Integer value", std::int16_t{-7}, "#0;-#0", "-7"},
        {"numeric text", "12.5", "0.00", "12.50"},
        {"non-numeric text unchanged", "abc", "0.00", "abc"},
        {"empty text unchanged", "", "0.00", ""},
        {"Boolean", true, "0", "-1"},
        {"large", 1e15, "0", "1000000000000000"},
        {"fixed zeros", 7, "000", "007"},
        {"carry into a new digit", 9.996, "0.00", "10.00"},
        {"whole number with decimal places", -12.0, "+###0.000;-###0.000;±0.000", "-12.000"},
        {"negative zero takes the zero section", -0.0, "+#0;-#0;±0", "±0"},
        {"largest whole number of 15 digits", 999999999999999.0, "#,##0", "999,999,999,999,999"},
        {"16 digits round on the 15th", 1234567890123456.0, "0", "1234567890123460"},
        {"whole number percent", 3, "0%", "300%"},
        {"Long value", 230, "#0", "230"},
    };
    check(rows, std::size(rows));
}

TEST(Format, NullEmptyAndNoPattern)
{
    // Null is blank unless the pattern has a fourth section, and Empty is blank instead of being
    // formatted as 0. Without a pattern a number has no leading blank, unlike the result of Str.
    const Row rows[] = {
        {"Null", Variant::null(), "0.00", ""},
        {"Null section", Variant::null(), "0;-0;0;\"-\"", "-"},
        {"Empty", Variant(), "0.00", ""},
        {"no pattern number", 12.5, "", "12.5"},
        {"no pattern negative has no blank", -3, "", "-3"},
        {"no pattern text", "abc", "", "abc"},
    };
    check(rows, std::size(rows));
}

TEST(Format, DatePatterns)
{
    // Month 1 and minute 7 differ, so a row that confuses the two meanings of "m" fails. Apart
    // from the year the parts have one digit, which makes a missing or extra leading zero visible.
    const vb::Date d = *vb::makeDate(2004, 1, 5, 9, 7, 3);
    // The era year counts the first calendar year as 1: 2004 - 1989 + 1 = 16 for Heisei. A single
    // "e" writes no leading zero and "ee" does, so Reiwa 2 is "R02" with "gee". Three or four
    // letters "a" give the short or long Japanese weekday, while fewer are copied as text. A date
    // pattern makes a Double count as a serial, so 37991 is 2004/01/05. For "y", 1 February is day
    // 31 + 1 = 32.
    const Row rows[] = {
        {"slashes", d, "yyyy/mm/dd", "2004/01/05"},
        {"capital M is month", d, "yyyy/MM/dd", "2004/01/05"},
        {"short year", d, "yy/mm/dd", "04/01/05"},
        {"compact", d, "yyyymmdd", "20040105"},
        {"no zeros", d, "m/d", "1/5"},
        {"hours and minutes", d, "hh:nn", "09:07"},
        {"m after h is minutes", d, "yyyy/mm/dd hh:mm:ss", "2004/01/05 09:07:03"},
        {"m before s is minutes", d, "m:ss", "7:03"},
        {"era", d, "ggge年mm月dd日", "平成16年01月05日"},
        {"era with blanks", d, "ggg e年 m月 d日", "平成 16年 1月 5日"},
        {"two-digit era year", d, "gggee年mm月dd日", "平成16年01月05日"},
        {"era letter", d, "gee.m.d", "H16.1.5"},
        {"era initial", d, "gge", "平16"},
        {"era and month", d, "ggge年m月", "平成16年1月"},
        {"era with full-width blanks", d, "ggg　e 年　m 月　d 日", "平成　16 年　1 月　5 日"},
        {"era without zeros", d, "ggge年m月d日", "平成16年1月5日"},
        {"month alone", d, "m月", "1月"},
        {"Japanese weekday", d, "ggg e年 m月 d日（aaa）", "平成 16年 1月 5日（月）"},
        {"long Japanese weekday", d, "aaaa", "月曜日"},
        {"short runs of a are text", d, "aa d", "aa 5"},
        {"last Heisei day", *vb::makeDate(2019, 4, 30), "ggge年mm月dd日", "平成31年04月30日"},
        {"first Reiwa day", *vb::makeDate(2019, 5, 1), "ggge年mm月dd日", "令和1年05月01日"},
        {"Reiwa letter", *vb::makeDate(2020, 2, 3), "gee.m.d", "R02.2.3"},
        {"first Heisei day", *vb::makeDate(1989, 1, 8), "ggge年mm月dd日", "平成1年01月08日"},
        {"last Showa day", *vb::makeDate(1989, 1, 7), "ggge年mm月dd日", "昭和64年01月07日"},
        {"Taisho", *vb::makeDate(1926, 12, 24), "ggge年", "大正15年"},
        {"date text", "2004/01/05", "ggge年mm月dd日", "平成16年01月05日"},
        {"not a date text", "abc", "yyyy/mm/dd", "abc"},
        {"serial number", 37991.0, "yyyy/mm/dd", "2004/01/05"},
        {"quoted letters", d, "yyyy\"year\"", "2004year"},
        {"day of year", *vb::makeDate(2004, 2, 1), "y", "32"},
    };
    check(rows, std::size(rows));
}

} // namespace
