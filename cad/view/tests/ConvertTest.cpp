#include "view/mod_Convert.h"
#include "view/mod_IO.h"

#include <gtest/gtest.h>

using namespace mod_Convert;

TEST(Convert, UnitsOf1500mm)
{
    struct Row { short code; double value; const char* name; } rows[] = {
        {3, 1.5, "m"}, {2, 150, "cm"}, {24, 4.9213, "ﾌｨｰﾄ"}, {23, 1.6404, "ﾔｰﾄﾞ"},
        {12, 4.9505, "尺"}, {99, 1500, ""}};
    for (const Row& r : rows) {
        EXPECT_NEAR(gfConvertUnit(1500, r.code), r.value, 1e-3) << r.code;
        EXPECT_EQ(gfGetUnitName(r.code), r.name) << r.code;
    }
}

TEST(Convert, RoundByPrecisionHalvesAwayFromZero)
{
    struct Row { double v; short n; double out; } rows[] = {
        {1.005, 0, 1}, {0.5, 0, 1}, {1234.5678, 2, 1234.57}, {-1.5, 0, -2}, {-2.5, 0, -3},
        {2.5, 0, 3}, {1.005, 2, 1.01}, {9.995, 2, 10}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(gfRoundByPrecision(r.v, r.n), r.out) << r.v << " " << r.n;
}

TEST(Convert, PapersFillStylesAndSpaces)
{
    double l = -1, s = -1;
    gsGetPaperSize(4, l, s);
    EXPECT_EQ(l, 297); EXPECT_EQ(s, 210);
    gsGetPaperSize(204, l, s);
    EXPECT_EQ(l, 0); EXPECT_EQ(s, 0);
    EXPECT_EQ(gfConvertFillStyle(0), 1);
    EXPECT_EQ(gfConvertFillStyle(1), 0);
    EXPECT_EQ(gfConvertFillStyle(6), 6);
    EXPECT_EQ(gfZenkakuSpaceToHankaku("Ａ　Ｂ"), "Ａ Ｂ");
    EXPECT_EQ(gfZenkakuSpaceToHankaku(""), "");
}

TEST(IO, TwipsAndPixels)
{
    using namespace mod_IO;
    EXPECT_EQ(kTwipsPerMillimetre, 56.7);
    EXPECT_EQ(kPointsPerMillimetre, 2.834);
    ScaleTarget t;
    t.Left = 150; t.Width = 3000; t.Height = 1500; t.ScaleWidth = 200; t.ScaleHeight = 100;
    EXPECT_EQ(gfTwipsToPixelX(30), 2);
    EXPECT_EQ(gfTwipsToPixelX(22), 1) << "22/15 rounds to 1";
    EXPECT_EQ(gfTwipsToPixelX(37), 2) << "2.47 rounds to 2";
    EXPECT_EQ(gfPixelToTwipsXOf(5, t, 10), 0);
    EXPECT_EQ(gfPixelToTwipsXOf(1, t, 20), 150);
    EXPECT_EQ(gfUserToTwipsX(1, t, 100), 1500);
    // The surface's offset is subtracted before the result is rounded.
    ScaleTarget off = t;
    off.Left = 0.5;
    off.Top = 1.5;
    EXPECT_EQ(gfPixelToTwipsXOf(1, off, 1), 14) << "15 - 0.5 rounds to even 14";
    EXPECT_EQ(gfPixelToTwipsYOf(1, off, 1), 14) << "15 - 1.5 rounds to even 14";
    auto p = gfWorldToDevicePoint(1, t, 100, 50);
    EXPECT_EQ(p.first, 100);
    EXPECT_EQ(p.second, 50);
}
