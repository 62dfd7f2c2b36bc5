/*
 * Draws text on two targets, a picture box through QPainter and a metafile through GDI records,
 * with one shared way of measuring and outlining. Extents and outlines are taken at kMeasureSize,
 * cached, and scaled to the height asked for. outline places the cached polygons at a position and
 * gives the caller plain points, which fillOutlines then fills as one path. Y grows downward on
 * the box and upward in the metafile, so only the metafile's outlines are mirrored. Both classes
 * hold a reference to their target, which must outlive them.
 */
#include "gdi/TextDC.h"

#include "gdi/Colour.h"
#include "gdi/EmfWriter.h"
#include "gdi/Fonts.h"
#include "gdi/PictureBox.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <unordered_map>

namespace gdi {

namespace {

// Text is measured at one size and scaled: without hinting the extent grows
// in proportion, and fitting measures many sizes.
constexpr double kMeasureSize = 256;

// Texts repeat (station names, numbers): their extent and outline at the
// measuring size are kept, a bounded number of them.
template <typename Value>
class TextCache
{
public:
    // make runs only on a miss, and before anything is stored. Face, bold, italic and text form
    // the key, so a cached value must not depend on anything else in the spec; a further
    // dependency has to go into the text, as flatOutline does with the height.
    template <typename Make>
    const Value& get(const FontSpec& spec, const std::string& text, Make make)
    {
        const std::string key = spec.name + '\x1f' + char('0' + spec.bold) + char('0' + spec.italic) + '\x1f' + text;
        auto it = m_values.find(key);
        if (it != m_values.end())
            return it->second;
        // All entries go at once, which ends the life of each reference handed out earlier. Use a
        // result before the next get on the same cache, or copy it.
        if (m_values.size() >= 4096)
            m_values.clear();
        return m_values.emplace(key, make()).first->second;
    }

private:
    std::unordered_map<std::string, Value> m_values;
};

void measure(const FontSpec& spec, const std::string& text, int size, double& cx, double& cy)
{
    static TextCache<QSizeF> cache;
    const QSizeF& e = cache.get(spec, text, [&] { return textExtent(spec, kMeasureSize, QString::fromStdString(text)); });
    // A text 512 wide at the measuring size is 512 * 10 / 256 = 20 wide at size 10.
    cx = e.width() * size / kMeasureSize;
    cy = e.height() * size / kMeasureSize;
}

// The outline of a text at a character height, flattened at that height.
// A drawing repeats its texts at one height (dimension values, numbers), so
// the flattened outlines are kept per height too.
const QList<QPolygonF>& flatOutline(const FontSpec& spec, const std::string& text, int size)
{
    static TextCache<QPainterPath> outlines;
    static TextCache<QList<QPolygonF>> flats;
    // The separator keeps height and text apart: without it, height 1 with text "23" and height 12
    // with text "3" would share the key "123".
    const std::string sized = std::to_string(size) + '\x1f' + text;
    return flats.get(spec, sized, [&] {
        // Heights 10 and 20 of one text share this unscaled outline, so the glyphs are traced
        // once. It sits in a cache of its own, so filling it cannot disturb flats during the outer
        // get.
        const QPainterPath& path = outlines.get(
            spec, text, [&] { return textOutline(spec, kMeasureSize, QString::fromStdString(text), 0, 0); });
        QTransform scale;
        scale.scale(size / kMeasureSize, size / kMeasureSize);
        // Scaling comes before flattening, so the curves are split for the final height rather
        // than for 256. Each subpath becomes its own polygon, which leaves a letter's hole
        // separate from its outer edge.
        return scale.map(path).toSubpathPolygons();
    });
}

TextOutlines outlinesOf(const QList<QPolygonF>& polygons, double x, double y, bool flipY)
{
    TextOutlines result;
    result.reserve(std::size_t(polygons.size()));
    for (const QPolygonF& poly : polygons) {
        std::vector<TextPoint> pts;
        pts.reserve(std::size_t(poly.size()));
        // The polygon's Y counts downward from the text's top. With y = 100, a point 30 below the
        // top lands at 130, or at 70 when flipY is set.
        for (const QPointF& p : poly)
            pts.push_back({x + p.x(), flipY ? y - p.y() : y + p.y()});
        result.push_back(std::move(pts));
    }
    return result;
}

} // namespace

void PictureBoxTextDC::extent(const std::string& text, int size, double& cx, double& cy)
{
    measure(m_box.Font, text, size, cx, cy);
}

long PictureBoxTextDC::drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y,
                                 int align, long colour)
{
    const QString t = QString::fromStdString(text);
    QPainter& p = m_box.painter();
    const QFont font = makeFont(m_box.Font, size);
    // The metrics are taken for the box's own device, so width and ascent match what the painter
    // draws there.
    const QFontMetricsF metrics(font, m_box.device());
    const double width = metrics.horizontalAdvance(t);
    p.save();
    p.setFont(font);
    p.setPen(toQColor(colour));
    // Moving the origin to the anchor first makes the rotation turn about it. QPainter turns
    // clockwise for positive angles, hence the minus sign for a counter-clockwise angle.
    p.translate(x, y);
    if (angle != 0)
        p.rotate(-angle);
    const double left = align == 1 ? 0 : align == 2 ? -width : -width / 2;
    // drawText places the baseline, so going down by the ascent puts the text's top edge on the
    // anchor. For a width of 80, left is 0, -80 or -40 for left, right and centre.
    p.drawText(QPointF(left, metrics.ascent()), t);
    p.restore();
    return 1;
}

