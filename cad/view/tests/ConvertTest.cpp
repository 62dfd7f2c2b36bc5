/*
 * Table-driven checks of the unit, rounding, paper and fill style conversions, and of the pixel,
 * twip and user scale conversions. Rows run through one loop, and the row's input is streamed into
 * the failure message. The screen factors and the pixels per inch are module state that outlives a
 * test, so a test that changes them has to leave 15 and 96 behind for the others.
 */
#include "view/mod_Convert.h"
#include "view/mod_IO.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

using namespace mod_Convert;

TEST(Convert, UnitsOf1500mm)
{
    // The expected values are cut to a few decimals, such as 1500 / 304.8 = 4.9213, hence the
    // tolerance. Code 99 has no unit, so the millimetres come back unchanged with an empty name.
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
    // 1.005 and 9.995 have no exact binary form and are stored slightly below the half, so plainly
    // scaling, rounding and dividing 1.005 would give 1. The rows demand the decimal result, 1.01
    // and 10.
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
    // An unknown paper code must overwrite both outputs: the 297 and 210 left by the call before
    // have to become 0.
    gsGetPaperSize(204, l, s);
    EXPECT_EQ(l, 0); EXPECT_EQ(s, 0);
    // Styles 0 and 1 change places, while 6 maps to itself.
    EXPECT_EQ(gfConvertFillStyle(0), 1);
    EXPECT_EQ(gfConvertFillStyle(1), 0);
    EXPECT_EQ(gfConvertFillStyle(6), 6);
    // Only the full-width space changes; the full-width letters stay.
    EXPECT_EQ(gfZenkakuSpaceToHankaku("Ａ　Ｂ"), "Ａ Ｂ");
    EXPECT_EQ(gfZenkakuSpaceToHankaku(""), "");
}

TEST(IO, TwipsAndPixels)
{
    using namespace mod_IO;
    EXPECT_EQ(kTwipsPerMillimetre, 56.7);
    EXPECT_EQ(kPointsPerMillimetre, 2.834);
    ScaleTarget t;
    // 15 twips per user unit on both axes equals one screen pixel, so the user point (100, 50)
    // below lands on pixel (100, 50).
    t.Left = 150; t.Width = 3000; t.Height = 1500; t.ScaleWidth = 200; t.ScaleHeight = 100;
    EXPECT_EQ(gfTwipsToPixelX(30), 2);
    EXPECT_EQ(gfTwipsToPixelX(22), 1) << "22/15 rounds to 1";
    EXPECT_EQ(gfTwipsToPixelX(37), 2) << "2.47 rounds to 2";
    EXPECT_EQ(gfPixelToTwipsXOf(5, t, 10), 0);
    EXPECT_EQ(gfPixelToTwipsXOf(1, t, 20), 150);
    EXPECT_EQ(gfUserToTwipsX(1, t, 100), 1500);
    // The surface's offset is subtracted before the result is rounded.
    ScaleTarget off = t;
    // 14.5 and 13.5 must both give 14. Rounding halves up would turn the first into 15, and halves
    // down the second into 13.
    off.Left = 0.5;
    off.Top = 1.5;
    EXPECT_EQ(gfPixelToTwipsXOf(1, off, 1), 14) << "15 - 0.5 rounds to even 14";
    EXPECT_EQ(gfPixelToTwipsYOf(1, off, 1), 14) << "15 - 1.5 rounds to even 14";
    auto p = gfWorldToDevicePoint(1, t, 100, 50);
    EXPECT_EQ(p.first, 100);
    EXPECT_EQ(p.second, 50);
}

