// The coordinate system and the display control on their own: paper, scale,
// grid and snap, window ports, the background and the scroll bars.

#include "EngineFixture.h"

#include <gtest/gtest.h>

using namespace cadtest;

namespace {

struct Rect
{
    double X1, Y1, X2, Y2;
    // Compares the doubles exactly, which suits windows with whole coordinates; the pan and scroll
    // tests compare single fields with a tolerance instead.
    bool operator==(const Rect&) const = default;
};

Rect window(cadapi::Convert& cv)
{
    Rect r{};
    cv.gsGetWindowPort(r.X1, r.Y1, r.X2, r.Y2);
    return r;
}

} // namespace

TEST(Convert, ScaleAndSnapDivisionsNeverDropBelowOne)
{
    cadcontrol::clsCadMain root;
    cadapi::Convert& cv = *root.clsConvert();
    cv.setIntScaleRate(0);
    EXPECT_EQ(cv.intScaleRate(), 1);
    cv.setIntScaleRate(-5);
    EXPECT_EQ(cv.intScaleRate(), 1);
    cv.setIntSnapX(0);
    EXPECT_EQ(cv.intSnapX(), 1);
    // With one division the step is the full pitch of 909: 1000 / 909 is about 1.1, which rounds
    // to 1 step and gives 909.
    float x = 1000, y = 0;
    cv.gfSnap(x, y); // the snap step is now the grid pitch
    EXPECT_EQ(x, 909);
}

// A grid pitch of 0 made every clear divide by zero.
TEST(Convert, AGridPitchOfZeroIsRefused)
{
    Engine e;
    // Both zero and a negative pitch must leave the earlier 909 in place, on each axis separately.
    for (const double bad : {0.0, -909.0}) {
        e.convert().setDblGridX(bad);
        e.convert().setDblGridY(bad);
        EXPECT_EQ(e.convert().dblGridX(), 909) << bad;
        EXPECT_EQ(e.convert().dblGridY(), 909) << bad;
    }
    // 9090 is 10 pitches of 909, and the points on both borders count, which makes 11 each way.
    e.convert().gsSetWindowPort(0, 0, 9090, 9090);
    EXPECT_EQ(e.pointsOnScreen([&] { e.display().gsCLS(); }), 11 * 11);
    float x = 454.5f, y = 0;
    e.convert().gfSnap(x, y);
    EXPECT_EQ(x, 606); // 1.5 snap steps of 303, halves to even
}

TEST(Convert, PaperCodes)
{
    cadcontrol::clsCadMain root;
    cadapi::Convert& cv = *root.clsConvert();
    struct Case
    {
        short code;
        long w, h;
    };
    // Different codes may name the same sheet: 4, 8 and 107 all give 297 by 210, while 204 gives
    // it upright.
    for (const Case c : {Case{4, 297, 210}, Case{8, 297, 210}, Case{107, 297, 210}, Case{204, 210, 297},
                         Case{0, 1189, 841}, Case{306, 128, 182}}) {
        cv.setPaperType(c.code);
        long x1, y1, x2, y2;
        cv.gsGetPaperArea(x1, y1, x2, y2);
        EXPECT_EQ(x2, c.w) << c.code;
        EXPECT_EQ(y2, c.h) << c.code;
    }
}

TEST(Convert, TheBaseWindowFitsThePaperToTheView)
{
    cadcontrol::clsCadMain root;
    cadapi::Convert& cv = *root.clsConvert();
    double x1, y1, x2, y2;
    cv.gsGetPaperWindowPort(x1, y1, x2, y2);
    // The paper of 297 by 210 mm measures 29700 by 21000 drawing units, so one millimetre is 100
    // units.
    EXPECT_EQ((Rect{x1, y1, x2, y2}), (Rect{0, 0, 29700, 21000}));
    // On a square view the width decides: the window becomes 29700 high as well, and the 8700
    // units beyond the paper are split into 4350 below and 4350 above.
    cv.gsSetViewPort(0, 0, 1000, 1000);
    cv.gsGetBaseWindowPort(x1, y1, x2, y2);
    EXPECT_EQ((Rect{x1, y1, x2, y2}), (Rect{0, -4350, 29700, 25350}));
    // On a view twice as wide as high the height decides: 21000 high needs 42000 across, and the
    // extra 12300 gives 6150 on each side.
    cv.gsSetViewPort(0, 0, 2000, 1000);
    cv.gsGetBaseWindowPort(x1, y1, x2, y2);
    EXPECT_EQ((Rect{x1, y1, x2, y2}), (Rect{-6150, 0, 35850, 21000}));
}

