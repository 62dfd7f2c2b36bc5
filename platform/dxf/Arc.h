#pragma once

// Where an ARC entity runs, one rule for every view of a DXF file (the
// sketch box and page, the DXF browser's tile and the editor's read): from
// its start angle counter-clockwise to its end, in degrees; ends that meet
// (equal, or whole turns apart) close it into the whole circle, as the CAD
// programs that write such arcs draw them.

#include <cmath>

namespace dxf {

struct ArcSweep
{
    double from = 0; // 0 <= from < 360
    double span = 0; // 0 < span <= 360; 360 is the whole circle
};

inline ArcSweep arcSweep(double start, double end)
{
    ArcSweep s;
    if (!std::isfinite(start) || !std::isfinite(end))
        return s;
    s.from = std::fmod(start, 360.0);
    if (s.from < 0)
        s.from += 360;
    s.span = std::fmod(end - start, 360.0);
    if (s.span < 0)
        s.span += 360;
    if (s.span == 0)
        s.span = 360;
    return s;
}

} // namespace dxf
