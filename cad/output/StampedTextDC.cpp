#include "output/StampedTextDC.h"

#include "gdi/Colour.h"
#include "gdi/PictureBox.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadoutput {

namespace {

// Larger outlines are few on a screen and cheap to fill for their size.
constexpr long kLargestStamp = 256 * 256;
// Kept images at most, in entries and in bytes; past either all go.
constexpr std::size_t kMostStamps = 8192;
constexpr long long kMostStampBytes = 48LL << 20;

// The outline as whole-pixel points from its top-left corner, with the
// colour: what decides the pixels of its fill.
using Key = std::vector<std::int32_t>;

struct KeyHash
{
    std::size_t operator()(const Key& k) const
    {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(k.data()), k.size() * sizeof(std::int32_t)));
    }
};

// An outline seen once is only remembered: a text met once (a unique
// value) is filled as before, without the cost of an image.
struct Stamp
{
    QImage image;
};

struct Stamps
{
    std::unordered_map<Key, Stamp, KeyHash> byOutline;
    long long bytes = 0;
    long drawn = 0;
};

Stamps& stamps()
{
    static Stamps s;
    return s;
}

// Blending a kept image gives a fill's pixels only on a plain image surface
// drawn straight, with no exclusive-or, transform, clip or opacity.
bool stampable(gdi::PictureBox& box, QPainter& p)
{
    const QPaintDevice* device = box.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
           && p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0
           && p.worldTransform().isIdentity() && !p.hasClipping();
}

QPainterPath pathOf(const Key& key, std::size_t from, double dx, double dy)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    std::size_t i = from;
    while (i < key.size()) {
        const std::size_t n = std::size_t(key[i++]);
        path.moveTo(key[i] + dx, key[i + 1] + dy);
        for (std::size_t k = 1; k < n; ++k)
            path.lineTo(key[i + 2 * k] + dx, key[i + 2 * k + 1] + dy);
        path.closeSubpath();
        i += 2 * n;
    }
    return path;
}

} // namespace

long StampedTextDC::stampsDrawn()
{
    return stamps().drawn;
}

void StampedTextDC::fillOutlines(const gdi::TextOutlines& outlines, long colour)
{
    QPainter& p = m_box.painter();
    if (!stampable(m_box, p)) {
        PictureBoxTextDC::fillOutlines(outlines, colour);
        return;
    }
    double minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    std::size_t points = 0;
    for (const auto& poly : outlines) {
        for (const gdi::TextPoint& q : poly) {
            minX = std::min(minX, q.x);
            minY = std::min(minY, q.y);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        }
        points += poly.size();
    }
    // One pixel of margin round the outline: its coverage stays inside its
    // bounds, the margin only guards against a fraction.
    const long width = long(maxX - minX) + 3, height = long(maxY - minY) + 3;
    if (points == 0 || width * height > kLargestStamp) {
        PictureBoxTextDC::fillOutlines(outlines, colour);
        return;
    }
    // Repeated points (small texts land many times on one pixel) add no
    // edge: left out of the key as out of the fill.
    Key key;
    key.reserve(2 * points + outlines.size() + 1);
    key.push_back(std::int32_t(colour));
    for (const auto& poly : outlines) {
        if (poly.empty())
            continue;
        const std::size_t count = key.size();
        key.push_back(0);
        std::int32_t n = 0;
        const gdi::TextPoint* last = nullptr;
        for (const gdi::TextPoint& q : poly) {
            if (last && q.x == last->x && q.y == last->y)
                continue;
            last = &q;
            key.push_back(std::int32_t(q.x - minX));
            key.push_back(std::int32_t(q.y - minY));
            ++n;
        }
        key[count] = n;
    }

    Stamps& all = stamps();
    auto it = all.byOutline.find(key);
    if (it == all.byOutline.end()) {
        if (all.byOutline.size() >= kMostStamps) {
            all.byOutline.clear();
            all.bytes = 0;
        }
        all.byOutline.emplace(std::move(key), Stamp{});
        PictureBoxTextDC::fillOutlines(outlines, colour);
        return;
    }
    Stamp& stamp = it->second;
    if (stamp.image.isNull()) {
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing, true);
        ip.fillPath(pathOf(it->first, 1, 1, 1), gdi::toQColor(colour));
        ip.end();
        all.bytes += image.sizeInBytes();
        if (all.bytes > kMostStampBytes) {
            all.byOutline.clear();
            all.bytes = 0;
            PictureBoxTextDC::fillOutlines(outlines, colour);
            return;
        }
        stamp.image = std::move(image);
    }
    p.drawImage(QPoint(int(minX) - 1, int(minY) - 1), stamp.image);
    ++all.drawn;
}

} // namespace cadoutput
