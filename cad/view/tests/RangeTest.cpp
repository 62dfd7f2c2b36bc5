#include "view/mod_Range.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using cad::FigureRange;

TEST(Range, PointsRange)
{
    const std::vector<double> x{0, 3, -1, 2}, y{0, 5, 7, -2}, z{0, 0, 1, 0};
    EXPECT_EQ(mod_Range::gfGetPointsRange(x, y, z, 3), (FigureRange{3, 7, 1, -1, -2, 0}));
    EXPECT_EQ(mod_Range::gfGetPointsRange(x, y, z, 0), FigureRange{});
    EXPECT_THROW(mod_Range::gfGetPointsRange(x, y, z, 4), vb::Error);
}

TEST(Range, EllipseRangeCases)
{
    struct Row { const char* name; double s, e; short closed; short closedAfter; FigureRange r; } rows[] = {
        {"whole circle", 0, 0, -1, 0, {10, 10, 0, -10, -10, 0}},
        {"arc 0..90 leaves out the centre", 0, 90, 0, 0, {10, 10, 0, 0, 0, 0}},
        {"arc 30..60 without centre", 30, 60, 0, 0, {8.660254037844, 8.660254037844, 0, 5, 5, 0}},
        {"sector 30..60 with centre", 30, 60, -1, -1, {8.660254037844, 8.660254037844, 0, 0, 0, 0}},
        // Ends a whole turn apart used to give the single point at the ends.
        {"whole-turn arc 0..360", 0, 360, 0, 0, {10, 10, 0, -10, -10, 0}},
        {"whole-turn arc 90..450", 90, 450, 0, 0, {10, 10, 0, -10, -10, 0}},
        {"whole-turn arc 360..0", 360, 0, 0, 0, {10, 10, 0, -10, -10, 0}},
        {"whole-turn sector 45..405", 45, 405, -1, -1, {10, 10, 0, -10, -10, 0}},
    };
    for (const Row& r : rows) {
        short closed = r.closed;
        const FigureRange got = mod_Range::gfGetEllipseRange(1515, {0, 0}, {10, 0}, {0, 10}, r.s, r.e, closed);
        EXPECT_NEAR(got.MaxX, r.r.MaxX, 1e-9) << r.name;
        EXPECT_NEAR(got.MaxY, r.r.MaxY, 1e-9) << r.name;
        EXPECT_NEAR(got.MinX, r.r.MinX, 1e-9) << r.name;
        EXPECT_NEAR(got.MinY, r.r.MinY, 1e-9) << r.name;
        EXPECT_EQ(got.MaxZ, 0); EXPECT_EQ(got.MinZ, 0);
        EXPECT_EQ(closed, r.closedAfter) << r.name;
    }
}

// A turned ellipse reaches farther than its axis ends: its extent comes from
// the points where the curve turns, worked out, not sampled (samples every
// 10 degrees fell short by up to 1.5 % of the radius).
TEST(Range, TurnedEllipseRangeIsExact)
{
    const double d = 45 * M_PI / 180;
    // Radii 20 and 10, the first axis at 45 degrees: half-widths of
    // sqrt(20^2 cos^2 45 + 10^2 sin^2 45) in x and in y.
    const double half = std::sqrt(400 * std::cos(d) * std::cos(d) + 100 * std::sin(d) * std::sin(d));
    struct Row { const char* name; double s, e; FigureRange r; } rows[] = {
        {"whole ellipse", 0, 0, {half, half, 0, -half, -half, 0}},
        // The arc's ends lie on the axes; the turning points between them
        // widen it.
        {"half from the first axis end", 0, 180, {20 * std::cos(d), half, 0, -half, -20 * std::sin(d), 0}},
        {"quarter from the first axis end", 0, 90, {20 * std::cos(d), half, 0, -10 * std::cos(d), 10 * std::sin(d), 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        short closed = 0;
        const FigureRange got = mod_Range::gfGetEllipseRange(1515, {0, 0}, {20 * std::cos(d), 20 * std::sin(d)},
                                                             {-10 * std::sin(d), 10 * std::cos(d)}, r.s, r.e, closed);
        EXPECT_NEAR(got.MaxX, r.r.MaxX, 1e-9);
        EXPECT_NEAR(got.MaxY, r.r.MaxY, 1e-9);
        EXPECT_NEAR(got.MinX, r.r.MinX, 1e-9);
        EXPECT_NEAR(got.MinY, r.r.MinY, 1e-9);
    }
}
