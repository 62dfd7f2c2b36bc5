#include "view/mod_Range.h"

#include "geometry/mod_Geometry2D.h"
#include "view/RangeBuilder.h"

#include "vb/Error.h"

#include <algorithm>
#include <cmath>

namespace mod_Range {

namespace {

double at(const std::vector<double>& v, long i)
{
    if (i < 0 || i >= static_cast<long>(v.size()))
        throw vb::Error(vb::ErrSubscript, "mod_Range", "Subscript out of range");
    return v[static_cast<size_t>(i)];
}

} // namespace

FigureRange gfGetPointsRange(const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<double>& z, long n)
{
    cad::RangeBuilder b;
    for (long i = 1; i <= n; ++i) {
        const double xi = at(x, i), yi = at(y, i), zi = at(z, i);
        b.add(xi, yi, zi);
    }
    return b.r;
}

FigureRange gfGetEllipseRange(short /*kind*/, const Point2D& c, const Point2D& p1, const Point2D& p2,
                              double startAngle, double endAngle, short& closed)
{
    using namespace mod_Geometry2D;
    const double r1 = gfDistance(c, p1), r2 = gfDistance(c, p2);
    const double rotation = gfVectorAngle(c, p1);
    double s = 0, sweep = 360;
    if (startAngle == 0 && endAngle == 0) {
        closed = 0;
    } else {
        s = gfEllipseParamAngle(r1, r2, startAngle);
        const double e = gfEllipseParamAngle(r1, r2, endAngle);
        // Angles a whole number of turns apart meet in one parameter angle;
        // such an arc is the whole curve, not the single point at its ends.
        const double span = std::fabs(endAngle - startAngle);
        if (!(span != 0 && std::fmod(span, 360.0) == 0))
            sweep = e < s ? e + 360 - s : e - s;
    }
    FigureRange r = gfArcRange(c, r1, r2, rotation, s, sweep);
    if (closed != 0) {
        r.MaxX = std::max(r.MaxX, c.X);
        r.MaxY = std::max(r.MaxY, c.Y);
        r.MinX = std::min(r.MinX, c.X);
        r.MinY = std::min(r.MinY, c.Y);
    }
    return r;
}

namespace {

// The cosine and sine of an angle in degrees, exact at the quarter turns
// (where the library's give 6e-17 for 0).
void cosSin(double deg, double& cs, double& sn)
{
    const double q = deg / 90.0;
    if (q == std::floor(q) && std::fabs(q) < 1e15) {
        static constexpr double kCos[] = {1, 0, -1, 0};
        const int i = int(std::fmod(std::fmod(q, 4.0) + 4.0, 4.0));
        cs = kCos[i];
        sn = kCos[(i + 3) % 4];
        return;
    }
    const double rad = mod_Geometry2D::gfDegToRad(deg);
    cs = std::cos(rad);
    sn = std::sin(rad);
}

// deg in [0, 360).
double turn(double deg)
{
    const double a = std::fmod(deg, 360.0);
    return a < 0 ? a + 360 : a;
}

} // namespace

FigureRange gfArcRange(const Point2D& c, double r1, double r2, double rotation, double from, double sweep)
{
    double rc = 1, rs = 0;
    if (rotation != 0)
        cosSin(rotation, rc, rs);
    cad::RangeBuilder b;
    auto add = [&](double t) {
        double ct = 0, st = 0;
        cosSin(t, ct, st);
        const double x = r1 * ct, y = r2 * st;
        b.add(c.X + x * rc - y * rs, c.Y + x * rs + y * rc, 0);
    };
    add(from);
    add(from + std::min(sweep, 360.0));
    // Where x and y stop growing along the curve: x' = 0 at tan t =
    // -r2 sin(rot) / (r1 cos(rot)), y' = 0 at tan t = r2 cos(rot) / (r1
    // sin(rot)), each with its opposite half a turn on.
    double tx = 0, ty = 90;
    if (rotation != 0) {
        tx = mod_Geometry2D::gfRadToDeg(std::atan2(-r2 * rs, r1 * rc));
        ty = mod_Geometry2D::gfRadToDeg(std::atan2(r2 * rc, r1 * rs));
    }
    for (const double t : {tx, tx + 180, ty, ty + 180})
        if (sweep >= 360 || turn(t - from) <= sweep)
            add(t);
    return b.r;
}

} // namespace mod_Range
