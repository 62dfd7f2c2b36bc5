#pragma once

// Plain records shared by the drawing engine: a plane point and the extent of
// one figure (largest x, y, z, then smallest x, y, z, the order the figure
// store keeps them in).

namespace cad {

struct Point2D
{
    double X = 0.0;
    double Y = 0.0;
};

struct FigureRange
{
    double MaxX = 0.0;
    double MaxY = 0.0;
    double MaxZ = 0.0;
    double MinX = 0.0;
    double MinY = 0.0;
    double MinZ = 0.0;

    bool operator==(const FigureRange&) const = default;
};

} // namespace cad
