/*
 * Pins down how the string functions trim, count and refuse. Positions are 1-based and count
 * characters, not bytes, and a bad position must raise a run-time error whose number errorOf hands
 * back for comparison.
 */
#include "vb/Strings.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

namespace {

// Returns 0 when nothing is raised, so a call that wrongly succeeds fails the comparison with
// vb::ErrInvalidCall. The plain function pointer accepts only lambdas without captures.
long errorOf(void (*f)())
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Strings, TrimRemovesHalfAndFullWidthBlanks)
{
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::Trim("　出来形　"), "出来形");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t"); // tabs are not blanks
    EXPECT_EQ(vb::Trim("   "), "");
    EXPECT_EQ(vb::Trim(""), "");
}

TEST(Strings, PositionsCountCharacters)
{
    // The half-width voiced mark counts by itself: ﾃ is 3, ﾞ is 4, ｰ is 5, ﾀ is 6, and the digit
    // is 7.
    const std::string s = "出来ﾃﾞｰﾀ6.mdb";
    EXPECT_EQ(vb::Len(s), 11);
    EXPECT_EQ(vb::Left(s, 2), "出来");
    EXPECT_EQ(vb::Left(s, 50), s);
    EXPECT_EQ(vb::Right(s, 4), ".mdb");
    EXPECT_EQ(vb::Right(s, 0), "");
    EXPECT_EQ(vb::Mid(s, 3, 4), "ﾃﾞｰﾀ");
    EXPECT_EQ(vb::Mid(s, 3), "ﾃﾞｰﾀ6.mdb");
    EXPECT_EQ(vb::Mid(s, 40, 2), "");
    EXPECT_EQ(vb::InStr(s, "6"), 7);
    EXPECT_EQ(vb::InStr(s, "来"), 2);
    // The search starts at 8, just past the digit at 7.
    EXPECT_EQ(vb::InStr(8, s, "6"), 0);
    EXPECT_EQ(vb::InStr(s, ""), 1);
    EXPECT_EQ(vb::InStr("", ""), 0);
    EXPECT_EQ(vb::InStr(s, "x"), 0);
}

TEST(Strings, BadPositionsRaiseInvalidCall)
{
    EXPECT_EQ(errorOf([] { vb::Mid("abc", 0); }), vb::ErrInvalidCall);
    EXPECT_EQ(errorOf([] { vb::Mid("abc", 1, -1); }), vb::ErrInvalidCall);
    EXPECT_EQ(errorOf([] { vb::Left("abc", -1); }), vb::ErrInvalidCall);
    EXPECT_EQ(errorOf([] { vb::Right("abc", -1); }), vb::ErrInvalidCall);
    EXPECT_EQ(errorOf([] { vb::InStr(0, "abc", "a"); }), vb::ErrInvalidCall);
}

} // namespace
