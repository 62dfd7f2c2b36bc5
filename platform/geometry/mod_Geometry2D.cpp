/*
 * Works out angles, distances, hit tests and outlines for points, segments, ellipses and polygons.
 * Turning and curve points take their sines and cosines from cosSinDeg, which reads a table for
 * whole degrees and computes the rest. Ellipse work goes from a direction through
 * gfEllipseParamAngle to the eccentric angle that curvePoint needs; mixing the two angles gives
 * wrong points whenever the radii differ. Polygon lists are read through at(), which turns a bad
 * index into a vb::Error.
 */
#include "geometry/mod_Geometry2D.h"

#include "vb/Error.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace mod_Geometry2D {

namespace {

double at(const std::vector<double>& v, long i)
{
    // The index is used as it stands, so a 1-based list of n points needs n + 1 elements: three
    // points in a vector of size 3 raise the error at index 3.
    if (i < 0 || i >= static_cast<long>(v.size()))
        throw vb::Error(vb::ErrSubscript, "mod_Geometry2D", "Subscript out of range");
    return v[static_cast<size_t>(i)];
}

// Every point of a drawn arc lies at a whole degree, and a redraw of a large
// drawing asks for millions of them: the sines and cosines of whole degrees
// are worked out once, with the same arithmetic, so they are the same bits.
struct WholeDegrees
{
    static constexpr int kLow = -1080, kHigh = 1080;
    double cos[kHigh - kLow + 1];
    double sin[kHigh - kLow + 1];
    WholeDegrees()
    {
        for (int d = kLow; d <= kHigh; ++d) {
            // Must stay the same expression as the fallback in cosSinDeg, or whole and fractional
            // degrees would follow slightly different curves.
            cos[d - kLow] = std::cos(gfDegToRad(d));
            sin[d - kLow] = std::sin(gfDegToRad(d));
        }
    }
    // The table's slot for a whole degree in its range, or -1.
    static int slot(double deg)
    {
        // Written as a negated range test so that NaN also gives -1, and the cast to int below
        // sees values it can hold. 45 gives slot 1125; 45.5 is cut to 45, differs and gives -1.
        if (!(deg >= kLow && deg <= kHigh))
            return -1;
        const int d = int(deg);
        return d == deg ? d - kLow : -1;
    }
};

const WholeDegrees& wholeDegrees()
{
    // Built on the first call and shared from then on; C++ makes this initialisation thread-safe.
    static const WholeDegrees table;
    return table;
}

inline void cosSinDeg(double deg, double& c, double& s)
{
    if (const int i = WholeDegrees::slot(deg); i >= 0) {
        const WholeDegrees& table = wholeDegrees();
        c = table.cos[i];
        s = table.sin[i];
    } else {
        c = std::cos(gfDegToRad(deg));
        s = std::sin(gfDegToRad(deg));
    }
}

// Point of an axis-aligned ellipse at eccentric angle a (degrees), turned
// about the centre when the rotation is not 0.
inline Point2D curvePoint(double cx, double cy, double r1, double r2, double rotation, double a)
{
    double c, s;
    cosSinDeg(a, c, s);
    // With radii 10 and 5, angle 90 gives the point 5 above the centre; a rotation of 90 then
    // carries it 5 to the left.
    Point2D p{c * r1 + cx, s * r2 + cy};
    if (rotation != 0)
        p = gfRotatePointAbout(p, Point2D{cx, cy}, rotation);
    return p;
}

} // namespace

double roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, which the program never changes
    // from to-nearest-even.
    return std::nearbyint(v);
}

double gfDegToRad(double deg) { return deg * kPi / 180.0; }
double gfRadToDeg(double rad) { return rad * 180.0 / kPi; }

double gfArcCos(double c)
{
    // At 1 and -1 the formula below would divide by zero. In between it is atan plus a quarter
    // turn: 0.5 gives -30 + 90 = 60 degrees, in radians.
    if (c == 1.0)
        return 0.0;
    if (c == -1.0)
        return kPi;
    return std::atan(-c / std::sqrt(1.0 - c * c)) + 2.0 * std::atan(1.0);
}