TextOutlines PictureBoxTextDC::outline(const std::string& text, int size, double x, double y)
{
    return outlinesOf(flatOutline(m_box.Font, text, size), x, y, false);
}

void PictureBoxTextDC::fillOutlines(const TextOutlines& outlines, long colour)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& poly : outlines) {
        if (poly.empty())
            continue;
        // The points come on whole pixels, where the flattened curves of a
        // small text fall many times on one point: a repeat adds no edge,
        // only work for the rasterizer.
        TextPoint last = poly.front();
        path.moveTo(last.x, last.y);
        for (std::size_t i = 1; i < poly.size(); ++i) {
            // The comparison is with the last point kept, not the last one read, so a run of
            // repeats collapses to one point. A later return to an earlier point is still drawn.
            if (poly[i].x == last.x && poly[i].y == last.y)
                continue;
            last = poly[i];
            path.lineTo(last.x, last.y);
        }
        path.closeSubpath();
    }
    QPainter& p = m_box.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(path, toQColor(colour));
    p.restore();
}

void PictureBoxTextDC::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width,
                            long colour)
{
    m_box.linePixels(QLine(x1, y1, x2, y2), QPen(toQColor(colour), std::max(width, 1), Qt::SolidLine, Qt::RoundCap));
}

// Copies the face and style flags, so the FontSpec need not live on; the height comes with each
// call instead.
EmfTextDC::EmfTextDC(EmfWriter& emf, const FontSpec& font)
    : m_emf(emf), m_face(font.name), m_bold(font.bold), m_italic(font.italic), m_underline(font.underline),
      m_strike(font.strikethru)
{
}

void EmfTextDC::extent(const std::string& text, int size, double& cx, double& cy)
{
    measure({m_face, 9, m_bold, m_italic}, text, size, cx, cy);
}

long EmfTextDC::drawPlain(const std::string& text, int size, int angle, std::int32_t x, std::int32_t y, int align,
                          long colour)
{
    EmfFont font;
    // A negative height in a GDI font asks for the character height, without the internal leading
    // that a cell height includes.
    font.height = -size;
    // Escapement counts in tenths of a degree, counter-clockwise: 30 degrees becomes 300.
    font.escapement = angle * 10;
    font.weight = m_bold ? 700 : 400;
    font.italic = m_italic;
    font.underline = m_underline;
    font.strikeOut = m_strike;
    font.face = m_face;
    const std::uint32_t handle = m_emf.createFont(font);
    m_emf.selectObject(handle);
    const std::uint32_t pen = m_emf.createPen(0, 1, std::uint32_t(colour));
    m_emf.selectObject(pen);
    m_emf.setBkMode(1);
    m_emf.setTextAlign(align == 1 ? 0 : align == 2 ? 2 : 6); // top with left, right or centre
    m_emf.setTextColor(std::uint32_t(colour));
    const QString t = QString::fromStdString(text);
    const FontSpec spec{m_face, 9, m_bold, m_italic};
    const QFont measureFont = makeFont(spec, kMeasureSize);
    const QFontMetricsF metrics(measureFont);
    std::vector<std::int32_t> dx;
    std::u16string utf16;
    // Each UTF-16 unit gets one advance, so dx and utf16 stay equally long. An advance of 100 at
    // the measuring size gives 100 * 20 / 256 = 7.8, rounded to 8, at size 20.
    for (const QChar c : t) {
        utf16.push_back(char16_t(c.unicode()));
        dx.push_back(std::int32_t(std::lround(metrics.horizontalAdvance(c) * size / kMeasureSize)));
    }
    m_emf.extTextOut(x, y, utf16, dx);
    // Stock objects go back in before each delete, because GDI does not delete an object that is
    // still selected.
    m_emf.selectStock(EmfWriter::kBlackPen);
    m_emf.deleteObject(pen);
    m_emf.selectStock(EmfWriter::kSystemFont);
    m_emf.deleteObject(handle);
    return 1;
}

TextOutlines EmfTextDC::outline(const std::string& text, int size, double x, double y)
{
    return outlinesOf(flatOutline({m_face, 9, m_bold, m_italic}, text, size), x, y, true);
}

void EmfTextDC::fillOutlines(const TextOutlines& outlines, long colour)
{
    const std::uint32_t pen = m_emf.createPen(0, 1, std::uint32_t(colour));
    const std::uint32_t brush = m_emf.createBrush(0, std::uint32_t(colour), 0);
    m_emf.selectObject(pen);
    m_emf.selectObject(brush);
    m_emf.setPolyFillMode(1); // alternate: letters keep their holes
    // All polygons must lie inside one path: filled one by one, a hole's polygon would be painted
    // over instead of cut out.
    m_emf.beginPath();
    for (const auto& poly : outlines) {
        std::vector<EmfPoint> pts;
        for (const TextPoint& p : poly)
            pts.push_back({std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y))});
        m_emf.polygon(pts);
    }
    m_emf.endPath();
    m_emf.fillPath();
    m_emf.selectStock(EmfWriter::kBlackPen);
    m_emf.selectStock(EmfWriter::kWhiteBrush);
    m_emf.deleteObject(pen);
    m_emf.deleteObject(brush);
}

void EmfTextDC::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width, long colour)
{
    const std::uint32_t pen = m_emf.createPen(0, width, std::uint32_t(colour));
    m_emf.selectObject(pen);
    m_emf.moveTo(x1, y1);
    m_emf.lineTo(x2, y2);
    m_emf.selectStock(EmfWriter::kBlackPen);
    m_emf.deleteObject(pen);
}

} // namespace gdi
