#include "view/mod_Range.h"

#include "geometry/mod_Geometry2D.h"
#include "view/RangeBuilder.h"

#include "vb/Error.h"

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
    double s, e, step;
    if (startAngle == 0 && endAngle == 0) {
        s = 0;
        e = 360;
        step = 10;
        closed = 0;
    } else {
        s = roundHalfEven(gfEllipseParamAngle(r1, r2, startAngle));
        e = roundHalfEven(gfEllipseParamAngle(r1, r2, endAngle));
        // Angles a whole number of turns apart meet in one parameter angle;
        // such an arc is the whole curve, not the single point at its ends.
        const double span = std::fabs(endAngle - startAngle);
        if (span != 0 && std::fmod(span, 360.0) == 0)
            e = s + 360;
        else if (e < s)
            e += 360;
        step = 5;
    }
    auto sample = [&](double a) {
        Point2D p{std::cos(gfDegToRad(a)) * r1 + c.X, std::sin(gfDegToRad(a)) * r2 + c.Y};
        if (rotation != 0)
            p = gfRotatePointAbout(p, c, rotation);
        return p;
    };
    FigureRange r;
    const Point2D first = sample(s);
    r.MaxX = r.MinX = first.X;
    r.MaxY = r.MinY = first.Y;
    auto widen = [&](const Point2D& p) {
        if (p.X > r.MaxX) r.MaxX = p.X;
        if (p.Y > r.MaxY) r.MaxY = p.Y;
        if (p.X < r.MinX) r.MinX = p.X;
        if (p.Y < r.MinY) r.MinY = p.Y;
    };
    for (double a = s + step; a <= e; a += step)
        widen(sample(a));
    widen(sample(e));
    if (closed != 0)
        widen(c);
    r.MaxZ = r.MinZ = 0;
    return r;
}

} // namespace mod_Range
