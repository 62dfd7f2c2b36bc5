// Bad input must give a result or a VB run-time error, never a crash or any
// other exception.

#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using vb::Variant;

// Runs one call and accepts two outcomes: a normal return, or a vb::Error with a positive number.
// Another exception type is not caught here, so it leaves the helper and GoogleTest reports the
// test as failed. The result of the call is not looked at.
template <class F> void survives(F f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        EXPECT_GT(e.number(), 0);
    }
}

// Builds the list anew on each call, mixing empties, half-written numbers, damaged bytes,
// impossible dates and extreme doubles.
std::vector<Variant> badValues()
{
    // The text with a zero byte is given its length, 3, because a plain literal would end at that
    // byte. Its literal is split after \0 so that the following 2 is not read as part of the octal
    // escape.
    return {
        Variant(),
        Variant::null(),
        "",
        "   ",
        "　",
        "abc",
        "-",
        "+",
        ".",
        "e5",
        "1e",
        "&H",
        "&HFFFFFFFFFFFFFFFF",
        "1,,,",
        std::string(10000, '9'),
        std::string(10000, ' ') + "1",
        "\xff\xfe\x80",
        std::string("1\0"
                    "2",
                    3),
        "９９",
        "2004/02/31",
        "////",
        "平成年月日",
        "令和0年1月1日",
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::nan(""),
        1e308,
        -1e308,
        5e-324,
        std::numeric_limits<float>::max(),
        vb::Date{1e300},
        vb::Date{-1e300},
        vb::Date{std::nan("")},
        Variant(vb::Bytes{0xff}),
        true,
    };
}

// Patterns that end in the middle of a construct, such as an open quote or a last backslash, stand
// beside ordinary ones. The last two literals have no comma between them and form one very long
// pattern.
const char* const patterns[] = {
    "",
    "0",
    "###0.000",
    "+#0;-#0",
    "#,##0",
    "0.###",
    "0%",
    ";;;;;;",
    "\"unterminated",
    "\\",
    "0\\",
    "yyyy/mm/dd",
    "ggge年mm月dd日",
    "gggee",
    "hh:nn:ss",
    "dddddd",
    "yyyyyyyyyy",
    "000000000000000000000000000000000000000000000000000000000000000.0000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000",
};

TEST(Robustness, ConvertersOnBadValues)
{
    for (const Variant& v : badValues()) {
        survives([&] { vb::CInt(v); });
        survives([&] { vb::CLng(v); });
        survives([&] { vb::CDbl(v); });
        survives([&] { vb::CSng(v); });
        survives([&] { vb::CBool(v); });
        survives([&] { vb::CStr(v); });
        survives([&] { vb::CDate(v); });
        survives([&] { vb::Val(v); });
        survives([&] { vb::Str(v); });
        survives([&] { vb::Int(v); });
        survives([&] { vb::Fix(v); });
        survives([&] { vb::IsNumeric(v); });
        survives([&] { vb::IsDate(v); });
        survives([&] { vb::Year(v); });
        survives([&] { vb::Weekday(v); });
        // CDbl runs inside the lambda too, so a value it refuses counts as survived and Round is
        // not reached.
        survives([&] { vb::Round(vb::CDbl(v), 2); });
        for (const char* p : patterns)
            survives([&] { vb::Format(v, p); });
    }
}

TEST(Robustness, StringFunctionsOnDamagedText)
{
    // "\xe3\x80" is a three-byte UTF-8 character cut after two bytes; "a\xe3\x80\x80" holds the
    // same character whole, the full-width blank.
    const std::string texts[] = {
        "", "\xff", "\xe3\x80", "a\xe3\x80\x80", "出来形", std::string(5000, 'x')};
    for (const auto& s : texts) {
        // The numbers serve as lengths and as start positions: below the range, at its edge, and
        // far past the longest text of 5000.
        for (long n : {-1L, 0L, 1L, 2L, 100000L}) {
            survives([&] { vb::Left(s, n); });
            survives([&] { vb::Right(s, n); });
            survives([&] { vb::Mid(s, n); });
            survives([&] { vb::Mid(s, 1, n); });
            survives([&] { vb::InStr(n, s, "x"); });
        }
        survives([&] { vb::Trim(s); });
        survives([&] { vb::Len(s); });
    }
    EXPECT_EQ(vb::Trim(" \xff "), "\xff"); // damaged bytes are kept as they are
}

TEST(Robustness, RandomTexts)
{
    // A fixed seed keeps the run repeatable; the alphabet leans on the
    // characters the parsers treat specially.
    std::mt19937 rng(20261212);
    // Characters are picked by byte, so the Japanese letters mostly arrive as broken pieces of
    // UTF-8.
    const std::string alphabet = "0123456789/-.:+eEdD&HhO, #;\"\\%年月日平成令和HSR";
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        // Lengths run from 0 to 13, so the empty text is drawn as well.
        const int len = static_cast<int>(rng() % 14);
        for (int k = 0; k < len; ++k)
            s.push_back(alphabet[rng() % alphabet.size()]);
        survives([&] { vb::CDbl(s); });
        survives([&] { vb::Val(s); });
        survives([&] { vb::CDate(s); });
        // The random text is used as a pattern here and as the value in the next call.
        survives([&] { vb::Format(12.5, s); });
        survives([&] { vb::Format(s, "0.00"); });
        survives([&] { vb::Format(vb::Date{38000.25}, s); });
    }
}

} // namespace
