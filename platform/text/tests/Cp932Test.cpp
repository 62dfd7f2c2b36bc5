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

// Which characters the code page holds decides whether a page writes a
// character as text or draws it: the answer must be the converter's.
TEST(Cp932, HoldsExactlyWhatItConverts)
{
    struct Row
    {
        const char* name;
        char32_t cp;
        bool held;
    } rows[] = {
        {"ascii", U'A', true},
        {"half-width kana", U'\uFF71', true},
        {"square metre of the extension row", U'\u33A1', true},
        {"circled one", U'\u2460', true},
        {"nearly equal", U'\u2252', true},
        {"variant taka of the IBM rows", U'\u9AD9', true},
        {"variant saki of the IBM rows", U'\uFA11', true},
        {"cubic metre", U'\u33A5', false},
        {"ougai's ou", U'\u9DD7', false},
        {"diameter sign", U'\u2300', false},
        {"degree Fahrenheit", U'\u2109', false},
        {"fisheye", U'\u25C9', false},
        {"place-of-interest sign", U'\u2318', false},
        {"beyond the basic plane", U'\U00020BB7', false},
        {"replacement character", U'\uFFFD', false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(text::inCp932(r.cp), r.held) << r.name;
        std::string utf8;
        text::appendUtf8(utf8, r.cp);
        EXPECT_EQ(text::toCp932(utf8) != "?", r.held) << r.name;
    }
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
