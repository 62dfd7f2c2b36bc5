#pragma once

// What the user sees of a drawing in a view's picture, whichever view draws
// it (the editor, the sheet's box, the DXF browsers): whether the circles of
// a ring stand apart with their holes showing, how much of the view the
// drawing spans, and which angles an arc passes.

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cmath>
#include <string>
#include <vector>

namespace viewcheck {

// Dark on a light ground (a smoothed line's edge counts too).
inline bool ink(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 192;
}

inline QByteArray number(double v)
{
    return QByteArray::number(v, 'g', 17);
}

inline QByteArray circle(double x, double y, double r)
{
    return "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n" + number(x) + "\r\n 20\r\n" + number(y) + "\r\n 40\r\n" + number(r) +
           "\r\n";
}

inline QByteArray arc(double x, double y, double r, double start, double end)
{
    return "  0\r\nARC\r\n  8\r\n0\r\n 10\r\n" + number(x) + "\r\n 20\r\n" + number(y) + "\r\n 40\r\n" + number(r) +
           "\r\n 50\r\n" + number(start) + "\r\n 51\r\n" + number(end) + "\r\n";
}

inline QByteArray entities(const QByteArray& body)
{
    return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + body + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// A ring `across` units across about (cx, cy): 40 circles on its rim, 40
// half circles inside them.
inline QByteArray ringDrawing(double cx, double cy, double across)
{
    const double rc = across * 0.03, rim = across / 2 - rc;
    QByteArray body;
    for (int i = 0; i < 40; ++i) {
        const double t = i * 2 * M_PI / 40;
        body += circle(cx + rim * std::cos(t), cy + rim * std::sin(t), rc);
        body += arc(cx + 0.75 * rim * std::cos(t), cy + 0.75 * rim * std::sin(t), rc, 0, 180);
    }
    return entities(body);
}

// The rectangle the ink covers.
inline QRect inkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ink(img, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The share of the view's width or height (the larger) the drawing spans.
inline double inkSpan(const QImage& img)
{
    const QRect box = inkBox(img);
    return std::max(double(box.width()) / img.width(), double(box.height()) / img.height());
}

// Regions of the ground that the ink closes in (not reached from the
// picture's edge): each circle drawn apart with thin lines shows one.
inline int holes(const QImage& img)
{
    const int w = img.width(), h = img.height();
    std::vector<int> label(std::size_t(w) * h, 0);
    int regions = 0, enclosed = 0;
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (ink(img, x0, y0) || label[std::size_t(y0) * w + x0])
                continue;
            ++regions;
            bool edge = false;
            long size = 0;
            stack.assign(1, QPoint(x0, y0));
            label[std::size_t(y0) * w + x0] = regions;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++size;
                edge = edge || p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    int& l = label[std::size_t(q.y()) * w + q.x()];
                    if (l || ink(img, q.x(), q.y()))
                        continue;
                    l = regions;
                    stack.push_back(q);
                }
            }
            if (!edge && size >= 2)
                ++enclosed;
        }
    return enclosed;
}

// A drawing of a circle of radius 20 about (cx, cy) and an arc of radius 10
// about the same centre, from start to end degrees.
inline QByteArray arcDrawing(double cx, double cy, double start, double end)
{
    return entities(circle(cx, cy, 20) + arc(cx, cy, 10, start, end));
}

// Where arcDrawing's arc shows in the picture: 72 digits, 1 where ink lies
// at 0, 5, 10, ... 355 degrees about the circle's centre, halfway to it (the
// circle's ink gives the centre and the scale).
inline std::string arcAngles(const QImage& img)
{
    const QRect box = inkBox(img);
    const double cx = box.left() + (box.width() - 1) / 2.0, cy = box.top() + (box.height() - 1) / 2.0;
    const double rx = (box.width() - 1) / 4.0, ry = (box.height() - 1) / 4.0;
    std::string out;
    for (int k = 0; k < 72; ++k) {
        const double t = k * 5 * M_PI / 180;
        const int x = int(std::lround(cx + rx * std::cos(t))), y = int(std::lround(cy - ry * std::sin(t)));
        bool seen = false;
        for (int dy = -2; dy <= 2 && !seen; ++dy)
            for (int dx = -2; dx <= 2 && !seen; ++dx)
                seen = x + dx >= 0 && y + dy >= 0 && x + dx < img.width() && y + dy < img.height() &&
                       ink(img, x + dx, y + dy);
        out += seen ? '1' : '0';
    }
    return out;
}

// Whether two angle rows agree, but within two steps of an arc's ends,
// where a small view's pixels may go either way.
inline bool sameAngles(const std::string& seen, const std::string& want)
{
    if (seen.size() != want.size())
        return false;
    const std::size_t n = want.size();
    for (std::size_t k = 0; k < n; ++k) {
        bool end = false;
        for (std::size_t d = 1; d <= 2; ++d)
            end = end || want[(k + d) % n] != want[k] || want[(k + n - d) % n] != want[k];
        if (!end && seen[k] != want[k])
            return false;
    }
    return true;
}

} // namespace viewcheck
