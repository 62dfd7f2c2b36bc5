/*
 * Plane helpers whose angles are in degrees, turned to radians only around the library's
 * trigonometric calls.
 */
#include "dxfthumb/Geometry2D.h"

#include <algorithm>
#include <cmath>

namespace geom2d {

double gfDegToRad(double degrees)
{
    return degrees * Pi / 180;
}

double gfRadToDeg(double radians)
{
    return radians * 180 / Pi;
}

double gfDistance(const Point2D& a, const Point2D& b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

double gfVectorAngle(const Point2D& a, const Point2D& b)
{
    const double d = gfDistance(a, b);
    double angle = 0;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    if (d != 0)
        angle = gfRadToDeg(std::acos(std::clamp((b.X - a.X) / d, -1.0, 1.0)));
    // acos covers only 0 to 180, so downward vectors are mirrored: (0, -1) gives 90, then 270.
    if (b.Y - a.Y < 0)
        angle = 360 - angle;
    return angle;
}

Point2D gfRotatePointAbout(const Point2D& point, const Point2D& centre, double degrees)
{
    const double dx = point.X - centre.X;
    const double dy = point.Y - centre.Y;
    const double t = gfDegToRad(degrees);
    const double c = std::cos(t);
    const double s = std::sin(t);
    return {centre.X + dx * c - dy * s, centre.Y + dx * s + dy * c};
}

double gfEllipseParamAngle(double r1, double r2, double angle)
{
    if (r2 == 0)
        return angle;
    const double t = gfDegToRad(angle);
    double p = std::atan(std::tan(t) * std::fabs(r1) / std::fabs(r2));
    // atan only reaches the right half: for radii 20 and 10, 135 degrees gives -63.4, then 116.6.
    if (std::cos(t) < 0)
        p += Pi;
    return gfRadToDeg(p);
}

} // namespace geom2d
