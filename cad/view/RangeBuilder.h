#pragma once

// Extent of a run of points, built point by point: the first point sets it,
// each later one widens it only where it lies strictly outside.

#include "geometry/Point2D.h"

namespace cad {

struct RangeBuilder
{
    FigureRange r;
    bool any = false;

    void add(double x, double y, double z)
    {
        if (!any) {
            r.MaxX = r.MinX = x;
            r.MaxY = r.MinY = y;
            r.MaxZ = r.MinZ = z;
            any = true;
            return;
        }
        if (x > r.MaxX) r.MaxX = x;
        if (y > r.MaxY) r.MaxY = y;
        if (z > r.MaxZ) r.MaxZ = z;
        if (x < r.MinX) r.MinX = x;
        if (y < r.MinY) r.MinY = y;
        if (z < r.MinZ) r.MinZ = z;
    }
};

} // namespace cad
