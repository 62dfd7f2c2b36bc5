/*
 * Converts between packed RGB colours and drawing colour numbers, and gives readers the colour
 * they keep. Both directions try eight fixed colours first. Past those, writing takes the tens of
 * the number from the two larger channels and the units from the smallest, and reading rebuilds
 * the channels from tens and units. Of the two reader functions, one goes through the number
 * conversion and the other takes bytes straight from the text; both turn white into 0.
 */
#include "dxf/Colour.h"

#include "dxf/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dxf {

namespace {
constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// The index is the colour number, so these eight come back unchanged when written and read again.
constexpr std::int32_t FixedColours[8] = {
    rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(255, 255, 0), rgb(0, 255, 0),
    rgb(0, 255, 255), rgb(0, 0, 255),   rgb(255, 0, 255), rgb(255, 255, 255),
};

// The whole number nearest to x, halves to the even neighbour.
int nearest(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// Int() rounds towards minus infinity.
long long vbInt(double x)
{
    return static_cast<long long>(std::floor(x));
}

enum Channel { R, G, B };
} // namespace

void gsSplitRgb(std::int32_t value, std::int16_t& red, std::int16_t& green, std::int16_t& blue)
{
    const double v = value;
    // Rounding down leaves a minus sign in blue and keeps green and red within 0 to 255: -1 splits
    // into blue -1, green 255, red 255.
    blue = static_cast<std::int16_t>(vbInt(v / 65536));
    green = static_cast<std::int16_t>(vbInt((v - 65536.0 * blue) / 256));
    red = static_cast<std::int16_t>(value - 65536 * blue - 256 * green);
}

int gfRgbToAci(std::int32_t value)
{
    for (int i = 0; i < 8; ++i)
        if (FixedColours[i] == value)
            return i;

    std::int16_t r, g, b;
    gsSplitRgb(value, r, g, b);
    const int c[3] = {r, g, b};

    // The tie rules never pick one channel as both smallest and largest, which the subtraction for
    // the middle one relies on: three equal channels give R, B and middle G.
    Channel smallest = R;
    if (c[G] < c[R] && c[G] <= c[B])
        smallest = G;
    if (c[B] < c[R] && c[B] <= c[G])
        smallest = B;
    Channel largest = R;
    if (c[G] >= c[R] && c[G] >= c[B])
        largest = G;
    if (c[B] >= c[R] && c[B] >= c[G])
        largest = B;
    const Channel middle = static_cast<Channel>(3 - smallest - largest);

    auto share = [&](Channel a, Channel big) {
        double sum = c[a] + c[big];
        return sum == 0 ? 0 : nearest(c[a] / sum * 8);
    };
    // Each pair of largest and middle channel has its own stretch of tens. For (255, 128, 64) the
    // share is 128 / 383 * 8, rounded to 3, so hue is 40; the smallest channel adds shade 2,
    // giving 42.
    int hue = 0;
    switch (largest) {
    case R: hue = middle == G ? 10 + 10 * share(G, R) : 250 - 10 * share(B, R); break;
    case G: hue = middle == R ? 90 - 10 * share(R, G) : 90 + 10 * share(B, G); break;
    case B: hue = middle == G ? 170 - 10 * share(G, B) : 170 + 10 * share(R, B); break;
    }
    int s = nearest(c[smallest] / 255.0 * 8);
    int shade = static_cast<int>(vbInt(s / 2.0)) * 2;
    return hue + shade;
}

std::int32_t gfAciToRgb(int aci)
{
    if (aci >= 0 && aci <= 7)
        return FixedColours[aci];

    const long long m = std::llabs(static_cast<long long>(aci));
    const long long q = m / 10;
    const long long d = m - 10 * q;
    // Wraps the tens into 1 to 24: 25 becomes 1, and 0 (numbers 8 and 9) becomes 24.
    const long long h = q - 24 * vbInt((q - 1) / 24.0);

    double ch[3] = {0, 0, 0};
    if ((h >= 1 && h <= 5) || (h >= 21 && h <= 24))
        ch[R] = 255;
    if (h >= 5 && h <= 13)
        ch[G] = 255;
    if (h >= 13 && h <= 21)
        ch[B] = 255;

    // Undoes share: if t is a / (a + 255), then a is 255 * t / (1 - t). Number 42 has h 4, so t is
    // 3/8 and green 153.
    auto ramp = [](double t) { return static_cast<double>(nearest(255 * t / (1 - t))); };
    if (h <= 4)
        ch[G] = ramp((h - 1) / 8.0);
    else if (h <= 8)
        ch[R] = ramp((9 - h) / 8.0);
    else if (h <= 12)
        ch[B] = ramp((h - 9) / 8.0);
    else if (h <= 16)
        ch[G] = ramp((17 - h) / 8.0);
    else if (h <= 20)
        ch[R] = ramp((h - 17) / 8.0);
    else
        ch[B] = ramp((25 - h) / 8.0);

    // The units darken in steps of two, from 1.0 down to 0.84. Number 42 gets 0.96 and ends as
    // (245, 147, 0).
    const double S = (5 - vbInt(d / 2.0)) * 0.2 / 5 + 0.8;
    Channel a, b, other;
    if (h <= 8) {
        a = R; b = G; other = B;
    } else if (h <= 16) {
        a = G; b = B; other = R;
    } else {
        a = R; b = B; other = G;
    }
    ch[a] = nearest(ch[a] * S);
    ch[b] = nearest(ch[b] * S);
    if (d % 2 == 1)
        ch[other] = std::max(ch[a], ch[b]);

    auto clamp = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
    return rgb(clamp(ch[R]), clamp(ch[G]), clamp(ch[B]));
}

std::int32_t gfGetDXFColor(std::int16_t aci)
{
    const std::int32_t c = gfAciToRgb(aci);
    return c < 0 || c == rgb(255, 255, 255) ? 0 : c;
}

std::optional<std::int32_t> gfTrueColourOf(std::string_view value)
{
    const std::optional<double> v = toDouble(value);
    if (!v)
        return std::nullopt;
    // A whole number as every integer group is read; some programs write
    // the colour with a flag in its top byte, as an unsigned number: only
    // the low three bytes are the colour.
    const double whole = std::nearbyint(*v);
    // NaN fails both comparisons.
    if (!(whole >= -2147483648.0 && whole <= 4294967295.0))
        return std::nullopt;
    // 64 bits hold both the signed and the unsigned range.
    const auto n = static_cast<std::int64_t>(whole);
    const std::int32_t c = rgb(int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
    return c == rgb(255, 255, 255) ? 0 : c;
}

} // namespace dxf
