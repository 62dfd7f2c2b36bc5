// Texts on the screen are drawn from kept measures, and outlined ones from
// kept images once met twice; the pixels must stay those the printer's page
// draws without them: on a ground of lines and fills, at odd and even
// pixels, overlapping each other, cut by the box's edges, turned, slanted,
// mirrored and coloured.

#include "output/ScreenTextDC.h"
#include "output/mod_OutPutText.h"

#include "forms/TestApplication.h"
#include "gdi/PictureBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 320, kHeight = 200;

// A ground that shows any difference of blending: lines, a grey fill and a
// coloured band.
void ground(gdi::PictureBox& box)
{
    box.Cls();
    box.Box(60, 20, 200, 120, 0xC0C0C0, true);
    box.Box(0, 150, kWidth, 170, 0x2080F0, true);
    for (int x = 0; x < kWidth; x += 7)
        box.Line(x, 0, x + 90, kHeight, 0x000000);
}

struct Row
{
    const char* name;
    std::string text;
    int sizeCode;
    double w, h, rotate, slant;
    short mirror;
    long colour;
    int drawMode;
    bool stamped;
};

TEST(ScreenTextTest, KeptImagesAndMeasuresGiveThePixelsOfTheText)
{
    forms::testApplication();
    // A box far wider than the text's height stretches it: an outline.
    const Row rows[] = {
        {"stretched value", "1000mm", 0, 90, 14, 0, 0, 0, 0x000000, 13, true},
        {"turned value", "2450mm", 0, 80, 12, 30, 0, 0, 0x000000, 13, true},
        {"upright value", "No.7", 0, 60, 10, 90, 0, 0, 0x000000, 13, true},
        {"slanted text", "測点 No.12", 0, 70, 16, 0, 15, 0, 0x000000, 13, true},
        {"mirrored text", "ABC", 0, 40, 20, 0, 0, 1, 0x000000, 13, true},
        {"coloured value", "1000mm", 0, 90, 14, 0, 0, 0, 0x0000FF, 13, true},
        {"exclusive-or pen", "1000mm", 0, 90, 14, 0, 0, 0, 0xFFFFFF, 7, false},
        // Plain texts: a size given, and a box the text fits as it is.
        {"plain number", "No.123", 12, 60, 14, 0, 0, 0, 0x000000, 13, false},
        {"turned plain text", "測点 No.4", 14, 80, 16, 45, 0, 0, 0x008000, 13, false},
        {"fitted plain text", "No.88", 0, 36, 14, 0, 0, 0, 0x000000, 13, false},
    };
    // Whole and half pixels, into each other, over the left, top and
    // bottom edges.
    const double places[][2] = {{40, 60},   {41, 60},  {41.5, 61.5}, {44, 63},  {120, 100},
                                {121, 101}, {-30, 80}, {150, 8},     {200, 198}, {40, 60}};
    for (const Row& r : rows) {
        gdi::PictureBox screen(kWidth, kHeight), page(kWidth, kHeight);
        for (gdi::PictureBox* b : {&screen, &page}) {
            ground(*b);
            b->DrawMode = r.drawMode;
        }
        const long before = cadoutput::ScreenTextDC::stampsDrawn();
        for (int round = 0; round < 2; ++round) {
            for (const auto& p : places) {
                const double y = p[1] + 20 * round;
                mod_OutPutText::gfOutputTextToPictureBox(screen, r.text, r.sizeCode, r.colour, p[0], y, r.w, r.h,
                                                         r.rotate, r.slant, r.mirror);
                mod_OutPutText::gfOutputTextToPrinter(page, r.text, r.sizeCode, r.colour, p[0], y, r.w, r.h,
                                                      r.rotate, r.slant, r.mirror);
            }
        }
        const QImage& shown = screen.image();
        const QImage& filled = page.image();
        long differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += shown.pixel(x, y) != filled.pixel(x, y);
        EXPECT_EQ(differing, 0) << r.name;
        // The text really was drawn, and outlines from kept images where
        // the pen blends; an exclusive-or pen fills every time.
        EXPECT_NE(shown, [&] {
            gdi::PictureBox bare(kWidth, kHeight);
            ground(bare);
            return bare.image();
        }()) << r.name;
        const long stamped = cadoutput::ScreenTextDC::stampsDrawn() - before;
        if (r.stamped)
            EXPECT_GT(stamped, 0) << r.name;
        else
            EXPECT_EQ(stamped, 0) << r.name;
    }
}

} // namespace

namespace {

// When the entries draw at all: the picture box needs a box or a size code
// of 1 or more, the printer a box; a box wholly left of the device draws
// nothing. Each answer is -1 when nothing was drawn.
TEST(ScreenTextTest, WhenATextIsDrawnAtAll)
{
    forms::testApplication();
    struct Row
    {
        const char* name;
        bool printer;
        int sizeCode;
        double x, w, h;
        bool drawn;
    } rows[] = {
        {"picture box, no width, size 10", false, 10, 20, 0, 20, true},
        {"picture box, no width, fitted", false, 0, 20, 0, 20, false},
        {"picture box, no height, fitted", false, 0, 20, 60, 0, false},
        {"picture box, a box", false, 0, 20, 60, 20, true},
        {"picture box, wholly left of the box", false, 12, -60, 60, 20, false},
        {"printer, no width, size 10", true, 10, 20, 0, 20, false},
        {"printer, a box", true, 0, 20, 60, 20, true},
        {"printer, wholly left of the page", true, 0, -60, 60, 20, false},
    };
    for (const Row& r : rows) {
        gdi::PictureBox box(kWidth, kHeight);
        box.Cls();
        box.Scale(0, 0, kWidth, kHeight);
        const QImage blank = box.image().copy();
        const long answer =
            r.printer ? mod_OutPutText::gfOutputTextToPrinter(box, "No.12", r.sizeCode, 0, r.x, 100, r.w, r.h, 0, 0, 0)
                      : mod_OutPutText::gfOutputTextToPictureBox(box, "No.12", r.sizeCode, 0, r.x, 100, r.w, r.h, 0,
                                                                 0, 0);
        box.finish();
        EXPECT_EQ(answer == -1, !r.drawn) << r.name << ": " << answer;
        EXPECT_EQ(box.image() != blank, r.drawn) << r.name;
    }
}

} // namespace
