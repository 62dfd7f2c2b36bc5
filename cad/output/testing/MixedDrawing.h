#pragma once

// A large drawing of mixed figure kinds for the speed checks of the redraw:
// texts, arcs, polylines and dimensions in turn, scattered over an A4 sheet
// at 1:100 (world units of 0.01 mm on paper), as a surveyed site plan holds
// them. The same figures are offered as plain geometry for a peer that draws
// them without the engine.

#include "store/clsDataBase.h"

#include <random>
#include <string>
#include <vector>

namespace cadoutput::testing {

struct MixedFigure
{
    enum Kind { Text, Arc, PolyLine, Dimension } kind;
    double x, y;          // text corner, arc centre, polyline start, dimension start
    double w, h;          // text box, arc radius (w), polyline step, dimension length (w)
    double start, sweep;  // arc angles in degrees
    std::string text;
};

// `count` figures over paper of 297 x 210 mm at 1:`scale`.
inline std::vector<MixedFigure> mixedFigures(int count, short scale = 100)
{
    std::mt19937 random(62);
    std::uniform_real_distribution<double> x(0, 297.0 * scale), y(0, 210.0 * scale), a(0, 360);
    std::vector<MixedFigure> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double px = x(random), py = y(random);
        switch (i % 4) {
        case 0: out.push_back({MixedFigure::Text, px, py, 6.0 * scale, 2.5 * scale, 0, 0, "No." + std::to_string(i % 1000)}); break;
        case 1: out.push_back({MixedFigure::Arc, px, py, 3.0 * scale, 0, a(random), 120, {}}); break;
        case 2: out.push_back({MixedFigure::PolyLine, px, py, 2.0 * scale, 0, 0, 0, {}}); break;
        default: out.push_back({MixedFigure::Dimension, px, py, 10.0 * scale, 0, 0, 0, {}}); break;
        }
    }
    return out;
}

// The polyline's points: five steps of a zigzag.
inline std::vector<std::pair<double, double>> zigzag(const MixedFigure& f)
{
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 6; ++k)
        p.emplace_back(f.x + k * f.w, f.y + (k % 2) * f.w);
    return p;
}

inline void storeMixedFigures(cadstore::clsDataBase& db, const std::vector<MixedFigure>& figures)
{
    using cadstore::PointIn;
    for (const MixedFigure& f : figures) {
        switch (f.kind) {
        case MixedFigure::Text:
            db.gfSetText(cadstore::FidText, f.text, 1, PointIn{f.x, f.y, 0, 1002}, PointIn{f.x + f.w, f.y, 0, 1003},
                         PointIn{f.x + f.w, f.y + f.h, 0, 1003}, PointIn{f.x, f.y + f.h, 0, 1003});
            break;
        case MixedFigure::Arc:
            db.gfSetArc(cadstore::FidArc, PointIn{f.x, f.y, 0, 2011}, PointIn{f.x + f.w, f.y, 0, 2013},
                        PointIn{f.x, f.y + f.w, 0, 2014}, f.start, f.start + f.sweep, 2003);
            break;
        case MixedFigure::PolyLine: {
            const auto p = zigzag(f);
            std::vector<double> xs{0}, ys{0}, zs{0};
            std::vector<short> nid{0};
            for (std::size_t k = 0; k < p.size(); ++k) {
                xs.push_back(p[k].first);
                ys.push_back(p[k].second);
                zs.push_back(0);
                nid.push_back(k == 0 ? 1002 : k + 1 == p.size() ? 1005 : 1003);
            }
            db.gfSetPolyLine(cadstore::FidPolyLine, xs, ys, zs, nid, long(p.size()));
            break;
        }
        case MixedFigure::Dimension:
            db.gfSetDimension(cadstore::FidDimension, PointIn{f.x, f.y, 0, 1002}, PointIn{f.x + f.w, f.y, 0, 1005}, 0,
                              1, 0, 4001, 0, 0, 10, 4002);
            break;
        }
    }
}

} // namespace cadoutput::testing
