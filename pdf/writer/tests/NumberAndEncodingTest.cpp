/*
 * Checks the two conversions that turn the writer's values into PDF text: numbers into plain
 * decimals, and characters into codes. Both run from tables of input and expected string, without
 * writing a file. The last test holds the length limit of the character conversion on both sides.
 */
#include "PdfNumber.h"
#include "clsPDFRoot.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

namespace {

struct NumberRow
{
    const char* name;
    double value;
    int digits;
    const char* expected;
};

TEST(PdfNumber, PlainDecimalsWithoutExponent)
{
    // 15 digits suit a Double, 7 a Single. As a Single, 7 * 0.3 is about 2.0999999; rounding to 7
    // digits gives back 2.1.
    const NumberRow rows[] = {
        {"zero", 0.0, 15, "0"},
        {"negative zero", -0.0, 7, "0"},
        {"whole", 100.0, 15, "100"},
        {"grey component", 128.0 / 255, 15, "0.501960784313725"},
        {"two thirds of ten", 20.0 / 3, 15, "6.66666666666667"},
        {"squeeze scale", 20.0 * 100 / 30, 15, "66.6666666666667"},
        {"single width", double(float(1 * 0.3)), 7, "0.3"},
        {"single width 7", double(float(7 * 0.3)), 7, "2.1"},
        {"single half width", double(float(0.5 * 0.3)), 7, "0.15"},
        {"tiny stays decimal", 1.5e-9, 7, "0.0000000015"},
        {"large stays decimal", 1.25e17, 15, "125000000000000000"},
        {"negative", -12.5, 15, "-12.5"},
        {"rounded matrix", double(float(0.7071)), 7, "0.7071"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PdfNumber::significant(r.value, r.digits), r.expected) << r.name;
}

struct CodeRow
{
    const char* text;
    int mode;
    const char* expected;
};

TEST(StrToCode, ModesOfTheTextEncoding)
{
    clsPDFRoot root;
    // Mode 0 gives Shift-JIS as hex and mode 1 JIS as hex. Mode 2 writes a byte as itself where it
    // is a plain letter, otherwise as # and two hex digits: 82 6C becomes #82l. Any other mode
    // gives an empty string.
    const CodeRow rows[] = {
        {"ＭＳ", 0, "826C8272"},
        {"ＭＳ", 1, "234D2353"},
        {"ＭＳ", 2, "#82l#82r"},
        {"あ", 0, "82A0"},
        {"A", 0, "8260"}, // made full-width first
        {"あ", 1, "2422"},
        {"ＭＳ明朝", 2, "#82l#82r#96#BE#92#A9"},
        {"ＭＳゴシック", 2, "#82l#82r#83S#83V#83b#83N"},
        {"ｱ", 0, "8341"}, // half-width katakana widened
        {"\r", 0, "0D"},  // stays narrow: one byte, two digits
        {"", 0, ""},
        {"", 1, ""},
        {"", 2, ""},
        {"ＭＳ", 3, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(root.gfStrToCode(r.text, r.mode), r.expected) << r.text << " mode " << r.mode;
}

TEST(StrToCode, MoreThan32767CharactersOverflow)
{
    clsPDFRoot root;
    // Each narrow letter is widened first, so it gives two bytes or four hex digits.
    EXPECT_EQ(root.gfStrToCode(std::string(32767, 'a'), 0).size(), 32767u * 4);
    try {
        root.gfStrToCode(std::string(32768, 'a'), 0);
        FAIL() << "no overflow";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::ErrOverflow);
    }
}

} // namespace
