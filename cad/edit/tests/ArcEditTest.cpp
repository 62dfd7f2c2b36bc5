// Elliptic arcs under scale, mirror and rotation: every point of the arc
// after the edit is the edited point of the arc before it. The arc is
// sampled as the output draws it (centre, first axis point, second axis
// point, angles counted from the first axis).

#include "EditDrawing.h"

#include "edit/clsEditFigure.h"
#include "edit/clsEditRotate.h"
#include "edit/clsEditScale.h"
#include "geometry/mod_Geometry2D.h"

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using cad::Point2D;
using edittest::EditDrawing;
namespace geo = mod_Geometry2D;

// An arc as its stored numbers give it: centre, end points of the two axes, and the start and end
// angles in degrees.
struct StoredArc
{
    Point2D c, e1, e2;
    double start = 0, end = 0;
};

// Walks the figure's chain of numbers from its first node and sorts them by NID, so their order
// does not matter. It takes exactly four steps, so the figure must have at least four numbers; one
// that is neither centre nor axis point is read as the pair of angles.
StoredArc readArc(EditDrawing& d, long figure)
{
    StoredArc a;
    long n = d.db().Figure(figure)->N_Node;
    for (int i = 0; i < 4; ++i) {
        const cadstore::clsNumber* p = d.db().Number(n);
        switch (p->NID) {
        case 2011: a.c = {p->x, p->Y}; break;
        case 2013: a.e1 = {p->x, p->Y}; break;
        case 2014: a.e2 = {p->x, p->Y}; break;
        default: a.start = p->x, a.end = p->Y; break;
        }
        n = p->N_Next;
    }
    return a;
}

// The sweep from start to end in degrees, above 0 and up to 360. An arc from 300 to 60 gives -240
// and so 120; equal angles count as a full turn.
double span(const StoredArc& a)
{
    double s = std::fmod(a.end - a.start, 360.0);
    return s <= 0 ? s + 360 : s;
}

// The radii and the tilt are worked out from the stored axis points, so a wrong axis point after
// an edit shows up as a wrong curve point.
Point2D pointOf(const StoredArc& a, double angle)
{
    double r1 = 0, r2 = 0, rot = 0;
    geo::gfEllipseAxes(a.c.X, a.c.Y, a.e1.X, a.e1.Y, a.e2.X, a.e2.Y, r1, r2, rot);
    return geo::gfEllipsePoint(a.c, r1, r2, rot, angle);
}

// The angle of a point from the arc's first axis, 0 to 360.
double angleOf(const StoredArc& a, const Point2D& p)
{
    // The difference of two atan2 values can lie outside 0 to 360. A point in direction -170 with
    // the first axis at 135 gives -305, which becomes 55.
    double t = (std::atan2(p.Y - a.c.Y, p.X - a.c.X) - std::atan2(a.e1.Y - a.c.Y, a.e1.X - a.c.X)) * 180 /
               geo::kPi;
    t = std::fmod(t, 360.0);
    return t < 0 ? t + 360 : t;
}