TEST(Convert, WindowsBelowTheMinimumSizeAreIgnored)
{
    cadcontrol::clsCadMain root;
    cadapi::Convert& cv = *root.clsConvert();
    cv.gsSetWindowPort(0, 0, 100, 100);
    // A window without width is refused, and the one set before it stays.
    cv.gsSetWindowPort(5, 0, 5, 100);
    EXPECT_EQ(window(cv), (Rect{0, 0, 100, 100}));
    cv.gsSetWindowPort(0, 0, 0.05, 0.05);
    EXPECT_EQ(window(cv), (Rect{0, 0, 100, 100}));
    // The smallest size allowed depends on the precision: 0.05 is refused at the default and
    // accepted at 2.
    cv.setPrecision(2);
    cv.gsSetWindowPort(0, 0, 0.05, 0.05);
    EXPECT_EQ(window(cv), (Rect{0, 0, 0.05, 0.05}));
    // Goes back one step, from the accepted 0.05 window to the one before it.
    cv.gsSetUndoWindowPort();
    EXPECT_EQ(window(cv), (Rect{0, 0, 100, 100}));
}

TEST(Convert, RoundingAndMirroring)
{
    cadcontrol::clsCadMain root;
    cadapi::Convert& cv = *root.clsConvert();
    cv.gsSetWindowPort(10, 20, 110, 220);
    // Mirroring twice must give the starting value exactly, so the same call serves for both
    // directions.
    EXPECT_EQ(cv.gfChangePosY(cv.gfChangePosY(57.5)), 57.5);
    // Rounds down to hundredths, not towards zero: 123.456 becomes 123.45, but -0.001 becomes
    // -0.01.
    double x = 123.456, y = -0.001;
    cv.gsRoundByScale(x, y);
    EXPECT_DOUBLE_EQ(x, 123.45);
    EXPECT_DOUBLE_EQ(y, -0.01);
    // Halves go to the even step of 303: 757.5 is 2.5 steps and gives 2, or 606; 151.5 is half a
    // step and gives 0.
    for (const auto& [in, out] : {std::pair{757.5f, 606.0f}, std::pair{151.5f, 0.0f}}) {
        float a = in, b = 0;
        cv.gfSnap(a, b);
        EXPECT_EQ(a, out) << in;
    }
}

TEST(Convert, DeviceSetUpLeavesTheScreenSelected)
{
    struct ThrowingPrinter : cadapi::PrinterPage
    {
        // The page width is what fails, so the printer set-up leaves by an exception; the screen,
        // mode 1, must be selected all the same.
        double pageWidthTwips() const override { throw vb::Error(vb::ErrInvalidCall, "Printer", "no printer"); }
        double pageHeightTwips() const override { return 0; }
    } printer;
    cadcontrol::clsCadMain root;
    root.clsConvert()->gsSetPDFDevice();
    EXPECT_EQ(root.intOutPutMode(), 1);
    root.setObjPrinter(&printer);
    EXPECT_THROW(root.clsConvert()->gsSetPrinterDevice(), vb::Error);
    EXPECT_EQ(root.intOutPutMode(), 1);
    // Selecting mode 4 brings up the view port stored by the PDF set-up above, which had itself
    // left the screen selected.
    root.setIntOutPutMode(4);
    long x1, y1, x2, y2;
    root.clsConvert()->gsGetViewPort(x1, y1, x2, y2);
    EXPECT_EQ(x2, 842); // 297 mm at 2.834 points per millimetre
    // 210 mm * 2.834 is 595.14, rounded to 595.
    EXPECT_EQ(y2, 595);
}

