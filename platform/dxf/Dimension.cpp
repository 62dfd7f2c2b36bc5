/*
 * Works out what a dimension measures and the text it shows. The measurement comes from the file's
 * own value or from the points, is formatted by dimension type, and then fills the placeholder in
 * the dimension's own text. Angles stay in radians until they are formatted.
 */
#include "dxf/Dimension.h"

#include "text/Cp932.h"

#include <cmath>
#include <cstdio>

namespace dxf {

namespace {

std::string trimmedNumber(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::isfinite(v) ? v : 0.0);
    std::string t = buf;
    // Zeros are stripped only after a decimal point, so 12.50 becomes 12.5 while a whole 90 keeps
    // its zero. A small negative such as -0.001 shrinks to "-0", which the return turns into "0".
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

} // namespace

std::string measurementText(int type, double measurement)
{
    switch (type) {
    case 2:
    case 5: {
        std::string s = trimmedNumber(measurement * 180 / 3.14159265358979323846, 0);
        text::appendUtf8(s, char32_t(0x00B0));
        return s;
    }
    case 3: {
        std::string s;
        text::appendUtf8(s, char32_t(0x2300));
        return s + trimmedNumber(measurement, 2);
    }
    case 4:
        return "R" + trimmedNumber(measurement, 2);
    default:
        return trimmedNumber(measurement, 2);
    }
}

std::string dimensionText(std::string_view own, std::string_view measured)
{
    if (own.empty())
        return std::string(measured);
    std::string out(own);
    // Only the first "<>" is filled in; text without one is shown as it stands.
    if (const std::size_t at = out.find("<>"); at != std::string::npos)
        out.replace(at, 2, measured);
    return out;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Treats both pairs as endless lines, so the crossing may lie outside the given points. Lines
// (0,0)-(2,0) and (1,-1)-(1,1) give den 4, t 0.5 and the point (1,0). Near-parallel lines return
// false and leave out untouched.
bool crossing(DimensionPoint a1, DimensionPoint a2, DimensionPoint b1, DimensionPoint b2, DimensionPoint& out)
{
    const double dx1 = a2.x - a1.x, dy1 = a2.y - a1.y, dx2 = b2.x - b1.x, dy2 = b2.y - b1.y;
    const double den = dx1 * dy2 - dy1 * dx2;
    if (std::abs(den) < 1e-12)
        return false;
    const double t = ((b1.x - a1.x) * dy2 - (b1.y - a1.y) * dx2) / den;
    out = {a1.x + t * dx1, a1.y + t * dy1};
    return true;
}

} // namespace

double dimensionMeasurement(const DimensionGroups& d)
{
    if (d.measurement > 0 && std::isfinite(d.measurement))
        return d.measurement;
    const auto dist = [](DimensionPoint a, DimensionPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    switch (d.type) {
    case 0:
        if (d.p13 && d.p14) {
            // Only the distance along the dimension's direction counts: from (0,0) to (30,40) this
            // gives 30 at 0 degrees and 40 at 90, where an aligned dimension gives 50.
            const double t = d.angle * kPi / 180;
            return std::abs((d.p14->x - d.p13->x) * std::cos(t) + (d.p14->y - d.p13->y) * std::sin(t));
        }
        return 0;
    case 1:
        return d.p13 && d.p14 ? dist(*d.p13, *d.p14) : 0;
    case 3:
    case 4:
        return d.p10 && d.p15 ? dist(*d.p10, *d.p15) : 0;
    case 2:
    case 5: {
        // 2: the lines 13-14 and 15-10; 5: the vertex 15 and the ends 13, 14.
        if (!d.p13 || !d.p14 || !d.p15 || !d.p10)
            return 0;
        DimensionPoint c = *d.p15;
        if (d.type == 2 && !crossing(*d.p13, *d.p14, *d.p15, *d.p10, c))
            return 0;
        // The angle is the one between the rays from c through e1 and e2, so for type 2 points 14
        // and 10 decide which of the crossing's angles is measured.
        const DimensionPoint e1 = d.type == 2 ? *d.p14 : *d.p13;
        const DimensionPoint e2 = d.type == 2 ? *d.p10 : *d.p14;
        double a = std::abs(std::atan2(e2.y - c.y, e2.x - c.x) - std::atan2(e1.y - c.y, e1.x - c.x));
        // Directions of 170 and -170 degrees differ by 340; the angle between them is 20.
        if (a > kPi)
            a = 2 * kPi - a;
        return a;
    }
    default:
        return 0;
    }
}

} // namespace dxf