double gfDistance(const Point2D& a, const Point2D& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

double gfDistancePointToSegment(const Point2D& p, const Point2D& s, const Point2D& e)
{
    const double len = gfDistance(s, e);
    if (len != 0) {
        const double ux = (e.X - s.X) / len, uy = (e.Y - s.Y) / len;
        // d is the distance to the endless line and t the foot's place along it. For the segment
        // (0, 0) to (10, 0), point (3, 4) has t = 3 and d = 4; point (13, 4) has t = 13, past the
        // end, and falls to the nearer end, 5 away.
        const double d = std::fabs((p.Y - s.Y) * ux - (p.X - s.X) * uy);
        const double t = (p.Y - s.Y) * uy + (p.X - s.X) * ux;
        if (t >= 0 && t <= len)
            return d;
    }
    return std::min(gfDistance(p, s), gfDistance(p, e));
}

double gfVectorAngle(const Point2D& a, const Point2D& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Rounding can put dx / len a hair outside [-1, 1], where the arc cosine is undefined.
    const double ang = len == 0 ? 0.0 : gfRadToDeg(gfArcCos(std::clamp(dx / len, -1.0, 1.0)));
    // The arc cosine covers 0 to 180, so downward vectors are mirrored: straight down gives 360 -
    // 90 = 270. Coincident points give 0.
    return dy >= 0 ? ang : 360.0 - ang;
}

double gfPointAngle(const Point2D& a, const Point2D& b) { return gfVectorAngle(a, b); }
double gfVectorAngleRad(const Point2D& a, const Point2D& b) { return gfDegToRad(gfVectorAngle(a, b)); }

double gfNormalizeAngle(double a)
{
    // Cuts down to hundredths, so -0.001 becomes -0.01, then brings the angle into -180 to 180:
    // 725 becomes 5, 270 becomes -90. Both 180 and -180 stay as they are.
    double c = std::floor(a * 100.0) / 100.0;
    if (c > 360)
        c -= std::floor(c / 360.0) * 360.0;
    if (c > 180)
        c -= 360;
    if (c < -360)
        c += std::floor(std::fabs(c) / 360.0) * 360.0;
    if (c < -180)
        c += 360;
    return c;
}

double gfTriangleArea(const Point2D& p1, const Point2D& p2, const Point2D& p3)
{
    // Signed: positive when the points run counterclockwise with Y up.
    return ((p3.Y - p1.Y) * (p2.X - p1.X) - (p2.Y - p1.Y) * (p3.X - p1.X)) / 2.0;
}

Point2D gfAddPoint(const Point2D& a, const Point2D& b) { return {a.X + b.X, a.Y + b.Y}; }
Point2D gfMulPoint(const Point2D& a, const Point2D& f) { return {a.X * f.X, a.Y * f.Y}; }
Point2D gfNegatePointX(const Point2D& a) { return {-a.X, a.Y}; }
Point2D gfNegatePointY(const Point2D& a) { return {a.X, -a.Y}; }

Point2D gfScalePointAbout(const Point2D& p, const Point2D& base, const Point2D& f)
{
    return {(p.X - base.X) * f.X + base.X, (p.Y - base.Y) * f.Y + base.Y};
}

Point2D gfMirrorPointLR(const Point2D& p, const Point2D& base) { return {2 * base.X - p.X, p.Y}; }
Point2D gfMirrorPointUD(const Point2D& p, const Point2D& base) { return {p.X, 2 * base.Y - p.Y}; }

Point2D gfRotatePoint(const Point2D& p, double deg)
{
    double c, s;
    cosSinDeg(deg, c, s);
    return {p.X * c - p.Y * s, p.X * s + p.Y * c};
}

Point2D gfRotatePointAbout(const Point2D& p, const Point2D& c, double deg)
{
    const Point2D r = gfRotatePoint(Point2D{p.X - c.X, p.Y - c.Y}, deg);
    return {r.X + c.X, r.Y + c.Y};
}

void gsRotatePointXY(double cx, double cy, double deg, double& x, double& y)
{
    const Point2D r = gfRotatePointAbout(Point2D{x, y}, Point2D{cx, cy}, deg);
    x = r.X;
    y = r.Y;
}

Point2D gfPolarPoint(const Point2D& c, double r, double rad)
{
    return {c.X + r * std::cos(rad), c.Y + r * std::sin(rad)};
}

double gfEllipseParamAngle(double r1, double r2, double deg)
{
    if (r2 == 0)
        return deg;
    const double rad = gfDegToRad(deg);
    // With radii 10 and 5, direction 45 becomes about 63.43. atan covers just the right half, so
    // the left half gets half a turn added; results lie between -90 and 270, and direction 315
    // comes out negative.
    double t = std::atan(std::tan(rad) * std::fabs(r1) / std::fabs(r2));
    if (std::cos(rad) < 0)
        t += kPi;
    return gfRadToDeg(t);
}

Point2D gfEllipsePoint(const Point2D& c, double r1, double r2, double rotation, double deg)
{
    return curvePoint(c.X, c.Y, r1, r2, rotation, gfEllipseParamAngle(r1, r2, deg));
}

long gfEllipseAxes(double cx, double cy, double x1, double y1, double x2, double y2, double& r1,
                   double& r2, double& rotation)
{
    const Point2D c{cx, cy}, e1{x1, y1}, e2{x2, y2};
    r1 = gfDistance(c, e1);
    // The second point gives a length alone; the rotation comes from the first.
    r2 = gfDistance(c, e2);
    rotation = gfVectorAngle(c, e1);
    return 0;
}

namespace {

// The direction of P seen from C on the ellipse's own axes, 0 to below 360:
// the turn of the figure is taken off before anything else, so a turned
// ellipse is measured like an upright one.
double directionOnAxes(const Point2D& p, const Point2D& c, short rotation)
{
    double h = gfVectorAngle(c, p) - rotation;
    // fmod keeps the sign, so a point at 10 degrees on a figure turned by 30 gives -20, then 340.
    h = std::fmod(h, 360.0);
    return h < 0 ? h + 360.0 : h;
}

// The curve point in direction `deg` (measured on the ellipse's axes).
Point2D pointInDirection(const Point2D& c, double r1, double r2, short rotation, double deg)
{
    return curvePoint(c.X, c.Y, r1, r2, rotation, r1 != r2 ? gfEllipseParamAngle(r1, r2, deg) : deg);
}

} // namespace

double gfDistancePointToArc(const Point2D& p, const Point2D& c, const Point2D& radii, Point2D& work,
                            short startAngle, short endAngle, short rotation, short sector)
{
    const double r1 = radii.X, r2 = radii.Y;
    double s = startAngle, e = endAngle;
    // Two zero angles mean the whole curve. An arc from 350 to 20 becomes 350 to 380, and the
    // loops below lift a direction of 10 to 370 to match.
    if (s == 0 && e == 0)
        e = 360;
    else if (s > e)
        e += 360;
    // The direction is brought into the turn that begins at the start (half
    // a degree early, as the comparison rounds to whole degrees): an arc that
    // crosses 0 degrees, or is turned past it, is met on every part of it.
    double h = directionOnAxes(p, c, rotation);
    while (h < s - 0.5)
        h += 360;
    while (h >= s + 359.5)
        h -= 360;
    const double k = roundHalfEven(h);
    double dist;
    if (s <= k && k <= e) {
        work = pointInDirection(c, r1, r2, rotation, h);
        dist = gfDistance(p, work);
    } else {
        work = pointInDirection(c, r1, r2, rotation, s);
        dist = gfDistancePointToSegment(p, c, work);
    }
    // A sector also has its two straight edges measured. work is then left holding the end point
    // of the arc.
    if (sector != 0) {
        work = pointInDirection(c, r1, r2, rotation, s);
        dist = std::min(dist, gfDistancePointToSegment(p, c, work));
        work = pointInDirection(c, r1, r2, rotation, e);
        dist = std::min(dist, gfDistancePointToSegment(p, c, work));
    }
    return dist;
}

short gfPointInEllipse(const Point2D& p, const Point2D& c, const Point2D& radii, short rotation)
{
    const Point2D q = pointInDirection(c, radii.X, radii.Y, rotation, directionOnAxes(p, c, rotation));
    const double dq = gfDistance(q, c), dp = gfDistance(p, c);
    // Compares distances from the centre along one direction: 1 inside, 0 exactly on the curve, -1
    // outside.
    if (dp < dq)
        return 1;
    return dp == dq ? 0 : -1;
}

short gfPointInPolygon(double px, double py, short n, const std::vector<double>& x,
                       const std::vector<double>& y)
{
    if (n < 1)
        return -1;
    long k = 0;
    for (long i = 1; i <= n; ++i) {
        const long nx = i == n ? 1 : i + 1;
        const double a = px - at(x, i), b = px - at(x, nx);
        // Keeps edges that cross the vertical line through px. Counting equality on one side alone
        // makes a corner on that line count once for the two edges passing through it, and skips
        // upright edges.
        if (!((a >= 0 && b < 0) || (a < 0 && b >= 0)))
            continue;
        const double r = (py - at(y, i)) * (at(x, nx) - at(x, i));
        const double l = (at(y, nx) - at(y, i)) * a;
        // In the square (0, 0), (10, 0), (10, 10), (0, 10), point (5, 5) gets +1 from the bottom
        // and +1 from the top, so it is inside; (5, 15) gets +1 and -1, which cancel.
        k += r > l ? 1 : -1;
    }
    return k != 0 ? 1 : -1;
}

double gfPolygonArea(short n, const std::vector<double>& x, const std::vector<double>& y)
{
    if (n < 3)
        return 0.0;
    double sum = 0;
    // Shoelace sum with heights taken from point 1. The closed list (0, 0), (4, 0), (4, 3), (0, 0)
    // gives 12 / 2 = 6, positive for counterclockwise.
    for (long i = 1; i <= n - 2; ++i)
        sum += (at(y, i + 1) - at(y, 1)) * (at(x, i) - at(x, i + 2));
    return sum / 2.0;
}

short gfFitRectToAspect(double w, double h, double& x1, double& y1, double& x2, double& y2)
{
    // The rejections here and below come before any write, so the caller's rectangle stays
    // unchanged.
    if (w == 0 || h == 0)
        return -1;
    const double e = h / w;
    double f = x2 - x1, g = y2 - y1;
    if (g == 0)
        return -2;
    if (f == 0)
        throw vb::Error(vb::ErrDivByZero, "mod_Geometry2D", "Division by zero");
    const double cx = x1 + f / 2, cy = y1 + g / 2;
    // Shrinks the side that is too long and keeps the centre: for w = 2, h = 1, a 10 by 10
    // rectangle at the origin keeps its width and runs from y = 2.5 to 7.5.
    if (g / f > e)
        g = f * e;
    else
        f = g / e;
    x1 = cx - f / 2;
    y1 = cy - g / 2;
    x2 = x1 + f;
    y2 = y1 + g;
    return 0;
}

void gsEllipseToPolyline(double cx, double cy, double r1, double r2, double startAngle,
                         double endAngle, double rotation, short closed, double scale, long& count,
                         std::vector<double>& x, std::vector<double>& y)
{
    double s, e;
    bool isClosed = closed != 0;
    if (startAngle == 0 && endAngle == 0) {
        s = 0;
        e = 360;
        isClosed = false;
    } else {
        // Whole start angles and whole steps keep the points on whole degrees, where the table
        // serves them. With equal radii, 90 to 315 arrives as 90 to -45, and the added turn makes
        // it 315 again.
        s = roundHalfEven(gfEllipseParamAngle(r1, r2, startAngle));
        e = roundHalfEven(gfEllipseParamAngle(r1, r2, endAngle));
        if (e < s)
            e += 360;
    }
    const double r = std::max(r1, r2);
    double step = 10;
    // Narrows the step until a piece of the larger radius is at most 50 long after scaling, or the
    // step is 1. At scale 1, radius 100 stays at 10 degrees and radius 1000 goes down to 2.
    while ((r * kTwoPi) / (360.0 / step) * scale > 50 && step > 1)
        step -= 1;
    // Room for the steps plus the centre, repeated end and closing point. Spare elements stay 0,
    // so callers must go by count, not by size.
    const long upper = static_cast<long>(roundHalfEven((e - s) / step + 4));
    x.assign(static_cast<size_t>(upper) + 1, 0.0);
    y.assign(static_cast<size_t>(upper) + 1, 0.0);
    count = 0;
    auto append = [&](const Point2D& p) {
        ++count;
        if (count >= static_cast<long>(x.size())) {
            x.resize(static_cast<size_t>(count) + 1);
            y.resize(static_cast<size_t>(count) + 1);
        }
        x[static_cast<size_t>(count)] = p.X;
        y[static_cast<size_t>(count)] = p.Y;
    };
    // A closed arc is a pie: the centre first, then the arc, then the centre again.
    if (isClosed)
        append(Point2D{cx, cy});
    for (double a = s; a <= e; a += step)
        append(curvePoint(cx, cy, r1, r2, rotation, a));
    // Reaches the exact end when the step does not divide the span. When it does, the end appears
    // twice: 0 to 360 by 10 gives 38 points.
    append(curvePoint(cx, cy, r1, r2, rotation, e));
    if (isClosed)
        append(Point2D{x[1], y[1]});
}

} // namespace mod_Geometry2D
