/*
 * Checks which face sets a font name leads to and what the three object texts then contain,
 * without running the fixer on a PDF. choose() is tested by a table of face and default face,
 * while objects() is given its Choice directly, so a fault in one does not hide in the other.
 * Short texts are compared whole, the long width lists by typical pieces, and the sizes against
 * kMaxObjectBytes. The tests share no state and can run in any order.
 */
#include "ReplacementFonts.h"

#include <gtest/gtest.h>

namespace {

using ReplacementFonts::Choice;
using ReplacementFonts::FaceSet;

struct ChoiceRow
{
    const char* face;
    const char* defaultFace;
    Choice expected;
};

// An unknown name takes the default face, and a leading @ carries over to it: "@Arial" with ＭＳゴシック
// gives VPG, although "@ＭＳゴシック" itself gives G. The VPM choices take their descendant from VPG,
// which is why Choice holds three separate sets.
TEST(ReplacementFonts, ChoiceByFaceThenDefault)
{
    const auto same = [](FaceSet s) { return Choice{s, s, s}; };
    const ChoiceRow rows[] = {
        {"ＭＳＰゴシック", "ＭＳＰ明朝", same(FaceSet::PG)},
        {"ＭＳＰ明朝", "", same(FaceSet::PM)},
        {"ＭＳゴシック", "ＭＳＰ明朝", same(FaceSet::G)},
        {"ＭＳ明朝", "ＭＳＰ明朝", same(FaceSet::M)},
        {"MSUIGothic", "", same(FaceSet::UI)},
        {"System", "", same(FaceSet::SYS)},
        {"FixedSys", "", same(FaceSet::SYS)},
        {"Arial", "ＭＳＰ明朝", same(FaceSet::PM)},
        {"Arial", "ＭＳ明朝", same(FaceSet::M)},
        {"Arial", "FixedSys", same(FaceSet::SYS)},
        {"Arial", "Courier", same(FaceSet::PG)},
        {"Arial", "", same(FaceSet::PG)}, // empty default is ＭＳＰゴシック
        {"@ＭＳＰゴシック", "ＭＳＰ明朝", same(FaceSet::VPG)},
        {"@ＭＳＰ明朝", "", {FaceSet::VPM, FaceSet::VPG, FaceSet::VPM}},
        {"@ＭＳゴシック", "", same(FaceSet::G)},
        {"@ＭＳ明朝", "", same(FaceSet::M)},
        {"@MSUIGothic", "", same(FaceSet::G)},
        {"@Arial", "ＭＳＰ明朝", {FaceSet::VPM, FaceSet::VPG, FaceSet::VPM}},
        {"@Arial", "ＭＳゴシック", {FaceSet::VPG, FaceSet::VPG, FaceSet::VPG}},
        {"@Arial", "", {FaceSet::VPG, FaceSet::VPG, FaceSet::VPG}},
    };
    for (const auto& r : rows)
        EXPECT_TRUE(ReplacementFonts::choose(r.face, r.defaultFace) == r.expected) << r.face << " / " << r.defaultFace;
}

TEST(ReplacementFonts, Type0AndDescriptorTextsFilled)
{
    // With k = 5 and j = 2 the font is named /F3, that is j + 1, and refers to 6 and 7, that is k
    // + 1 and k + 2.
    const auto objs = ReplacementFonts::objects({FaceSet::PG, FaceSet::PG, FaceSet::PG}, 5, 2, ",Italic");
    EXPECT_EQ(objs[0], " 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type0\r\n/Name /F3\r\n"
                       "/BaseFont /#82l#82r#82o#83S#83V#83b#83N,Italic\r\n/DescendantFonts [ 6 0 R ]\r\n"
                       "/Encoding /90msp-RKSJ-H\r\n>>\r\nendobj\r\n");
    // The suffix changes the name only: /ItalicAngle stays 0 even for ",Italic".
    EXPECT_EQ(objs[2], " 0 obj\r\n<<\r\n/Type /FontDescriptor\r\n/FontName /#82l#82r#82o#83S#83V#83b#83N,Italic\r\n"
                       "/Flags 4\r\n/FontBBox [ -250 -132 884 868 ]\r\n/MissingWidth 500\r\n/StemV 76\r\n"
                       "/StemH 76\r\n/ItalicAngle 0\r\n/CapHeight 868\r\n/XHeight 607\r\n/Ascent 868\r\n"
                       "/Descent -132\r\n/Leading 0\r\n/MaxWidth 1000\r\n/AvgWidth 421\r\n/Style\r\n"
                       "<< /Panose <0801020B0600000000000000> >>\r\n>>\r\nendobj\r\n");
    EXPECT_NE(objs[1].find("/BaseFont /#82l#82r#82o#83S#83V#83b#83N,Italic\r\n"
                           "/WinCharSet 128/FontDescriptor 7 0 R\r\n/CIDSystemInfo\r\n<<\r\n/Registry(Adobe)\r\n"
                           "/Ordering(Japan1)\r\n/Supplement 2\r\n>>\r\n/DW 1000\r\n/W [\r\n1 [ 305 219 500 500 500 500 594 203 "),
              std::string::npos);
}

// The width lines keep the openings the faces are known by.
TEST(ReplacementFonts, WidthLinesPerSet)
{
    struct Row
    {
        FaceSet set;
        std::vector<std::string> openings;
    };
    const Row rows[] = {
        {FaceSet::G, {"231 389 500\r\n", "631 631 500\r\n]\r\n"}},
        {FaceSet::M, {"231 389 500\r\n", "631 631 500\r\n]\r\n"}},
        {FaceSet::VPG, {"1 [ 305 219 500 500 500 500 594 203 ", "326 [ 441 441 441 441 441 441 547 523 ",
                        "]\r\n631 631 414\r\n]\r\n"}},
        {FaceSet::SYS, {"1 [ 305 219 500 500 500 500 594 203 ", "326 [ 441 441 441 441 441 441 547 523 "}},
        {FaceSet::PG, {"\r\n 327 330 441 332 [ 546 523 ",
                       "\r\n631 631 414 636 637 664 639 640 500 646 [ 500 ] 648 [ 500 ]\r\n",
                       "\r\n651 652 746 780 789 683 842 [ "}},
        {FaceSet::PM, {"1 [ 305 305 461 500 500 500 613 305 ", "326 [ 437 437 437 437 437 437 574 527 ",
                       "\r\n631 631 500 636 637 664 639 640 500 646 [ 500 ] 648 [ 500 ]\r\n",
                       "\r\n651 [ 648 800 ] 780 789 621 842 [ "}},
        {FaceSet::UI, {"326 [ 441 441 441 441 441 441 546 523 ", "\r\n651 652 746 780 789 683 842 [ 636 816 "}},
    };
    for (const auto& r : rows) {
        // Index 1 is the descendant font, the object that holds the widths.
        const std::string cid = ReplacementFonts::objects({r.set, r.set, r.set}, 1, 0, "")[1];
        for (const auto& o : r.openings)
            EXPECT_NE(cid.find(o), std::string::npos) << int(r.set) << ": " << o;
    }
}

TEST(ReplacementFonts, EveryTextFitsTheLimitWithALongSuffix)
{
    // The arguments are chosen long: k = 99999 makes the references to k + 1 and k + 2 six digits,
    // and j = 99 gives /F100.
    for (FaceSet s : {FaceSet::PG, FaceSet::PM, FaceSet::G, FaceSet::M, FaceSet::UI, FaceSet::SYS, FaceSet::VPG}) {
        for (const auto& o : ReplacementFonts::objects({s, s, s}, 99999, 99, ",BoldItalic"))
            EXPECT_LE(o.size(), ReplacementFonts::kMaxObjectBytes) << int(s);
    }
}

} // namespace
