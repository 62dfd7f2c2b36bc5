#pragma once

// Compares two renderings of one drawing made by different rasterisers
// (our paint path and an independent reader's) by their ink: a pixel of ink
// in one counts as matched when the other has ink within a few pixels.
// Pen widths, antialiasing and glyph shapes differ between the two; a line
// missing, doubled, moved or drawn straight where it should bend does not
// match.

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

namespace cadfiles::test {

// Darker than this grey is ink: matplotlib's thin lines are antialiased.
constexpr int kInkGrey = 200;

inline bool isInk(QRgb pixel)
{
    return qGray(pixel) < kInkGrey || QColor(pixel).saturation() > 80;
}

struct InkMatch
{
    long inkA = 0, inkB = 0;
    double aNearB = 0; // share of a's ink with ink of b within the radius
    double bNearA = 0;
};

namespace detail {

// Summed-area table of the ink of an image, one row and column of zeros first.
inline std::vector<long> inkSums(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<long> sums(std::size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        long row = 0;
        for (int x = 0; x < w; ++x) {
            row += isInk(image.pixel(x, y));
            sums[std::size_t(y + 1) * (w + 1) + x + 1] = sums[std::size_t(y) * (w + 1) + x + 1] + row;
        }
    }
    return sums;
}

// The share of a's ink that has ink of b (given by its sums) within radius.
inline double nearShare(const QImage& a, const std::vector<long>& bSums, int radius, long& ink)
{
    const int w = a.width(), h = a.height();
    long near = 0;
    ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!isInk(a.pixel(x, y)))
                continue;
            ++ink;
            const int l = std::max(0, x - radius), t = std::max(0, y - radius);
            const int r = std::min(w, x + radius + 1), b = std::min(h, y + radius + 1);
            const auto at = [&](int xx, int yy) { return bSums[std::size_t(yy) * (w + 1) + xx]; };
            near += at(r, b) - at(l, b) - at(r, t) + at(l, t) > 0;
        }
    return ink ? double(near) / double(ink) : 0.0;
}

} // namespace detail

// Both images must have one size.
inline InkMatch matchInk(const QImage& a, const QImage& b, int radius)
{
    InkMatch m;
    m.aNearB = detail::nearShare(a, detail::inkSums(b), radius, m.inkA);
    m.bNearA = detail::nearShare(b, detail::inkSums(a), radius, m.inkB);
    return m;
}

// The bounding box of the ink inside region (pixels); empty when none.
inline QRect inkBox(const QImage& image, const QRect& region)
{
    QRect box;
    const QRect r = region & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The two renderings over each other for the eye: ink of both black, ink
// only a has red, ink only b has blue.
inline QImage inkOverlay(const QImage& a, const QImage& b)
{
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = isInk(a.pixel(x, y)), ib = isInk(b.pixel(x, y));
            out.setPixel(x, y, ia && ib ? qRgb(0, 0, 0) : ia ? qRgb(230, 0, 0) : ib ? qRgb(0, 80, 255) : qRgb(255, 255, 255));
        }
    return out;
}

} // namespace cadfiles::test
