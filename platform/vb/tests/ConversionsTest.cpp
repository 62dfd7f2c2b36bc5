/*
 * Checks the conversions between Variant kinds, numbers and text, mostly through tables whose row
 * names appear in a failure message. Values are compared directly, while failing calls go through
 * errorOf, which turns a thrown vb::Error into its number. The cases sit on the edges of each
 * rule: halves, range limits, Null and Empty, and text that is only partly a number. Strict
 * conversions such as CDbl and the lenient Val are tested on similar input to pin down where they
 * differ.
 */
#include "vb/Conversions.h"

#include "vb/DateTime.h"
#include "vb/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

using vb::Variant;

// The run-time error number a call raises, or 0.
template <class F> long errorOf(F f)
{
    // Only vb::Error is caught; another exception type leaves the helper and fails the test. Since
    // a normal return gives 0, comparing with a nonzero error code also detects a missing error.
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// When error is nonzero, expected is not looked at and the rows put 0 there.
struct IntRow
{
    const char* name;
    Variant in;
    long expected; // value, or the error number when error != 0
    long error;
};

TEST(Conversions, CIntRoundsHalvesToEvenAndChecksRange)
{
    // The range applies to the rounded value: 32767.4 becomes 32767 and fits, while 32767.5 goes
    // to the even 32768 and overflows. Text that is empty or blank is a type mismatch, unlike an
    // Empty Variant, which is 0.
    const IntRow rows[] = {
        {"half down to even", 2.5, 2, 0},
        {"half up to even", 3.5, 4, 0},
        {"negative half", -2.5, -2, 0},
        {"negative odd half", -3.5, -4, 0},
        {"just above half", 2.5000001, 3, 0},
        {"numeric text", "2.5", 2, 0},
        {"text with blanks", "  12 ", 12, 0},
        {"thousands comma", "1,234", 1234, 0},
        {"True is -1", true, -1, 0},
        {"Empty is 0", Variant(), 0, 0},
        {"upper bound", 32767.4, 32767, 0},
        {"lower bound", -32768.0, -32768, 0},
        {"half past the top overflows", 32767.5, 0, vb::ErrOverflow},
        {"beyond Integer", 40000, 0, vb::ErrOverflow},
        {"beyond Integer as text", "40000", 0, vb::ErrOverflow},
        {"non-numeric text", "abc", 0, vb::ErrTypeMismatch},
        {"empty text", "", 0, vb::ErrTypeMismatch},
        {"blank text", "   ", 0, vb::ErrTypeMismatch},
        {"Null", Variant::null(), 0, vb::ErrInvalidUseOfNull},
        {"bytes", Variant(vb::Bytes{1, 2}), 0, vb::ErrTypeMismatch},
        {"NaN", std::nan(""), 0, vb::ErrOverflow},
    };
    for (const auto& r : rows) {
        if (r.error) {
            EXPECT_EQ(errorOf([&] { vb::CInt(r.in); }), r.error) << r.name;
        } else {
            EXPECT_EQ(vb::CInt(r.in), r.expected) << r.name;
        }
    }
}

TEST(Conversions, CLngRoundsHalvesToEvenAndChecksRange)
{
    // Both are exact halves, and the even neighbour wins: 40000 below the first, 40002 above the
    // second.
    EXPECT_EQ(vb::CLng(40000.5), 40000);
    EXPECT_EQ(vb::CLng(40001.5), 40002);
    EXPECT_EQ(vb::CLng("-2147483648"), INT32_MIN);
    // The half rounds to the even 2147483648, one more than a Long can hold.
    EXPECT_EQ(errorOf([] { vb::CLng(2147483647.5); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { vb::CLng("1e300"); }), vb::ErrOverflow);
    // This exceeds even a Double, yet the text is well formed, so the error is overflow and not
    // type mismatch.
    EXPECT_EQ(errorOf([] { vb::CLng("1e999"); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { vb::CLng("12abc"); }), vb::ErrTypeMismatch);
}

TEST(Conversions, CDbl)
{
    struct Row
    {
        const char* name;
        Variant in;
        double expected;
    };
    // Hexadecimal text of up to 16 bits is taken as an Integer bit pattern, so &HFFFF is -1 and
    // not 65535. A sign may follow the number, and D works as an exponent letter like E.
    const Row rows[] = {
        {"plain", "12.5", 12.5},
        {"leading point", ".5", 0.5},
        {"trailing sign", "5-", -5},
        {"leading plus", "+7", 7},
        {"exponent", "1.5E3", 1500},
        {"D exponent", "2D2", 200},
        {"hex Integer pattern", "&HFFFF", -1},
        {"hex", "&H10", 16},
        {"octal", "&O17", 15},
        {"Single", 1.5f, 1.5},
        {"Date serial", vb::Date{38000.5}, 38000.5},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(vb::CDbl(r.in), r.expected) << r.name;
    // The whole text has to be one number; Val would stop at the second point and return 1.2.
    EXPECT_EQ(errorOf([] { vb::CDbl("1.2.3"); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CDbl("-"); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CDbl(Variant::null()); }), vb::ErrInvalidUseOfNull);
}

TEST(Conversions, ValReadsTheLeadingNumber)
{
    struct Row
    {
        const char* name;
        const char* in;
        double expected;
    };
    // Reading stops at the first character that cannot continue the number, and no leading number
    // gives 0 without an error. Blanks, tabs and line feeds are skipped even between digits, so "
    // 1 2 3" is 123. A comma ends the number here, while CInt accepts "1,234" as 1234.
    const Row rows[] = {
        {"empty", "", 0},
        {"blank only", "   ", 0},
        {"word", "abc", 0},
        {"leading number", "12.5abc", 12.5},
        {"blanks inside are skipped", " 1 2 3", 123},
        {"tab and line feed skipped", "\t1\n2", 12},
        {"comma stops", "1,000", 1},
        {"second point stops", "1.2.3", 1.2},
        {"negative", "-3.25m", -3.25},
        {"double sign is not a number", "--5", 0},
        {"exponent", "1e3x", 1000},
        {"dangling exponent ignored", "5e", 5},
        {"hex Integer", "&HFFFF", -1},
        {"hex Long", "&H10000", 65536},
        {"hex Long pattern", "&HFFFFFFFF", -1},
        {"octal", "&O10", 8},
        {"bad hex", "&HZ", 0},
        {"full-width digits are not read", "１２", 0},
        {"date text gives its year", "2004/01/05", 2004},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(vb::Val(std::string_view(r.in)), r.expected) << r.name;
    // The text is "999" followed by 5000 letters, so a long tail must not disturb the short number
    // in front.
    EXPECT_DOUBLE_EQ(vb::Val(std::string(5000, '9').substr(0, 3) + std::string(5000, 'x')), 999);
    EXPECT_EQ(errorOf([] { vb::Val("1e999"); }), vb::ErrOverflow);
    // Nine hexadecimal digits need 33 bits; the value must overflow and not wrap to 0.
    EXPECT_EQ(errorOf([] { vb::Val("&H100000000"); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { vb::Val(Variant::null()); }), vb::ErrInvalidUseOfNull);
    EXPECT_DOUBLE_EQ(vb::Val(Variant(2.5)), 2.5);
}

TEST(Conversions, IsNumeric)
{
    struct Row
    {
        const char* name;
        Variant in;
        bool expected;
    };
    // Empty counts as numeric but empty text does not, matching what CInt accepts. A Date is not
    // numeric here although CDbl converts one. A text of 1000 digits must give false without
    // raising an error.
    const Row rows[] = {
        {"Empty", Variant(), true},
        {"Null", Variant::null(), false},
        {"Boolean", true, true},
        {"number text", "12.5", true},
        {"blanks around", " 12 ", true},
        {"thousands", "1,234.5", true},
        {"hex", "&H1F", true},
        {"empty text", "", false},
        {"blank text", "  ", false},
        {"word", "abc", false},
        {"trailing word", "12abc", false},
        {"point only", ".", false},
        {"date text", "2004/01/05", false},
        {"Date", vb::Date{1}, false},
        {"over-long", std::string(1000, '1'), false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(vb::IsNumeric(r.in), r.expected) << r.name;
}

TEST(Conversions, CStrAndStr)
{
    struct Row
    {
        const char* name;
        Variant in;
        const char* cstr;
        const char* str;
    };
    // Str puts a blank where the minus sign would be, for numbers only, so a Boolean has none. The
    // sum 0.1 + 0.2 is slightly more than 0.3 in binary, and the text must not show it.
    const Row rows[] = {
        {"Integer", std::int16_t{5}, "5", " 5"},
        {"negative Long", std::int32_t{-12}, "-12", "-12"},
        {"Double", 12.5, "12.5", " 12.5"},
        {"binary noise hidden", 0.1 + 0.2, "0.3", " 0.3"},
        {"large", 1e20, "1E+20", " 1E+20"},
        {"small", 1.5e-7, "1.5E-07", " 1.5E-07"},
        {"Single has 7 digits", 0.1f, "0.1", " 0.1"},
        {"Boolean", true, "True", "True"},
        {"zero", 0.0, "0", " 0"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(vb::CStr(r.in), r.cstr) << r.name;
        EXPECT_EQ(vb::Str(r.in), r.str) << r.name;
    }
    EXPECT_EQ(vb::CStr(Variant()), "");
    // A date at midnight is written without a time, and a time without a day is written alone. The
    // hour has no leading zero, so 9:05 stays "9:05:00". The * before makeDate relies on the date
    // being valid.
    EXPECT_EQ(vb::CStr(*vb::makeDate(2004, 1, 5)), "2004/01/05");
    EXPECT_EQ(vb::CStr(*vb::makeDate(2004, 1, 5, 9, 5, 0)), "2004/01/05 9:05:00");
    EXPECT_EQ(vb::CStr(vb::TimeSerial(13, 30, 0)), "13:30:00");
    EXPECT_EQ(errorOf([] { vb::CStr(Variant::null()); }), vb::ErrInvalidUseOfNull);
    EXPECT_EQ(errorOf([] { vb::Str("abc"); }), vb::ErrTypeMismatch);
    // The bytes are read as UTF-16 with the low byte first: 41 00 is "A" and 42 30 is U+3042, "あ".
    EXPECT_EQ(vb::CStr(Variant(vb::Bytes{'A', 0, 0x42, 0x30})), "Aあ");
}

TEST(Conversions, CBool)
{
    // Text may be a truth word in either case with blanks around it, or a number; other words are
    // a type mismatch.
    EXPECT_TRUE(vb::CBool("true"));
    EXPECT_FALSE(vb::CBool(" False "));
    EXPECT_TRUE(vb::CBool("-1"));
    EXPECT_FALSE(vb::CBool("0"));
    // A value that is not zero is True. Rounding 0.5 to a whole number first would give 0 and so
    // False.
    EXPECT_TRUE(vb::CBool(0.5));
    EXPECT_FALSE(vb::CBool(Variant()));
    EXPECT_EQ(errorOf([] { vb::CBool("yes"); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CBool(Variant::null()); }), vb::ErrInvalidUseOfNull);
}

TEST(Conversions, CSng)
{
    EXPECT_FLOAT_EQ(vb::CSng("1.25"), 1.25f);
    // 1e300 fits a Double but lies far above the largest Single, about 3.4E+38.
    EXPECT_EQ(errorOf([] { vb::CSng(1e300); }), vb::ErrOverflow);
}

TEST(Conversions, RoundTakesHalvesToEvenOnTheWrittenDigits)
{
    struct Row
    {
        const char* name;
        double in;
        int digits;
        double expected;
    };
    // The half is judged on the decimal text. 2.675 to 2 places sees a 5 after the odd 7 and goes
    // up to 2.68, although its binary value is slightly below the half; 0.125 sees a 5 after the
    // even 2 and stays at 0.12. In 9.995 the 9 is odd, so the carry runs through to 10.
    const Row rows[] = {
        {"half to even down", 2.5, 0, 2},
        {"half to even up", 3.5, 0, 4},
        {"negative half", -2.5, 0, -2},
        {"decimal half even", 0.125, 2, 0.12},
        {"decimal half odd", 0.135, 2, 0.14},
        {"written half", 2.675, 2, 2.68},
        {"below half", 1.2349, 3, 1.235},
        {"carry", 9.995, 2, 10.0},
        {"no decimals wanted", 1234.5678, 0, 1235},
        {"tiny", 1e-20, 2, 0},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(vb::Round(r.in, r.digits), r.expected) << r.name;
    EXPECT_EQ(errorOf([] { vb::Round(1.5, -1); }), vb::ErrInvalidCall);
}

TEST(Conversions, IntAndFix)
{
    // Int goes down to the next lower whole number and Fix cuts toward zero, so they differ for
    // negative fractions only.
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Fix(-2.5), -2);
    EXPECT_EQ(vb::Int(2.7), 2);
    EXPECT_TRUE(vb::Int(Variant::null()).isNull());
    // Variant equality compares the stored type as well as the value: text comes back as a Double,
    // while an Integer stays an Integer. Null passes through without an error.
    EXPECT_EQ(vb::Fix(Variant("-3.7")), Variant(-3.0));
    EXPECT_EQ(vb::Int(Variant(std::int16_t{4})), Variant(std::int16_t{4}));
    EXPECT_EQ(errorOf([] { vb::Int(Variant("x")); }), vb::ErrTypeMismatch);
}

} // namespace
