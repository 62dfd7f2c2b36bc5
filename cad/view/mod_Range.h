#pragma once

// Extent of a figure as a FigureRange: over a point list, or of an ellipse or
// elliptic arc, exact, from its ends and the points where it turns.

#include "geometry/Point2D.h"

#include <vector>

namespace mod_Range {

using cad::FigureRange;
using cad::Point2D;

// Arrays are 1-based; n may exceed 32767 (long figures keep their whole
// extent). An n beyond an array's last index raises error 9.
FigureRange gfGetPointsRange(const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<double>& z, long n);

// closed: true = -1 (the centre is inside). Whole ellipse when both angles
// are 0; then the caller's flag is set to 0.
FigureRange gfGetEllipseRange(short kind, const Point2D& centre, const Point2D& p1,
                              const Point2D& p2, double startAngle, double endAngle, short& closed);

// Exact extent (x and y; z 0) of the elliptic arc about centre with radii r1
// and r2, its first axis turned by rotation degrees, running
// anticlockwise from the parameter angle from over sweep degrees (360 and
// more: the whole curve). It is made of the arc's two ends and the points
// within it where the curve is farthest left, right, up or down: the
// quadrant points 0, 90, 180 and 270 of an unturned curve.
FigureRange gfArcRange(const Point2D& centre, double r1, double r2, double rotation, double from, double sweep);

} // namespace mod_Range
