#pragma once

// Stateless plane geometry of the drawing engine and the DXF thumbnails:
// angles in degrees counterclockwise from +X unless a name says radians,
// world millimetres with Y up.
// Point lists are 1-based (element 0 unused) to match the figure store's
// arrays; a count beyond an array's size raises error 9.

#include "geometry/Point2D.h"

#include <vector>

namespace mod_Geometry2D {

using cad::Point2D;

// The drawing engine's pi, as written: conversions must agree with stored data.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;

// Whole number, halves to the even one (the engine's conversion to Integer).
double roundHalfEven(double v);

double gfDegToRad(double deg);
double gfRadToDeg(double rad);
double gfArcCos(double c);
double gfDistance(const Point2D& a, const Point2D& b);
double gfDistancePointToSegment(const Point2D& p, const Point2D& s, const Point2D& e);
double gfVectorAngle(const Point2D& a, const Point2D& b);
double gfPointAngle(const Point2D& a, const Point2D& b);
double gfVectorAngleRad(const Point2D& a, const Point2D& b);
double gfNormalizeAngle(double a);
double gfTriangleArea(const Point2D& p1, const Point2D& p2, const Point2D& p3);
Point2D gfAddPoint(const Point2D& a, const Point2D& b);
Point2D gfMulPoint(const Point2D& a, const Point2D& f);
Point2D gfNegatePointX(const Point2D& a);
Point2D gfNegatePointY(const Point2D& a);
Point2D gfScalePointAbout(const Point2D& p, const Point2D& base, const Point2D& f);
Point2D gfMirrorPointLR(const Point2D& p, const Point2D& base);
Point2D gfMirrorPointUD(const Point2D& p, const Point2D& base);
Point2D gfRotatePoint(const Point2D& p, double deg);
Point2D gfRotatePointAbout(const Point2D& p, const Point2D& c, double deg);
void gsRotatePointXY(double cx, double cy, double deg, double& x, double& y);
Point2D gfPolarPoint(const Point2D& c, double r, double rad);
double gfEllipseParamAngle(double r1, double r2, double deg);
Point2D gfEllipsePoint(const Point2D& c, double r1, double r2, double rotation, double deg);
long gfEllipseAxes(double cx, double cy, double x1, double y1, double x2, double y2,
                   double& r1, double& r2, double& rotation);
double gfDistancePointToArc(const Point2D& p, const Point2D& c, const Point2D& radii, Point2D& work,
                            short startAngle, short endAngle, short rotation, short sector);
short gfPointInEllipse(const Point2D& p, const Point2D& c, const Point2D& radii, short rotation);
short gfPointInPolygon(double px, double py, short n, const std::vector<double>& x,
                       const std::vector<double>& y);
double gfPolygonArea(short n, const std::vector<double>& x, const std::vector<double>& y);
short gfFitRectToAspect(double w, double h, double& x1, double& y1, double& x2, double& y2);
// Outputs count and the 1-based arrays x(1..count), y(1..count).
void gsEllipseToPolyline(double cx, double cy, double r1, double r2, double startAngle,
                         double endAngle, double rotation, short closed, double scale,
                         long& count, std::vector<double>& x, std::vector<double>& y);

} // namespace mod_Geometry2D
