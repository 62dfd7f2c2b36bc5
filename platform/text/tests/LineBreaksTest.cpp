/*
 * Runs withJoiners over a table of short Japanese texts and compares each whole result, so a
 * joiner too many fails a row just as a missing one does. Rows that must come back unchanged stand
 * beside rows that gain joiners, which pins down both sides of the rule.
 */
#include "text/LineBreaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A box on screen lays its text out with a word joiner wherever the printed
// page keeps two characters on one line: "^" marks each in the expected text.
TEST(LineBreaks, JoinersKeepNumbersCountersAndRangesWhole)
{
    const struct
    {
        const char* name;
        const char16_t* text;
        std::u16string joined;
    } rows[] = {
        {"a quantity with separators and its unit in brackets", u"ブロック積（A=3,400㎡）",
         u"ブロ^ック積（^A^=^3^,^400^㎡^）"},
        {"a count with its counter and the full stop", u"N=48個。", u"N^=^48^個^。"},
        {"a range of circled numbers in brackets with its counter", u"（①～③工区）", u"（^①^～^③^工^区^）"},
        {"a range and a counter of one character", u"①～③個を設置", u"①^～^③^個を設置"},
        {"a number and a counter of two characters", u"第2工区から", u"第^2^工^区から"},
        {"a small kana and the prolonged sound mark stay with the kana before", u"しゅんせつブロック積のコンクリート",
         u"し^ゅんせつブロ^ック積のコンクリ^ート"},
        {"a number stays with the word that numbers it", u"工事その２", u"工事その^２"},
        {"punctuation and brackets", u"（工事）、完了。", u"（^工事^）^、完了^。"},
        {"a counter word after a word stays breakable", u"工区の延長", u"工区の延長"},
        {"words alone break anywhere", u"敷地面積を変更", u"敷地面積を変更"},
        {"a line end stays as typed", u"A\n1", u"A\n1"},
        {"a joiner already there is not doubled", u"3\u2060㎡", u"3\u2060㎡"},
        {"a character beyond the basic plane", u"𠮷野家の48本", u"𠮷野家の48^本"},
    };
    for (const auto& r : rows) {
        std::u16string expected = r.joined;
        std::replace(expected.begin(), expected.end(), u'^', char16_t(text::WordJoiner));
        EXPECT_TRUE(text::withJoiners(r.text) == expected) << r.name;
    }
}

} // namespace
