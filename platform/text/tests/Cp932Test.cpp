#include "text/Cp932.h"

#include <gtest/gtest.h>

namespace {

struct WidthRow
{
    const char* name;
    const char* text;
    size_t bytes;
};

TEST(Cp932, ByteWidthOfMixedText)
{
    const WidthRow rows[] = {
        {"empty", "", 0},
        {"ascii", "A020", 4},
        {"full width", "出来形", 6},
        {"half-width kana count one", "ﾃﾞｰﾀ", 4},
        {"mixed", "出来ﾃﾞｰﾀ6.mdb", 13},
        {"unit signs are double-byte", "㎜㎝", 4},
        {"full-width space", "　", 2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::lenB(r.text), r.bytes) << r.name;
}

TEST(Cp932, RoundTripKeepsHalfWidthNames)
{
    // File names of the data folder must survive byte for byte.
    const char* texts[] = {"出来ﾃﾞｰﾀ6.mdb", "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", "㎜ ｍ ～ －", "ABC\\def"};
    for (const char* t : texts)
        EXPECT_EQ(text::fromCp932(text::toCp932(t)), t) << t;
}

TEST(Cp932, KnownBytes)
{
    EXPECT_EQ(text::toCp932("ｱ"), "\xB1");
    EXPECT_EQ(text::toCp932("あ"), "\x82\xA0");
    EXPECT_EQ(text::toCp932("㎜"), "\x87\x6F");
    EXPECT_EQ(text::toCp932("\\"), "\x5C");
}

TEST(Cp932, UnmappableAndDamagedInput)
{
    // A character outside CP932 costs only itself.
    EXPECT_EQ(text::toCp932("a\xF0\x9F\x98\x80" "b"), "a?b");
    // A lone lead byte at the end, and an invalid pair, decode to U+FFFD.
    EXPECT_EQ(text::fromCp932("A\x82"), "A\xEF\xBF\xBD");
    EXPECT_EQ(text::fromCp932("\x82\xA0"), "あ");
}

TEST(Cp932, WideAndNarrow)
{
    struct Row
    {
        const char* narrow;
        const char* wide;
    } rows[] = {
        {"A1 ", "Ａ１　"},
        {"ｶﾞｷﾞ", "ガギ"},
        {"ﾊﾟﾋﾟ", "パピ"},
        {"ｳﾞ", "ヴ"},
        {"ﾃﾞｰﾀ", "データ"},
        {"漢字", "漢字"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(text::toWide(r.narrow), r.wide) << r.narrow;
        EXPECT_EQ(text::toNarrow(r.wide), r.narrow) << r.wide;
    }
    // A voicing mark that cannot combine stays a mark of its own.
    EXPECT_EQ(text::toWide("ｱﾞ"), "ア゛");
}

} // namespace
