#pragma once

// Clipping a straight segment to an upright box, shared by the styled-line
// drawer (which keeps a piece that only touches the box) and the page check
// (where a rule running along a text's edge does not cross it).

#include <algorithm>

namespace geometry {

enum class BoxEdge { Inside, Outside };

struct Box
{
    double xmin, xmax, ymin, ymax;
};

// Liang-Barsky: the part [t0, t1] of the segment (x, y) + t (dx, dy), t in
// [0, 1], inside the box. With BoxEdge::Outside the box's edge belongs to
// the outside, so a segment that only touches the box is no part of it.
inline bool clipSegment(double x, double y, double dx, double dy, const Box& box, BoxEdge edge, double& t0,
                        double& t1)
{
    t0 = 0;
    t1 = 1;
    const bool open = edge == BoxEdge::Outside;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x - box.xmin, box.xmax - x, y - box.ymin, box.ymax - y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (open ? q[i] <= 0 : q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (open ? t0 >= t1 : t0 > t1)
            return false;
    }
    return true;
}

} // namespace geometry
