#pragma once

// The plane geometry the CAD engine and the thumbnail drawing share. Pi is the
// fifteen-digit value the drawing code has always used, so results match the
// engine's to the last digit.

namespace geom2d {

struct Point2D
{
    double X = 0;
    double Y = 0;
};

inline constexpr double Pi = 3.14159265358979;

double gfDegToRad(double degrees);
double gfRadToDeg(double radians);
double gfDistance(const Point2D& a, const Point2D& b);
// Direction of the vector a->b in degrees, 0 up to 360, counter-clockwise from +X.
double gfVectorAngle(const Point2D& a, const Point2D& b);
// Counter-clockwise turn of point about centre in the numbers' own axes.
Point2D gfRotatePointAbout(const Point2D& point, const Point2D& centre, double degrees);
// Parametric angle (degrees, -90 up to 270) of the point of an ellipse with
// radii r1 and r2 that lies in the direction of angle.
double gfEllipseParamAngle(double r1, double r2, double angle);

} // namespace geom2d