double dist(const Point2D& a, const Point2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

using Map = std::function<Point2D(const Point2D&)>;

// Samples of the arc before, mapped, lie on the arc after, between its
// ends; its ends are the mapped ends (exchanged when the map turns over).
void expectMapped(const StoredArc& before, const StoredArc& after, const Map& map, bool reversed,
                  const std::string& name)
{
    const double sb = span(before), sa = span(after);
    for (int k = 0; k <= 36; ++k) {
        // 37 samples, both ends included. They are taken evenly over the old arc, and only the
        // mapped point is compared with the new one.
        const Point2D q = map(pointOf(before, before.start + sb * k / 36));
        const double t = angleOf(after, q);
        // Degrees from the new start to the sample. Adding 720 keeps the value positive before
        // fmod: t = 20 with a start of 300 gives 440 and so 80.
        double from = std::fmod(t - after.start + 720, 360.0);
        // Rounding can put the first sample just before the start, which would read as nearly 360
        // and fail the span check; it is turned into a tiny negative value.
        if (from > 360 - 1e-7)
            from -= 360;
        EXPECT_LE(from, sa + 1e-7) << name << " sample " << k;
        // t is only the direction of q from the centre. Going back from t to the point on the new
        // arc checks the distance from the centre as well.
        EXPECT_LT(dist(pointOf(after, t), q), 1e-9) << name << " sample " << k;
    }
    // A mirroring reverses the sense of rotation, so the new arc starts at the image of the old
    // end. The sample loop does not look at which end is which.
    const Point2D s = map(pointOf(before, before.start)), e = map(pointOf(before, before.end));
    EXPECT_LT(dist(pointOf(after, after.start), reversed ? e : s), 1e-9) << name << " start";
    EXPECT_LT(dist(pointOf(after, after.end), reversed ? s : e), 1e-9) << name << " end";
}

// One edit paired with the plain point map it has to match. The map is written out independently
// of the edit and uses the range as it was before the edit.
struct Case
{
    const char* name;
    bool reversed;
    // Runs the edit; gives the map it should apply, from the marked range.
    std::function<Map(EditDrawing&, double minX, double minY, double maxX, double maxY)> run;
};

// Coordinates for the scale run count from 1: the first point is at index 1, the third at index 3,
// and index 2 repeats the first.
std::vector<double> pts(double x1, double x3) { return {0, x1, x1, x3}; }

const Case kCases[] = {
    {"scale (2, 1)", false,
     [](EditDrawing& d, double minX, double minY, double maxX, double maxY) -> Map {
         auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
         // The third point lies two range widths from the minimum corner in X and one height in Y,
         // which gives the factors 2 and 1.
         std::vector<double> X = pts(minX, minX + 2 * (maxX - minX)), Y = pts(minY, maxY);
         owner->gfEditScaleRun(411, X, Y);
         // The range values are captured by copy because the map is used after run has returned.
         return [=](const Point2D& p) { return Point2D{minX + (p.X - minX) * 2, p.Y}; };
     }},
    {"scale (-1, 1)", true,
     [](EditDrawing& d, double minX, double minY, double maxX, double maxY) -> Map {
         auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
         // The third point one width to the left of the base gives the factor -1, a mirroring
         // about the left side of the range.
         std::vector<double> X = pts(minX, minX - (maxX - minX)), Y = pts(minY, maxY);
         owner->gfEditScaleRun(411, X, Y);
         return [=](const Point2D& p) { return Point2D{minX - (p.X - minX), p.Y}; };
     }},
    {"scale (0.5, 3)", false,
     [](EditDrawing& d, double minX, double minY, double maxX, double maxY) -> Map {
         auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
         std::vector<double> X = pts(minX, minX + 0.5 * (maxX - minX)), Y = pts(minY, minY + 3 * (maxY - minY));
         owner->gfEditScaleRun(411, X, Y);
         return [=](const Point2D& p) { return Point2D{minX + (p.X - minX) * 0.5, minY + (p.Y - minY) * 3}; };
     }},
    {"mirror left-right", true,
     [](EditDrawing& d, double minX, double, double maxX, double) -> Map {
         d.send({"EditMirrorLR"});
         // The command takes no points; the expected mirror line is the vertical through the
         // middle of the marked range.
         const double cx = minX + (maxX - minX) / 2;
         return [=](const Point2D& p) { return Point2D{2 * cx - p.X, p.Y}; };
     }},
    {"mirror up-down", true,
     [](EditDrawing& d, double, double minY, double, double maxY) -> Map {
         d.send({"EditMirrorUD"});
         const double cy = minY + (maxY - minY) / 2;
         return [=](const Point2D& p) { return Point2D{p.X, 2 * cy - p.Y}; };
     }},
    {"rotate 37", false,
     [](EditDrawing& d, double minX, double minY, double maxX, double maxY) -> Map {
         auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
         double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         owner->clsEditRotate()->gsRunMarkFigureRotate(37, x1, y1, x2, y2);
         // The turn is expected about the middle of the marked range, not about the centre of the
         // arc; for a part of an ellipse the two generally differ.
         const Point2D c{minX + (maxX - minX) / 2, minY + (maxY - minY) / 2};
         return [=](const Point2D& p) { return geo::gfRotatePointAbout(p, c, 37); };
     }},
    {"rotate left 90", false,
     [](EditDrawing& d, double minX, double minY, double maxX, double maxY) -> Map {
         d.send({"EditRotateL90"});
         const Point2D c{minX + (maxX - minX) / 2, minY + (maxY - minY) / 2};
         return [=](const Point2D& p) { return geo::gfRotatePointAbout(p, c, 90); };
     }},
};

TEST(ArcEdit, SampledPointsFollowTheEdit)
{
    // Seven edits, three axis directions and two arcs give 42 runs, each on a fresh drawing, since
    // an edit changes the stored figure.
    for (const Case& c : kCases) {
        // With a tilted axis and unequal factors, the images of the old axes are in general no
        // longer perpendicular, so scaling the stored axis points alone would not describe the new
        // ellipse.
        for (double axis : {0.0, 30.0, 135.0}) {
            // The second arc passes through angle 0, so its end is smaller than its start.
            for (auto [s, e] : {std::pair{10.0, 200.0}, std::pair{300.0, 60.0}}) {
                EditDrawing d;
                d.layer(1);
                const long f = d.arc(40, 30, 20, 8, axis, s, e);
                d.mark({f});
                // The arc and the range must both be read before the edit runs, as the expected
                // map is based on the old state.
                const StoredArc before = readArc(d, f);
                double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
                // This call takes the maxima before the minima, while run takes the minima first.
                d.db().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ);
                const Map map = c.run(d, minX, minY, maxX, maxY);
                const std::string name = std::string(c.name) + " axis " + std::to_string(int(axis)) + " arc " +
                                         std::to_string(int(s)) + "-" + std::to_string(int(e));
                expectMapped(before, readArc(d, f), map, c.reversed, name);
            }
        }
    }
}

