#pragma once

// A large sketch drawing as DXF text, for timing openings: 100,000 figures
// by default (half lines, a fifth arcs, a fifth circles, a tenth texts),
// spread at random over a square of 1,000 units, in the group layout other
// drawing programs write. About 17 MB at 100,000 figures.

#include <cstdio>
#include <random>
#include <string>

namespace cadfiles::testing {

inline std::string largeSketchDxf(long figures = 100000)
{
    std::string out;
    out.reserve(std::size_t(figures) * 180);
    std::mt19937 rng(80);
    std::uniform_real_distribution<double> coord(0, 1000), angle(0, 360);
    char buf[64];
    auto pair = [&](int code, const char* value) {
        std::snprintf(buf, sizeof buf, "%3d\r\n", code);
        out += buf;
        out += value;
        out += "\r\n";
    };
    auto real = [&](int code, double v) {
        char num[32];
        std::snprintf(num, sizeof num, "%.6f", v);
        pair(code, num);
    };
    pair(0, "SECTION"); pair(2, "HEADER"); pair(9, "$ACADVER"); pair(1, "AC1009"); pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "ENTITIES");
    for (long n = 0; n < figures; ++n) {
        const double x = coord(rng), y = coord(rng);
        switch (n % 10) {
        case 0: case 1: case 2: case 3: case 4:
            pair(0, "LINE"); pair(8, "0"); pair(62, "7");
            real(10, x); real(20, y); real(30, 0); real(11, x + 12); real(21, y + 7); real(31, 0);
            break;
        case 5: case 6:
            pair(0, "ARC"); pair(8, "0"); pair(62, "5");
            real(10, x); real(20, y); real(30, 0); real(40, 6); real(50, angle(rng)); real(51, angle(rng));
            break;
        case 7: case 8:
            pair(0, "CIRCLE"); pair(8, "0"); pair(62, "1"); real(10, x); real(20, y); real(30, 0); real(40, 4);
            break;
        case 9:
            pair(0, "TEXT"); pair(8, "0"); pair(62, "7"); real(10, x); real(20, y); real(30, 0); real(40, 3);
            pair(1, ("No." + std::to_string(n)).c_str());
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return out;
}

} // namespace cadfiles::testing
