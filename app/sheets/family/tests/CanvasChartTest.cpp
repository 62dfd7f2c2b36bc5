// Charts drawn on a page canvas: the marker box, the pens, segments cut at
// the chart's band, grid and limit lines, as the display list receives them.

#include "sheets/family/CanvasChart.h"

#include "report/PageCanvas.h"

#include <gtest/gtest.h>

using namespace family;

namespace {

// Checks the chart drawing helpers without a screen or printer: each test draws on a page canvas
// that appends its operations to a list, then compares the recorded shapes, positions and pens
// with values worked out by hand. The list is declared before the canvas, which takes its address,
// so it exists first and is destroyed last. The line filter keeps drawing order, and the tests
// index into it on that basis. Tests build a fresh recorder per case where cases are looped, so
// operations never mix between cases.
struct Recorded
{
    std::vector<report::DrawOp> ops;
    report::PageCanvas canvas{&ops};

    std::vector<report::LineOp> lines() const
    {
        std::vector<report::LineOp> out;
        for (const auto& op : ops)
            if (const auto* l = std::get_if<report::LineOp>(&op))
                out.push_back(*l);
        return out;
    }
};

// The box starts 7.5 twips left of and above the point, so whole coordinates always land on a
// half: 100 gives 92.5 and rounds to 92, while 101 gives 93.5 and rounds to 94. The negative case
// runs the same way, -10 giving -17.5 and then -18.
TEST(CanvasChart, TheMarkerBoxIsFifteenTwipsRoundedHalfToEven)
{
    struct Case
    {
        double x, y;
        int left, top;
    } cases[] = {
        {100, 200, 92, 192},    // 92.5 and 192.5 go to the even neighbour
        {101, 201, 94, 194},    // 93.5 and 193.5 go up to the even 94, 194
        {100.4, 50, 93, 42},
        {-10, 0, -18, -8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dotBox(c.x, c.y), QRect(c.left, c.top, 15, 15)) << c.x << "," << c.y;
    }
    Recorded r;
    setChartPen(r.canvas, 1, 2);
    drawDot(r.canvas, 101, 201);
    // Stops the test here if nothing was recorded, since the next line reads the first entry.
    ASSERT_EQ(r.ops.size(), 1u);
    const auto& e = std::get<report::RectOp>(r.ops[0]);
    EXPECT_TRUE(e.ellipse);
    EXPECT_EQ(e.rect, QRectF(94, 194, 15, 15));
    EXPECT_EQ(e.pen.width, 30.0);
}

// A width of n draws n times 15 twips, and 0 draws half a step, 7.5. The last two rows go outside
// the ranges: styles 0 and 7 fall back to solid, width 9 is held at 5 (75 twips) and -1 at 0.
TEST(CanvasChart, PenStylesOneToFiveAndWidthsZeroToFive)
{
    struct Case
    {
        int style, width;
        report::LineStyle drawn;
        double twips;
    } cases[] = {
        {1, 0, report::LineStyle::Solid, 7.5},       {2, 1, report::LineStyle::Dash, 15},
        {3, 2, report::LineStyle::Dot, 30},          {4, 3, report::LineStyle::DashDot, 45},
        {5, 5, report::LineStyle::DashDotDot, 75},   {0, 9, report::LineStyle::Solid, 75},
        {7, -1, report::LineStyle::Solid, 7.5},
    };
    for (const auto& c : cases) {
        Recorded r;
        setChartPen(r.canvas, c.style, c.width, Qt::red);
        r.canvas.DrawLine(0, 0, 10, 0);
        const auto l = r.lines().at(0);
        EXPECT_EQ(l.pen.style, c.drawn) << c.style;
        EXPECT_EQ(l.pen.width, c.twips) << c.width;
        EXPECT_EQ(l.pen.color, QColor(Qt::red));
    }
}

// Cutting happens in chart coordinates, and the 1000 offset is added afterwards. From (0, 2220) to
// (100, 4220) the top at 3220 is met halfway, so the drawn line starts at x 50 and y 3220 + 1000 =
// 4220.
TEST(CanvasChart, SegmentsAreCutAtTheBandAndOffsetToThePage)
{
    const ChartBand band{3220, 7720, 1000};
    struct Case
    {
        long x1, y1, x2, y2;
        bool visible;
        QLineF drawn;
    } cases[] = {
        {0, 4000, 100, 5000, true, QLineF(0, 5000, 100, 6000)},  // inside: as it is
        {0, 2220, 100, 4220, true, QLineF(50, 4220, 100, 5220)}, // from above: cut at the top
        {0, 7220, 100, 8220, true, QLineF(0, 8220, 50, 8720)},   // to below: cut at the bottom
        {0, 100, 100, 200, false, {}},                           // both above
        {0, 8000, 100, 9000, false, {}},                         // both below
    };
    for (const auto& c : cases) {
        Recorded r;
        const auto s = drawClippedLine(r.canvas, band, c.x1, c.y1, c.x2, c.y2, 3, 1);
        EXPECT_EQ(s.Visible, c.visible);
        const auto lines = r.lines();
        // A segment wholly outside must record nothing, not merely report itself invisible.
        ASSERT_EQ(lines.size(), c.visible ? 1u : 0u);
        if (c.visible) {
            EXPECT_EQ(QLineF(lines[0].from, lines[0].to), c.drawn);
            EXPECT_EQ(lines[0].pen.style, report::LineStyle::Dot);
        }
    }
}

// A new page clears only the count of points on the page. The last point survives, so a line can
// still be continued from it.
TEST(CanvasChart, ASeriesKeepsItsLastPointAcrossPages)
{
    ChartSeries s;
    EXPECT_FALSE(s.hasPoint);
    s.store(3000, 5000);
    s.pagePoints = 4;
    s.newPage();
    EXPECT_EQ(s.pagePoints, 0);
    EXPECT_TRUE(s.hasPoint);
    EXPECT_EQ(s.lastX, 3000);
    EXPECT_EQ(s.lastY, 5000);
}

// Horizontal lines climb from the base, the first one step away: 1000 - 100 + 50 = 950, the third
// 1000 - 300 + 50 = 750. Vertical lines step right from 500 to 530 and 560, and there the offset
// of 50 moves only their y ends.
TEST(CanvasChart, GridLinesStepFromTheirBase)
{
    Recorded r;
    drawHorizontalLines(r.canvas, 3, 10, 20, 1000, 100, 50);
    drawVerticalLines(r.canvas, 2, 100, 200, 500, 30, 50);
    const auto l = r.lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(QLineF(l[0].from, l[0].to), QLineF(10, 950, 20, 950));
    EXPECT_EQ(QLineF(l[2].from, l[2].to), QLineF(10, 750, 20, 750));
    EXPECT_EQ(QLineF(l[3].from, l[3].to), QLineF(530, 150, 530, 250));
    EXPECT_EQ(QLineF(l[4].from, l[4].to), QLineF(560, 150, 560, 250));
    EXPECT_EQ(l[4].pen.width, 7.5);
}

// A value's height is its distance above the minimum times factor and scale: 6.0 gives (6.0 - 3.0)
// * 10 * 45 = 1350, so y is 10440 - 1350 + 100 = 9190. The return value must agree with whether a
// line was recorded.
TEST(CanvasChart, LimitLinesOnlyStrictlyInsideAScale)
{
    // Thickness chart of 1800 twips over 3.0 .. 7.0 cm at factor 10: 45 per mm.
    struct Case
    {
        double value, max, min;
        long scale;
        bool drawn;
        double y;
    } cases[] = {
        {6.0, 7.0, 3.0, 45, true, 10440 - 30 * 45 + 100},
        {7.0, 7.0, 3.0, 45, false, 0}, // on the maximum
        {3.0, 7.0, 3.0, 45, false, 0}, // on the minimum
        {8.0, 7.0, 3.0, 45, false, 0},
        {0.5, 0.0, 0.0, 0, false, 0},  // no scale: nothing piled on the bottom line
    };
    for (const auto& c : cases) {
        Recorded r;
        EXPECT_EQ(drawLimitLine(r.canvas, c.value, 2775, 10950, c.max, c.min, 10440, c.scale, 10,
                                100, 5, Qt::red),
                  c.drawn)
            << c.value;
        const auto l = r.lines();
        ASSERT_EQ(l.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(l[0].from, QPointF(2775, c.y));
            EXPECT_EQ(l[0].pen.style, report::LineStyle::DashDotDot);
            EXPECT_EQ(l[0].pen.width, 15.0);
        }
    }
}

} // namespace
