/*
 * Compares the geometry functions with literal results, from angles and areas up to distances from
 * turned arcs. Tests with many cases list them as rows of a local table and loop over it, passing
 * the row's name or input to the check so that a failure says which row broke. Exact comparison is
 * used where the result must match to the last bit, a tolerance where sines and cosines leave
 * rounding. The arc and ellipse tests build their points from an angle, so the expected distance
 * follows from the construction.
 */
#include "geometry/mod_Geometry2D.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using namespace mod_Geometry2D;
using cad::Point2D;

TEST(Geometry, PiIsTheEnginesConstant)
{
    // The comparisons are exact on purpose: pi with more digits, such as 3.141592653589793, is
    // another double and fails here.
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_EQ(gfDegToRad(180), 3.14159265358979);
    EXPECT_EQ(gfRadToDeg(kPi), 180.0);
}

TEST(Geometry, RoundingTakesHalvesToEven)
{
    // Rounding halves away from zero, as std::round does, would give 1, 3 and -3 for 0.5, 2.5 and
    // -2.5.
    struct Row { double in, out; } rows[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {3.49, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(roundHalfEven(r.in), r.out) << r.in;
}

TEST(Geometry, VectorAngles)
{
    // Angles run counterclockwise from east, 0 up to 360. A tolerance of 0.0 demands the exact
    // value; two equal points have no direction and give 0.
    struct Row { const char* name; Point2D b; double angle; double tol; } rows[] = {
        {"east is exactly 0", {1, 0}, 0.0, 0.0},
        {"south", {0, -1}, 270.0, 1e-9},
        {"north", {0, 1}, 90.0, 1e-9},
        {"same point", {0, 0}, 0.0, 0.0},
        {"west", {-1, 0}, 180.0, 0.0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(gfVectorAngle({0, 0}, r.b), r.angle, r.tol) << r.name;
}

TEST(Geometry, NormalizeAngle)
{
    // Whole turns drop out but the sign stays, so 540 gives 180 and -540 gives -180, while 190
    // becomes 190 - 360 = -170. Decimals past the second are cut downwards, not rounded: 123.456
    // gives 123.45 and -123.456 gives -123.46.
    struct Row { double in, out; } rows[] = {
        {123.456, 123.45}, {-123.456, -123.46}, {540, 180}, {-540, -180}, {190, -170}, {720, 0}};
    for (const Row& r : rows)
        EXPECT_NEAR(gfNormalizeAngle(r.in), r.out, 1e-9) << r.in;
}

TEST(Geometry, AreasAndPolygonTests)
{
    // The sign tells the direction of the corners: counterclockwise is positive, clockwise
    // negative.
    EXPECT_EQ(gfTriangleArea({0, 0}, {1, 0}, {0, 1}), 0.5);
    EXPECT_EQ(gfTriangleArea({0, 0}, {0, 1}, {1, 0}), -0.5);
    // A unit square whose first corner stands twice at the front and once more at the end. The
    // functions read the count differently: the area needs 5 for the whole square and with 4 gives
    // 0.5, the triangle (0,0), (1,0), (1,1), while the point test covers all four sides with 4.
    const std::vector<double> x{0, 0, 1, 1, 0, 0}, y{0, 0, 0, 1, 1, 0};
    EXPECT_EQ(gfPolygonArea(5, x, y), 1.0);
    EXPECT_EQ(gfPolygonArea(4, x, y), 0.5);
    EXPECT_EQ(gfPointInPolygon(0.5, 0.5, 4, x, y), 1);
    EXPECT_EQ(gfPointInPolygon(2, 0.5, 4, x, y), -1);
    EXPECT_EQ(gfPointInPolygon(0.5, 0.5, 0, x, y), -1);
    EXPECT_EQ(gfPointInPolygon(0, 0.5, 4, x, y), 1) << "left side counts as inside";
    EXPECT_EQ(gfPointInPolygon(1, 0.5, 4, x, y), -1) << "right side counts as outside";
    EXPECT_THROW(gfPointInPolygon(0.5, 0.5, 9, x, y), vb::Error) << "count beyond the arrays";
}

TEST(Geometry, DistancesAndFitting)
{
    // The foot of the perpendicular, (5, 0), lies on the segment, so the distance is the height of
    // 5.
    EXPECT_EQ(gfDistancePointToSegment({5, 5}, {0, 0}, {10, 0}), 5);
    // Here the foot would be at x = -3, before the segment starts, so the distance runs to the end
    // point (0, 0): the root of 9 + 16 is 5.
    EXPECT_EQ(gfDistancePointToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    double x1 = 0, y1 = 0, x2 = 10, y2 = 10;
    // The rectangle is changed in place: at 2 to 1 a width of 10 allows a height of 5, centred
    // between 2.5 and 7.5.
    EXPECT_EQ(gfFitRectToAspect(2, 1, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, 0); EXPECT_EQ(y1, 2.5); EXPECT_EQ(x2, 10); EXPECT_EQ(y2, 7.5);
    // A zero side in the wanted proportion returns -1; a rectangle without height, as below,
    // returns -2.
    EXPECT_EQ(gfFitRectToAspect(0, 1, x1, y1, x2, y2), -1);
    double a = 0, b = 0, c = 10, d = 0;
    EXPECT_EQ(gfFitRectToAspect(2, 1, a, b, c, d), -2);
    EXPECT_NEAR(gfEllipseParamAngle(2, 1, 45), 63.43, 0.01);
    EXPECT_EQ(gfEllipseParamAngle(2, 0, 45), 45);
}

TEST(Geometry, EllipseToPolylineSteps)
{
    // Equal start and end angles mean the whole ellipse. The last angle is stored twice: step 10
    // gives 37 points and one more, 38; step 2 gives 181 + 1, step 1 gives 361 + 1.
    struct Row {
        const char* name;
        double r, s, e; short closed; double scale; long count;
    } rows[] = {
        {"whole ellipse at step 10", 10, 0, 0, 0, 0.001, 38},
        {"whole ellipse ignores the closed flag", 10, 0, 0, -1, 0.001, 38},
        {"closed quarter: centre, 0..90, 90 again, centre", 10, 0, 90, -1, 0.001, 13},
        {"open quarter", 10, 0, 90, 0, 0.001, 11},
        // Step 2 still gives 2*pi*1000/180 = 34.9 < 50; stop there.
        {"radius 1000 stops at a step of 2", 1000, 0, 0, 0, 1, 182},
        // Even at 1 degree 2*pi*10000/360 > 50: the step stays at its floor of 1.
        {"step never goes below 1 degree", 10000, 0, 0, 0, 1, 362},
    };
    for (const Row& r : rows) {
        long count = 0;
        std::vector<double> x, y;
        gsEllipseToPolyline(0, 0, r.r, r.r, r.s, r.e, 0, r.closed, r.scale, count, x, y);
        EXPECT_EQ(count, r.count) << r.name;
        // The arrays must be larger than the count, so that an index equal to the count is still
        // valid.
        ASSERT_GE(x.size(), static_cast<size_t>(count) + 1) << r.name;
    }
}

TEST(Geometry, AnglesRotationsAndEllipseParameters)
{
    using namespace mod_Geometry2D;
    EXPECT_DOUBLE_EQ(gfVectorAngle({0, 0}, {0, -1}), 270);
    EXPECT_DOUBLE_EQ(gfVectorAngle({1, 1}, {1, 1}), 0);
    // Nearly horizontal vectors must not fall outside the arc cosine's domain.
    EXPECT_FALSE(std::isnan(gfVectorAngle({0, 0}, {1e308, 1e-300})));
    EXPECT_NEAR(gfEllipseParamAngle(2, 1, 45), gfRadToDeg(std::atan(2.0)), 1e-12);
    // Without a second radius the angle comes back as given, not even reduced to one turn.
    EXPECT_DOUBLE_EQ(gfEllipseParamAngle(2, 0, 1234), 1234);
    EXPECT_NEAR(gfEllipseParamAngle(1, 1, 180), 180, 1e-9);
    // The offset from the centre, (1, 0), turns counterclockwise into (0, 1), which lands on (1,
    // 2).
    const Point2D p = gfRotatePointAbout({2, 1}, {1, 1}, 90);
    EXPECT_NEAR(p.X, 1, 1e-12);
    EXPECT_NEAR(p.Y, 2, 1e-12);
}

namespace {

Point2D onCircle(double r, double deg)
{
    return {r * std::cos(gfDegToRad(deg)), r * std::sin(gfDegToRad(deg))};
}

} // namespace

// A point on the drawn part of an arc is at distance 0 wherever that part
// lies: before 0 degrees, after it, or turned past it.
TEST(Geometry, DistanceToArcsAcrossZeroDegrees)
{
    // The turn is added to both ends: 0-90 turned 300 covers world 300 to 30. Off the arc with
    // sector 0, the distance goes to the start line, from the centre to the arc's start. World 15
    // is 15 degrees from the start line at 30, hence 10 * sin(15), though the end line at 10 is
    // nearer.
    struct Row { const char* name; short s, e, rot, sector; Point2D p; double dist; } rows[] = {
        {"arc 300-60, point at 330 (was measured to the start line)", 300, 60, 0, 0, onCircle(10, 330), 0},
        {"arc 300-60, point at 30", 300, 60, 0, 0, onCircle(10, 30), 0},
        {"arc 300-60, point at 0", 300, 60, 0, 0, onCircle(10, 0), 0},
        {"arc 300-60, point just inside its start", 300, 60, 0, 0, onCircle(10, 300.3), 0},
        {"arc 300-60, point at 180 is off the arc: to the start line", 300, 60, 0, 0, onCircle(10, 180), 10},
        {"arc 0-90 turned 300, world 10 (was 9.397)", 0, 90, 300, 0, onCircle(10, 10), 0},
        {"arc 0-90 turned 300, world 330", 0, 90, 300, 0, onCircle(10, 330), 0},
        {"arc 0-90 turned 300, world 45 is off the arc: to the start line", 0, 90, 300, 0, onCircle(10, 45), 10},
        {"arc 10-350 turned 20, world 15 is in the gap", 10, 350, 20, 0, onCircle(10, 15),
         10 * std::sin(gfDegToRad(15))},
        {"arc 10-350 turned 20, world 40", 10, 350, 20, 0, onCircle(10, 40), 0},
        {"whole circle turned 270, world 100", 0, 0, 270, 0, onCircle(10, 100), 0},
        {"point 2 outside the arc 300-60 at 340", 300, 60, 0, 0, onCircle(12, 340), 2},
        {"sector 300-60: a point on its end line", 300, 60, 0, 1, onCircle(5, 60), 0},
        {"sector 300-60: a point on its start line", 300, 60, 0, 1, onCircle(5, 300), 0},
    };
    for (const Row& r : rows) {
        Point2D work;
        EXPECT_NEAR(gfDistancePointToArc(r.p, {0, 0}, {10, 10}, work, r.s, r.e, r.rot, r.sector), r.dist, 1e-6)
            << r.name;
    }
}

// An ellipse 20 by 10 turned 300 degrees (its first axis at world 300) and
// an elliptic arc on it: points on the drawn curve, inside and outside.
TEST(Geometry, TurnedEllipsesAcrossZeroDegrees)
{
    const Point2D c{100, 50};
    // The curve point in direction `deg` of the ellipse's own axes, in world.
    const auto curve = [&](double deg, double scale) {
        const Point2D q = gfEllipsePoint({0, 0}, 20, 10, 0, deg);
        // Scaling comes before the shift to the centre, so that a scale below 1 moves the point
        // towards the centre and one above 1 away from it.
        return gfRotatePointAbout({c.X + q.X * scale, c.Y + q.Y * scale}, c, 300);
    };
    // Directions count from the turned first axis: 70 plus the turn of 300 is 370, which is world
    // 10.
    struct Row { const char* name; double dir; double scale; short inside; } rows[] = {
        {"on its first axis", 0, 0.9, 1},
        {"past 0 degrees of the world", 70, 0.95, 1},
        {"past 0 degrees of the world, outside", 70, 1.05, -1},
        {"between the axes (was judged against the wrong direction)", 45, 1.05, -1},
        {"between the axes, inside", 45, 0.95, 1},
        {"behind the centre", 225, 0.95, 1},
        {"behind the centre, outside", 225, 1.05, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gfPointInEllipse(curve(r.dir, r.scale), c, {20, 10}, 300), r.inside) << r.name;
    // The elliptic arc from 330 to 45 of its own axes.
    for (double dir : {330.0, 350.0, 0.0, 20.0, 45.0}) {
        Point2D work;
        EXPECT_NEAR(gfDistancePointToArc(curve(dir, 1), c, {20, 10}, work, 330, 45, 300, 0), 0, 1e-6) << dir;
    }
    Point2D work;
    // Only a lower bound is checked, as the point opposite the first axis just has to be clearly
    // away from the arc.
    EXPECT_GT(gfDistancePointToArc(curve(180, 1), c, {20, 10}, work, 330, 45, 300, 0), 1) << "off the arc";
}