// A circle under unequal factors keeps its kind with two axis lengths.
TEST(ArcEdit, CircleScaledUnequallyAlongItsAxes)
{
    EditDrawing d;
    d.layer(1);
    const long f = d.arc(0, 0, 10, 10, 0, 0, 90);
    d.mark({f});
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
    // Base point at the centre; the quarter's range is 10 by 10.
    std::vector<double> X{0, 0, 0, 20}, Y{0, 0, 0, 10};
    owner->gfEditScaleRun(411, X, Y);
    // Factors are 20 / 10 = 2 and 10 / 10 = 1, so the first axis point goes from 10,0 to 20,0 and
    // the second stays. The angles stay 0 and 90 because both ends lie on the axes.
    EXPECT_EQ(d.dump(), "L1  1515 2011:0,0 2013:20,0 2014:0,10 2015:0,90\n");
}

} // namespace

namespace {

// Every scale mode's base point and factors, from a marked range of
// (10, 20)-(50, 40) and the first and third input points; ranges without
// width or height keep that factor at 1.
TEST(ScaleModes, BasePointAndFactorsFromTheRangeAndThePoints)
{
    // One mode with its first and third points, then the expected base point and factors. Factors
    // are the distance between the points, counted away from the base, over the range's size: mode
    // 413 has its base on the right, so 80 to 0 gives 80 / 40 = 2, not -2. Modes 416 to 419 scale
    // in one direction, and the 99 in the other coordinate must have no effect. Mode 402 keeps
    // both factors at 1.
    struct Row
    {
        short mode;
        double x1, y1, x3, y3;
        double bx, by, sx, sy;
    };
    // W = 40, H = 20, centre (30, 30).
    const Row rows[] = {
        {411, 10, 20, 90, 30, 10, 20, 2, 0.5},    {402, 30, 30, 50, 20, 30, 30, 1, 1},
        {412, 0, 0, 80, 40, 10, 20, 2, 2},        {413, 80, 0, 0, 40, 50, 20, 2, 2},
        {414, 0, 40, 20, 0, 10, 40, 0.5, 2},      {415, 20, 10, 0, 0, 50, 40, 0.5, 0.5},
        {416, 0, 30, 99, 0, 30, 40, 1, 1.5},      {417, 0, 0, 99, 10, 30, 20, 1, 0.5},
        {418, 0, 0, 60, 99, 10, 30, 1.5, 1},      {419, 60, 0, 0, 99, 50, 30, 1.5, 1},
        {411, 10, 20, -30, 30, 10, 20, -1, 0.5},  // a point left of the base mirrors
    };
    for (const Row& r : rows) {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(10, 20, 50, 40)});
        auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
        std::vector<double> X{0, r.x1, 0, r.x3}, Y{0, r.y1, 0, r.y3};
        owner->clsEditScale()->gsSetParameter(r.mode, X, Y);
        // Index 1 receives the factor and index 2 the base coordinate; index 0 is not looked at.
        std::vector<double> GX(3), GY(3);
        owner->clsEditScale()->gsGetParameter(GX, GY);
        EXPECT_DOUBLE_EQ(GX[1], r.sx) << r.mode;
        EXPECT_DOUBLE_EQ(GY[1], r.sy) << r.mode;
        EXPECT_DOUBLE_EQ(GX[2], r.bx) << r.mode;
        EXPECT_DOUBLE_EQ(GY[2], r.by) << r.mode;
    }

    // A vertical line: the X factor stays 1 whatever the points give; a
    // single point scales nothing.
    for (auto [x2, y2, sx, sy] : {std::tuple{10.0, 40.0, 1.0, 3.0}, std::tuple{10.0, 20.0, 1.0, 1.0}}) {
        // The points ask for 490 in X and 60 in Y. The vertical line has height 20, so Y gives 60
        // / 20 = 3, while its zero width cannot be divided by and X stays 1. The single point has
        // neither size, so both stay 1.
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(10, 20, x2, y2)});
        auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
        std::vector<double> X{0, 10, 0, 500}, Y{0, 20, 0, 80};
        owner->clsEditScale()->gsSetParameter(411, X, Y);
        std::vector<double> GX(3), GY(3);
        owner->clsEditScale()->gsGetParameter(GX, GY);
        EXPECT_DOUBLE_EQ(GX[1], sx) << y2;
        EXPECT_DOUBLE_EQ(GY[1], sy) << y2;
    }
}

} // namespace