// Every length unit: its name and its share of a millimetre; a code outside
// the table shows the value as it is.
TEST(Convert, EveryUnitsNameAndFactor)
{
    // Codes 0, 22 and -1 lie before, inside and below the used ranges, so the gap between 21 and
    // 23 is covered too.
    struct Row { short code; const char* name; double mmPerUnit; } rows[] = {
        {1, "mm", 1}, {2, "cm", 10}, {3, "m", 1000}, {4, "Km", 1000000}, {11, "寸", 30.3}, {12, "尺", 303},
        {13, "軒", 1818}, {21, "ｲﾝﾁ", 25.4}, {23, "ﾔｰﾄﾞ", 914.4}, {24, "ﾌｨｰﾄ", 304.8}, {0, "", 1}, {22, "", 1},
        {-1, "", 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(gfGetUnitName(r.code), r.name) << r.code;
        EXPECT_DOUBLE_EQ(gfGetUnitFactor(r.code), 1 / r.mmPerUnit) << r.code;
        EXPECT_DOUBLE_EQ(gfConvertUnit(909, r.code), 909 / r.mmPerUnit) << r.code;
    }
    // Three 尺 make the default grid.
    EXPECT_NEAR(gfConvertUnit(909, 12), 3, 1e-12);
    EXPECT_NEAR(gfConvertUnit(1818, 13), 1, 1e-12);
}

TEST(Convert, RoundByFormatReadsTheFormattedValueBack)
{
    // 2.5 and 0.125 are exact in binary and so are true ties, which must move away from zero. The
    // value above a million would show any digit grouping that upset the reading back.
    struct Row { double v; const char* format; double out; } rows[] = {
        {1234.5678, "#0.0", 1234.6}, {2.5, "#0", 3}, {-2.5, "#0", -3}, {1234567.891, "#0.00", 1234567.89},
        {0.125, "#0.00", 0.13}, {-0.125, "#0.000", -0.125}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(gfRoundByFormat(r.v, r.format), r.out) << r.v << " " << r.format;
}

// One surface read by every conversion kind: 1 on the screen, 2 converting
// itself, 3 the printer, 4 an object with its own twips per pixel, and a
// kind beyond them. Its user scale runs from (100, 50) over 200 by -100
// units on 3000 by 1500 twips; its own pixels are 10 and 20 twips.
TEST(IO, EveryKindOfTarget)
{
    using namespace mod_IO;
    // Set explicitly, because the expected numbers of kinds 1 and 2 rest on this shared state.
    gsSetScreenTwipsPerPixel(15, 15);
    ScaleTarget t;
    t.Left = 150, t.Top = 300, t.Width = 3000, t.Height = 1500;
    t.ScaleLeft = 100, t.ScaleTop = 50, t.ScaleWidth = 200, t.ScaleHeight = -100;
    t.TwipsPerPixelX = 10, t.TwipsPerPixelY = 20;
    struct Row
    {
        // The point (200, 0) is 1500 and 750 twips from the origin: 100 and 50 pixels at 15, or
        // 150 and 37.5 at the target's 10 and 20. Kind 3 leaves the origin in, hence 300 and 0.
        // The size 20 by 10 is 300 by -150 twips. Kind 2 converts points with its own factors but
        // sizes with the screen's.
        short kind;
        std::pair<long, long> point, size;
        long pixelToTwipsX, pixelToTwipsY, twipsToPixelY;
    } rows[] = {
        // The screen's horizontal factor serves both axes of kinds 1 and 2;
        // 37.5 and -7.5 pixels round to even.
        {1, {100, 50}, {20, -10}, 150, 0, 2},
        {2, {150, 38}, {20, -10}, 300, 300, 2},
        {3, {300, 0}, {30, -8}, 200, 400, 2},
        {4, {150, 38}, {30, -8}, 200, 400, 2},
        {5, {150, 38}, {30, -8}, 0, 0, 2},
    };
    for (const Row& r : rows) {
        // A fresh copy for each row, since kind 2 writes to the target; the nonzero start mode
        // makes that write visible.
        ScaleTarget s = t;
        s.ScaleMode = 3;
        EXPECT_EQ(gfWorldToDevicePoint(r.kind, s, 200, 0), r.point) << r.kind;
        EXPECT_EQ(s.ScaleMode, r.kind == 2 ? 0 : 3) << "only kind 2 sets the user scale";
        EXPECT_EQ(gfWorldToDeviceSize(r.kind, t, 20, 10), r.size) << r.kind;
        EXPECT_EQ(gfPixelToTwipsXOf(r.kind, t, 20), r.pixelToTwipsX) << r.kind;
        EXPECT_EQ(gfPixelToTwipsYOf(r.kind, t, 20), r.pixelToTwipsY) << r.kind;
        EXPECT_EQ(gfTwipsToPixelYOf(r.kind, t, 30), r.twipsToPixelY) << r.kind;
    }
    EXPECT_EQ(gfTwipsToPixelXOf(4, t, 35), 4) << "3.5 to even";
    // The screen's factor of 15 would give 3 here, so this shows that kind 4 uses its own vertical
    // factor.
    EXPECT_EQ(gfTwipsToPixelYOf(4, t, 50), 2) << "2.5 to even";
    EXPECT_EQ(gfUserToTwipsY(1, t, 0), 750);
    EXPECT_DOUBLE_EQ(gfTwipsToUserX(1, t, 1500), 200);
    EXPECT_DOUBLE_EQ(gfTwipsToUserY(1, t, 750), 0);
    // 20 pixels are 300 twips, less Left 150 leaves 150, which is 10 units past the origin at 100.
    EXPECT_DOUBLE_EQ(gfPixelToUserX(1, t, 20), 110);
    // 20 pixels of 20 twips are 400 twips, or 26.67 units down from 50 on the negative scale.
    EXPECT_NEAR(gfPixelToUserY(4, t, 20), 50 - 400.0 / 15, 1e-12);
    gsSetPixelsPerInch(120);
    EXPECT_EQ(gsGetPixelsPerInch(), 120);
    EXPECT_EQ(gfTwipsToPixelX(30), 2) << "the pixels per inch convert nothing";
    // Puts the default back for tests that run later in the same process.
    gsSetPixelsPerInch(96);
    // A surface without a scale is the caller's fault.
    ScaleTarget none = t;
    none.ScaleWidth = 0;
    EXPECT_THROW(gfUserToTwipsX(1, none, 1), vb::Error);
}