TEST(Display, TheGridIsSkippedBeyondTwoHundredPitches)
{
    Engine e;
    // At a pitch of 909, 200000 is about 220 pitches and is skipped, while 181800 is exactly 200
    // and is still drawn. The height of 90900 is 100 pitches in both cases, so the width decides.
    for (const auto& [x2, drawn] : {std::pair{200000.0, false}, std::pair{181800.0, true}}) {
        e.convert().gsSetWindowPort(0, 0, x2, 90900);
        EXPECT_EQ(e.pointsOnScreen([&] { e.display().gsCLS(); }) > 0, drawn) << x2;
    }
}

// A partial clear: a rectangle beside the paper takes the box's own
// background and no paper; one inside the paper its screen colour alone;
// what lies outside the rectangle stays as it was; the paper frame is
// drawn whole again.
TEST(Display, ClearingARectangleBesideAndInsideThePaper)
{
    Engine e;
    double px1, py1, px2, py2;
    e.convert().gsGetPaperWindowPort(px1, py1, px2, py2);
    const double w = px2 - px1, h = py2 - py1;
    // Leaves half a paper width free on the left and a quarter of the height above and below, so
    // that there is room beside the paper to clear.
    e.convert().gsSetWindowPort(px1 - w / 2, py1 - h / 4, px2, py2 + h / 4);
    e.display().setGridSwitch(false);
    e.display().setPaperFrameSwitch(false);
    // These colours keep red in the low byte, while the image keeps it in the high byte; that is
    // why 0x0000FF is set here and 0xFF0000 is expected below.
    e.display().setScreenColor(0x0000FF); // red
    const auto pixel = [&](double x, double y) {
        // Drawing coordinates grow upwards and the box's downwards, so y is mirrored before it is
        // turned into pixels. The mask then drops the alpha byte.
        const QPointF p = e.box.surfaceBox.toPixels(x, e.convert().gfChangePosY(y));
        return e.image().pixel(int(p.x()), int(p.y())) & 0xFFFFFF;
    };
    // Fills the whole window with black, so any pixel a clear does not touch still reads 0.
    const auto blacken = [&] {
        e.out().gsSetLineColor(0);
        e.out().gsFillBoxWithLineColor(px1 - w / 2, py1 - h / 4, px2, py2 + h / 4);
    };
    blacken();
    // Beside the paper, to its left.
    e.display().gsCLSWithClip(px1 - w / 2 + w / 10, py1 + h / 4, px1 - w / 10, py1 + h / 2);
    EXPECT_EQ(pixel(px1 - w / 4, py1 + h / 3), 0x808080u) << "the box's background";
    EXPECT_EQ(pixel(px1 + w / 2, py1 + h / 2), 0u) << "the paper was not touched";
    blacken();
    // Inside the paper.
    e.display().gsCLSWithClip(px1 + w / 4, py1 + h / 4, px1 + w / 2, py1 + h / 2);
    EXPECT_EQ(pixel(px1 + w / 3, py1 + h / 3), 0xFF0000u) << "the screen colour";
    EXPECT_EQ(pixel(px1 + w * 0.75, py1 + h * 0.75), 0u) << "the rest of the paper was not touched";
    // The frame comes back whole, dotted, far from the rectangle too.
    e.display().setPaperFrameSwitch(true);
    // The ground is green this time, so that black pixels near the edge can come from the frame
    // alone.
    e.out().gsSetLineColor(0x00FF00);
    e.out().gsFillBoxWithLineColor(px1 - w / 2, py1 - h / 4, px2, py2 + h / 4);
    e.display().gsCLSWithClip(px1 + w / 4, py1 + h / 4, px1 + w / 2, py1 + h / 2);
    // The strip runs from 60 to 95 percent of the paper's width, while the cleared rectangle ends
    // at 50 percent.
    const QPointF left = e.box.surfaceBox.toPixels(px1 + w * 0.6, e.convert().gfChangePosY(py2));
    const QPointF right = e.box.surfaceBox.toPixels(px2 - w * 0.05, e.convert().gfChangePosY(py2));
    int black = 0;
    for (int x = int(left.x()); x < int(right.x()); ++x)
        for (int y = int(left.y()) - 1; y <= int(left.y()) + 1; ++y)
            black += (e.image().pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(black, 10) << "the paper's top edge, away from the rectangle";
}

TEST(Display, NothingIsClearedWhileAnotherDeviceIsSelected)
{
    Engine e;
    EXPECT_EQ(e.pointsOnScreen([&] {
        // The mode changes after the recorder is on the screen and returns to 1 before it is taken
        // off, so a count of 0 means that the clear itself drew nothing.
        e.root.setIntOutPutMode(2);
        e.display().gsCLS();
        e.root.setIntOutPutMode(1);
    }), 0);
}

TEST(Display, CommandsAndCaptions)
{
    Engine e;
    EXPECT_EQ(e.display().gfGetCommandName("DispPanLeft"), "パン　左");
    EXPECT_EQ(e.display().gfGetCommandName("DispMask"), "");
    EXPECT_EQ(e.send({"DispZoomFree"}), -1);
    EXPECT_EQ(e.send({"DispZoomUp", "a", "b"}), -1);
    // Here -1 is the state of the switch, as in VB's True: the grid is on. After it is set to
    // False the same command answers 0.
    EXPECT_EQ(e.send({"DispGetGridSwitch"}), -1);
    EXPECT_EQ(e.send({"DispSetGridSwitch", "False"}), 0);
    EXPECT_EQ(e.send({"DispGetGridSwitch"}), 0);
    EXPECT_THROW(e.send({"DispSetGridSwitch", "maybe"}), vb::Error);
    e.send({"DispMask", "True"});
    EXPECT_TRUE(e.root.clsOutputFigure()->DispMask());
    // The mask command compares the case of the word: "true" does not count as "True" and turns
    // the mask off. The grid switch differs in that it raises an error for a word it cannot read.
    e.send({"DispMask", "true"});
    EXPECT_FALSE(e.root.clsOutputFigure()->DispMask());
}

TEST(Display, PanRightThenLeftComesBack)
{
    Engine e;
    const Rect start = window(e.convert());
    e.send({"DispPanRight"});
    const Rect moved = window(e.convert());
    // One pan moves the window by a tenth of its own width.
    EXPECT_NEAR(moved.X1 - start.X1, (start.X2 - start.X1) / 10, 1e-6);
    e.send({"DispPanLeft"});
    const Rect back = window(e.convert());
    EXPECT_NEAR(back.X1, start.X1, 1e-6);
    EXPECT_NEAR(back.X2, start.X2, 1e-6);
}

TEST(Display, AreaZoomsAndZoomAll)
{
    Engine e(1000, 1000);
    // The area of 2000 by 1000 is widened to 2000 by 2000 around its centre at y 1500, so y runs
    // from 500 to 2500.
    e.display().gsAreaZoomUp(1000, 1000, 3000, 2000); // twice as wide as high on a square view
    EXPECT_EQ(window(e.convert()), (Rect{1000, 500, 3000, 2500}));
    // The window shrinks into the given area: 2000 units now take the place of 1000, so the new
    // window is 4000 wide around the same centre, 2000 and 1500.
    e.display().gsAreaZoomDn(1500, 1000, 2500, 2000); // the central quarter
    EXPECT_EQ(window(e.convert()), (Rect{0, -500, 4000, 3500}));
    const Rect before = window(e.convert());
    e.display().gsZoomAll(); // empty drawing
    EXPECT_EQ(window(e.convert()), before);
    addLine(*e.root.clsDataBase(), 0, 0, 1000, 500);
    e.display().gsZoomAll();
    // The line is 1000 wide and gets 100 on each side, making 1200. The square view needs the same
    // height around y 250, hence -350 to 850.
    EXPECT_EQ(window(e.convert()), (Rect{-100, -350, 1100, 850}));
    // The zoom must leave no process open.
    EXPECT_EQ(e.root.processCount(), 0);
    EXPECT_GT(e.box.frames, 0);
}

TEST(Display, ScrollBarsFollowTheView)
{
    Engine e;
    double px1, py1, px2, py2;
    e.convert().gsGetPaperWindowPort(px1, py1, px2, py2);
    e.convert().gsSetWindowPort(px1, py1, px2, py2);
    // A window that shows the whole paper leaves nothing to scroll.
    EXPECT_EQ(e.hbar.max, 0);
    EXPECT_EQ(e.vbar.max, 0);
    const double w = (px2 - px1) / 4, h = (py2 - py1) / 4;
    e.convert().gsSetWindowPort(px1 - 100, py1, px1 - 100 + w, py1 + h);
    // A bar step is a tenth of the window: the window is 7425 wide, so the paper's 29700 makes 40
    // steps of 742.5.
    EXPECT_EQ(e.hbar.max, 40);
    EXPECT_EQ(e.hbar.small, 1);
    EXPECT_EQ(e.hbar.value, 5);
    EXPECT_EQ(e.hbar.tag, "");
    // Raises the change event just as the user would. The root moves the window and then writes
    // the bar itself, so 5 stands there afterwards, not the 0 set here.
    e.hbar.setValue(0); // the user moves the bar to its left end
    const Rect r = window(e.convert());
    EXPECT_NEAR(r.X1 + w / 2, px1, 1e-6); // centred on the paper's left edge
    EXPECT_EQ(e.hbar.value, 5);
}

TEST(Convert, AResizeKeepsTheScaleAndTheLowerLeftCorner)
{
    Engine e;
    e.convert().gsSetWindowPort(1000, 2000, 9000, 7000);
    // Only the reported size changes. The window of 8000 by 5000 becomes 16000 by 2500 at the same
    // scale, measured from the corner at 1000, 2000.
    e.box.w *= 2;
    e.box.h /= 2;
    e.convert().gsResizeWindowPort();
    EXPECT_EQ(window(e.convert()), (Rect{1000, 2000, 17000, 4500}));
    long x1, y1, x2, y2;
    e.convert().gsGetViewPort(x1, y1, x2, y2);
    EXPECT_EQ(x2, 1600 * 15);
    EXPECT_EQ(y2, 250 * 15);
}

TEST(Convert, AFigureTouchingTheClipBorderMeetsIt)
{
    cadcontrol::clsCadMain root;
    addLine(*root.clsDataBase(), 100, 100, 200, 200);
    const long fig = figuresOf(root).at(0);
    cadapi::Convert& cv = *root.clsConvert();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The clip starts exactly where the line ends, at 200, 200, and borders count as inside. Half
    // a unit further on they no longer meet.
    cv.gsSetClip(200, 200, 300, 300);
    EXPECT_EQ(cv.gfGetRangeAndTestClip(fig, x1, y1, x2, y2), 1);
    EXPECT_EQ((Rect{x1, y1, x2, y2}), (Rect{100, 100, 200, 200}));
    cv.gsSetClip(200.5, 200.5, 300, 300);
    EXPECT_EQ(cv.gfGetRangeAndTestClip(fig, x1, y1, x2, y2), -1);
    // Any clip value but -1 makes the window the clip rectangle.
    cv.gsSetWindowPort(0, 0, 150, 150);
    cv.setClip(0);
    EXPECT_EQ(cv.gfGetRangeAndTestClip(fig, x1, y1, x2, y2), 1);
    // An address without a figure answers -1 too, so the result alone does not tell a missing
    // figure from one outside the clip.
    EXPECT_EQ(cv.gfGetRangeAndTestClip(fig + 1000, x1, y1, x2, y2), -1);
}
