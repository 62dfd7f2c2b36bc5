#include "output/ScreenTextDC.h"

#include "gdi/Colour.h"
#include "gdi/Fonts.h"
#include "gdi/PictureBox.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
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

// A plain text as the box draws it: its font, width and ascent on the box.
struct PlainText
{
    QString text;
    QFont font;
    double width = 0, ascent = 0;
    // The shaped glyphs with the baseline at y 0; none for decorated fonts.
    QList<QGlyphRun> runs;
};

const PlainText& plainText(const gdi::FontSpec& spec, int size, const std::string& text, QPaintDevice* device)
{
    static std::unordered_map<std::string, PlainText> kept;
    std::string key = spec.name;
    key += '\x1f';
    key += char('0' + spec.bold);
    key += char('0' + spec.italic);
    key += char('0' + spec.underline);
    key += char('0' + spec.strikethru);
    key += std::to_string(size);
    key += '/';
    key += std::to_string(device ? device->logicalDpiY() : 0);
    key += '\x1f';
    key += text;
    if (auto it = kept.find(key); it != kept.end())
        return it->second;
    if (kept.size() >= 4096)
        kept.clear();
    PlainText plain;
    plain.text = QString::fromStdString(text);
    plain.font = gdi::makeFont(spec, size);
    const QFontMetricsF metrics(plain.font, device);
    plain.width = metrics.horizontalAdvance(plain.text);
    // Shaped once: the box's own drawing shapes the text at every repaint.
    // Texts with control characters or decorations are left to it.
    const bool simple = std::none_of(plain.text.cbegin(), plain.text.cend(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (simple && !spec.underline && !spec.strikethru) {
        QTextLayout layout(plain.text, plain.font, device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(1e9);
        layout.endLayout();
        if (line.isValid() && layout.lineCount() == 1) {
            plain.runs = layout.glyphRuns();
            for (QGlyphRun& run : plain.runs) {
                QList<QPointF> at = run.positions();
                for (QPointF& q : at)
                    q.ry() -= line.ascent();
                run.setPositions(at);
            }
        }
    }
    plain.ascent = metrics.ascent();
    return kept.emplace(std::move(key), std::move(plain)).first->second;
}

} // namespace

long ScreenTextDC::drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y,
                             int align, long colour)
{
    const PlainText& plain = plainText(m_box.Font, size, text, m_box.device());
    QPainter& p = m_box.painter();
    const double left = align == 1 ? 0 : align == 2 ? -plain.width : -plain.width / 2;
    // An upright text needs no turn of the painter, and every drawing on the
    // box sets its own font and pen: only a turned one is kept apart.
    const bool turned = angle != 0;
    QPointF at(left, plain.ascent);
    if (turned) {
        p.save();
        p.translate(x, y);
        p.rotate(-angle);
    } else {
        at += QPointF(x, y);
    }
    p.setFont(plain.font);
    p.setPen(gdi::toQColor(colour));
    if (plain.runs.isEmpty()) {
        p.drawText(at, plain.text);
    } else {
        for (const QGlyphRun& run : plain.runs)
            p.drawGlyphRun(at, run);
    }
    if (turned)
        p.restore();
    return 1;
}

void ScreenTextDC::extent(const std::string& text, int size, double& cx, double& cy)
{
    // The box's extent is the one at a measuring size of a power of two,
    // scaled: taken at size 1 and multiplied, it is the same to the last
    // bit. The last text is kept, the one a fitting measures again and again.
    struct Last
    {
        std::string face, text;
        bool bold = false, italic = false, valid = false;
        double cx = 0, cy = 0;
    };
    static Last last;
    const gdi::FontSpec& font = m_box.Font;
    if (!last.valid || last.text != text || last.face != font.name || last.bold != font.bold
        || last.italic != font.italic) {
        PictureBoxTextDC::extent(text, 1, last.cx, last.cy);
        last.face = font.name;
        last.text = text;
        last.bold = font.bold;
        last.italic = font.italic;
        last.valid = true;
    }
    cx = last.cx * size;
    cy = last.cy * size;
}

std::string ScreenTextDC::extentKey() const
{
    // The extents come from the face and its weight and slant alone (above).
    const gdi::FontSpec& font = m_box.Font;
    std::string key = font.name;
    key += font.bold ? "\x1f" "1" : "\x1f" "0";
    key += font.italic ? '1' : '0';
    return key;
}

long ScreenTextDC::stampsDrawn()
{
    return stamps().drawn;
}

void ScreenTextDC::fillOutlines(const gdi::TextOutlines& outlines, long colour)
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
