#pragma once

// Extent of a figure as a FigureRange: over a point list, or sampled along an
// ellipse or elliptic arc (the same samples the output draws).

#include "geometry/Point2D.h"

#include <vector>

namespace mod_Range {

using cad::FigureRange;
using cad::Point2D;

// Arrays are 1-based; n may exceed 32767 (long figures keep their whole
// extent). An n beyond an array's last index raises error 9.
FigureRange gfGetPointsRange(const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<double>& z, long n);

// closed: true = -1. Whole ellipse when both angles are 0; then the caller's
// flag is set to 0.
FigureRange gfGetEllipseRange(short kind, const Point2D& centre, const Point2D& p1,
                              const Point2D& p2, double startAngle, double endAngle, short& closed);

} // namespace mod_Range
