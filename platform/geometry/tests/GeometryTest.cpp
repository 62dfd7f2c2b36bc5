#include "geometry/mod_Geometry2D.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using namespace mod_Geometry2D;
using cad::Point2D;

TEST(Geometry, PiIsTheEnginesConstant)
{
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_EQ(gfDegToRad(180), 3.14159265358979);
    EXPECT_EQ(gfRadToDeg(kPi), 180.0);
}

TEST(Geometry, RoundingTakesHalvesToEven)
{
    struct Row { double in, out; } rows[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {3.49, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(roundHalfEven(r.in), r.out) << r.in;
}

TEST(Geometry, VectorAngles)
{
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
    struct Row { double in, out; } rows[] = {
        {123.456, 123.45}, {-123.456, -123.46}, {540, 180}, {-540, -180}, {190, -170}, {720, 0}};
    for (const Row& r : rows)
        EXPECT_NEAR(gfNormalizeAngle(r.in), r.out, 1e-9) << r.in;
}

TEST(Geometry, AreasAndPolygonTests)
{
    EXPECT_EQ(gfTriangleArea({0, 0}, {1, 0}, {0, 1}), 0.5);
    EXPECT_EQ(gfTriangleArea({0, 0}, {0, 1}, {1, 0}), -0.5);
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
    EXPECT_EQ(gfDistancePointToSegment({5, 5}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(gfDistancePointToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    double x1 = 0, y1 = 0, x2 = 10, y2 = 10;
    EXPECT_EQ(gfFitRectToAspect(2, 1, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, 0); EXPECT_EQ(y1, 2.5); EXPECT_EQ(x2, 10); EXPECT_EQ(y2, 7.5);
    EXPECT_EQ(gfFitRectToAspect(0, 1, x1, y1, x2, y2), -1);
    double a = 0, b = 0, c = 10, d = 0;
    EXPECT_EQ(gfFitRectToAspect(2, 1, a, b, c, d), -2);
    EXPECT_NEAR(gfEllipseParamAngle(2, 1, 45), 63.43, 0.01);
    EXPECT_EQ(gfEllipseParamAngle(2, 0, 45), 45);
}

TEST(Geometry, EllipseToPolylineSteps)
{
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
    EXPECT_DOUBLE_EQ(gfEllipseParamAngle(2, 0, 1234), 1234);
    EXPECT_NEAR(gfEllipseParamAngle(1, 1, 180), 180, 1e-9);
    const Point2D p = gfRotatePointAbout({2, 1}, {1, 1}, 90);
    EXPECT_NEAR(p.X, 1, 1e-12);
    EXPECT_NEAR(p.Y, 2, 1e-12);
}
