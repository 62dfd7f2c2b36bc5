/*
 * Turns what a QPainter draws into operations appended to a caller's list, in page twips. The
 * recorder hands QPainter its engine; QPainter reports changed state through updateState before
 * the drawing that depends on it, and the drawing calls combine that kept state with their own
 * geometry. The operations carry page coordinates, pen, fill and clip themselves, so they no
 * longer need the painter, but the list must stay valid while painting goes on. The recorder's
 * metrics use the same unit as the engine, so sizes a component works out from the device agree
 * with what is recorded.
 */
#include "report/PageRecorder.h"

#include "report/PageCanvas.h"
#include "report/TextLayout.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <cmath>

namespace report {

namespace {

// The layouts' face a screen family stands for (screenFamily's other way):
// a text drawn with an IPA face is written with the face the PDF's font
// fixer knows, so the PDF shows the face the screen shows.
QString layoutFace(const QString& family)
{
    if (family == QLatin1String("IPAGothic"))
        return QStringLiteral("ＭＳ ゴシック");
    if (family == QLatin1String("IPAPGothic"))
        return QStringLiteral("ＭＳ Ｐゴシック");
    if (family == QLatin1String("IPAMincho"))
        return QStringLiteral("ＭＳ 明朝");
    if (family == QLatin1String("IPAPMincho"))
        return QStringLiteral("ＭＳ Ｐ明朝");
    // Other families pass unchanged; the name matters beyond display, since drawTextItem also
    // measures the text with it.
    return family;
}

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter pass transforms, brushes and clips on instead of
    // emulating them, so drawing arrives in logical coordinates and is mapped here. The list is
    // borrowed, not owned.
    RecordingEngine(std::vector<DrawOp>* ops, QPointF origin, double unit)
        : QPaintEngine(QPaintEngine::AllFeatures), m_ops(ops), m_origin(origin), m_unit(unit)
    {
    }

    // Without a list QPainter::begin fails, so no drawing call reaches the null pointer.
    bool begin(QPaintDevice*) override { return m_ops != nullptr; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const auto f = state.state();
        if (f & DirtyPen)
            m_pen = state.pen();
        if (f & DirtyBrush)
            m_brush = state.brush();
        if (f & DirtyFont)
            m_font = state.font();
        // The painter's own transform applies first, then the scale from units to twips. This has
        // to come before the clip branches below, because setClip maps with m_transform.
        if (f & DirtyTransform)
            m_transform = state.transform() * QTransform::fromScale(m_unit, m_unit);
        // A clip is kept as the page rectangle it covers; a component clips
        // to rectangles (a chart to its plot), which this keeps exactly.
        if (f & DirtyClipRegion)
            setClip(state.clipRegion().boundingRect(), state.clipOperation());
        if (f & DirtyClipPath)
            setClip(state.clipPath().boundingRect(), state.clipOperation());
        if (f & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
    }

    void drawLines(const QLineF* lines, int count) override
    {
        const Pen pen = toPen();
        if (!pen.visible())
            return;
        for (int i = 0; i < count; ++i)
            m_ops->emplace_back(LineOp{map(lines[i].p1()), map(lines[i].p2()), pen, clip()});
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // A RectOp is parallel to the page's axes, and mapRect would give only the bounding
            // box of a turned rectangle, so that goes out as a closed polygon.
            if (m_transform.isRotating()) {
                drawPolygonF(QPolygonF(rects[i]), true);
                continue;
            }
            m_ops->emplace_back(RectOp{mapRect(rects[i]), toPen(), fill(), false, clip()});
        }
    }

    void drawEllipse(const QRectF& r) override
    {
        if (m_transform.isRotating()) {
            QPainterPath path;
            path.addEllipse(r);
            drawPath(path);
            return;
        }
        m_ops->emplace_back(RectOp{mapRect(r), toPen(), fill(), true, clip()});
    }

    void drawPath(const QPainterPath& path) override
    {
        const Pen pen = toPen();
        const QColor f = fill();
        const QList<QPolygonF> rings = path.toSubpathPolygons();
        // Several rings with a visible fill have to be filled together; one ring, or outlines
        // alone, can go ring by ring below. Fills are appended before outlines, so the outlines
        // lie on top.
        if (rings.size() > 1 && f.isValid() && f.alpha() != 0) {
            // Filled as a whole by its rule, so that a glyph's or a frame's
            // hole stays open; the outlines, if any, ring by ring.
            for (const QPolygonF& poly : path.toFillPolygons()) {
                PolygonOp op{mapPoly(poly), Pen{f, 0, LineStyle::Transparent}, f, true, clip()};
                op.evenOdd = path.fillRule() == Qt::OddEvenFill;
                m_ops->emplace_back(std::move(op));
            }
            if (pen.visible())
                for (const QPolygonF& poly : rings)
                    if (poly.size() >= 2)
                        m_ops->emplace_back(PolygonOp{mapPoly(poly), pen, QColor(), poly.isClosed(), clip()});
            return;
        }
        for (const QPolygonF& poly : rings) {
            if (poly.size() < 2)
                continue;
            const bool closed = poly.isClosed();
            PolygonOp op{mapPoly(poly), pen, closed ? f : QColor(), closed, clip()};
            // Drops a ring that would show neither outline nor fill.
            if (!op.pen.visible() && !(op.fill.isValid() && op.fill.alpha()))
                continue;
            m_ops->emplace_back(std::move(op));
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        drawPolygonF(QPolygonF(QList<QPointF>(points, points + count)), mode != PolylineMode);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont font = item.font();
        FontSpec spec;
        spec.name = layoutFace(font.family());
        // The square root of the determinant is the mean scale of both axes, whatever the
        // rotation. At 15 twips a unit and no other scaling, the determinant is 225 and the scale
        // 15, so a 12 pixel font becomes 180 twips, or 9 points.
        const double scale = std::sqrt(std::abs(m_transform.determinant()));
        // A pixel size is in device units, a point size is absolute.
        const double sizeTwips = font.pixelSize() > 0 ? font.pixelSize() * scale : font.pointSizeF() * kTwipsPerPoint;
        spec.size = sizeTwips / kTwipsPerPoint;
        spec.bold = font.bold();
        spec.italic = font.italic();
        spec.underline = font.underline();
        TextOp op;
        op.origin = map(p);
        op.text = item.text();
        op.font = spec;
        op.color = m_pen.color();
        // Page y grows downwards, so the sign is turned to make counterclockwise angles positive:
        // rotate(-90) on the painter gives atan2(-15, 0) = -90 at 15 twips a unit, recorded as 90.
        op.angle = -std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
        // Measured with the layout face, not the screen font; the PDF draws its underline to this
        // length.
        op.width = textWidth(op.text, spec);
        op.clip = clip();
        m_ops->emplace_back(std::move(op));
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        // A whole image is shared, not copied, and so keeps its cache key, by which the PDF export
        // stores a repeated picture once.
        const QImage part = sr.toAlignedRect() == image.rect() ? image : image.copy(sr.toAlignedRect());
        m_ops->emplace_back(ImageOp{mapRect(r), part, clip()});
    }

private:
    // The origin is already in twips and is added after scaling: with unit 15 and an area at
    // (1440, 720), the point (10, 20) lands at (1590, 1020).
    QPointF map(QPointF p) const { return m_transform.map(p) + m_origin; }
    QRectF mapRect(const QRectF& r) const { return m_transform.mapRect(r).translated(m_origin); }
    QPolygonF mapPoly(const QPolygonF& poly) const { return m_transform.map(poly).translated(m_origin); }

    void drawPolygonF(const QPolygonF& poly, bool closed)
    {
        if (poly.size() < 2)
            return;
        m_ops->emplace_back(PolygonOp{mapPoly(poly), toPen(), closed ? fill() : QColor(), closed, clip()});
    }

    // The clip in logical coordinates of the current transform.
    void setClip(const QRectF& logical, Qt::ClipOperation op)
    {
        if (op == Qt::NoClip) {
            m_hasClip = false;
            return;
        }
        const QRectF r = mapRect(logical);
        // Intersecting with no earlier clip simply sets the new one.
        m_clipRect = op == Qt::IntersectClip && m_hasClip ? m_clipRect.intersected(r) : r;
        m_hasClip = true;
    }
    // The page rectangle drawing is clipped to; empty when not clipped. A
    // clip that leaves nothing is kept as a point, so that it still hides.
    QRectF clip() const
    {
        if (!m_hasClip || !m_clipEnabled)
            return {};
        // The PDF export takes an empty rectangle as no clip at all, so an empty result must not
        // be passed on as it is.
        if (m_clipRect.isEmpty())
            return QRectF(m_clipRect.topLeft(), QSizeF(1e-3, 1e-3));
        return m_clipRect;
    }

    Pen toPen() const
    {
        Pen pen;
        pen.color = m_pen.color();
        switch (m_pen.style()) {
        case Qt::NoPen: pen.style = LineStyle::Transparent; break;
        case Qt::DashLine: pen.style = LineStyle::Dash; break;
        case Qt::DotLine: pen.style = LineStyle::Dot; break;
        case Qt::DashDotLine: pen.style = LineStyle::DashDot; break;
        case Qt::DashDotDotLine: pen.style = LineStyle::DashDotDot; break;
        default: pen.style = LineStyle::Solid; break;
        }
        // A cosmetic pen is measured in device units whatever the transform.
        const double scale = m_pen.isCosmetic() ? m_unit : std::sqrt(std::abs(m_transform.determinant()));
        // A pen of width 0 is Qt's hairline: it gets one unit, but no less than the thinnest line
        // weight. Otherwise, at unit 15 under a painter scale of 2, a width of 2 gives 60 twips,
        // or 30 if the pen is cosmetic.
        pen.width = m_pen.widthF() <= 0 ? std::max(lineWeightToTwips(0), m_unit) : m_pen.widthF() * scale;
        return pen;
    }

    QColor fill() const
    {
        // A brush without a style still has a colour, so it is turned into an invalid one, which
        // the drawing operations read as no fill.
        return m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color();
    }

    std::vector<DrawOp>* m_ops;
    QPointF m_origin;
    double m_unit;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    // Its initial value reads m_unit, which must therefore stay declared before it.
    QTransform m_transform = QTransform::fromScale(m_unit, m_unit);
    bool m_hasClip = false;    // a clip was set and not removed
    bool m_clipEnabled = true; // QPainter::setClipping
    QRectF m_clipRect;
};

} // namespace

// Only the area's corner reaches the engine; its size serves metric() alone, and drawing beyond it
// is recorded unclipped.
PageRecorder::PageRecorder(std::vector<DrawOp>& ops, const QRectF& area, double unitTwips)
    : m_area(area), m_unit(unitTwips), m_engine(std::make_unique<RecordingEngine>(&ops, area.topLeft(), unitTwips))
{
}

PageRecorder::PageRecorder(PageCanvas& canvas, const QRectF& area, double unitTwips)
    : m_area(area), m_unit(unitTwips),
      m_engine(std::make_unique<RecordingEngine>(canvas.ops(), area.topLeft(), unitTwips))
{
}

// Defined here, where QPaintEngine is a complete type that the unique_ptr can delete.
PageRecorder::~PageRecorder() = default;

QPaintEngine* PageRecorder::paintEngine() const
{
    return m_engine.get();
}

// An area 7200 twips wide at unit 15 reports 480 units, 127 mm and 96 dots per inch, which agree
// with each other. The sizes are at least 1, so an empty area does not look like a device without
// extent.
int PageRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return qMax(1, qRound(m_area.width() / m_unit));
    case PdmHeight: return qMax(1, qRound(m_area.height() / m_unit));
    case PdmWidthMM: return qMax(1, qRound(m_area.width() * 25.4 / kTwipsPerInch));
    case PdmHeightMM: return qMax(1, qRound(m_area.height() * 25.4 / kTwipsPerInch));
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return qRound(kTwipsPerInch / m_unit);
    case PdmDevicePixelRatio: return 1;
    // Qt divides this value by the same scale to get the fractional ratio, which so comes out as
    // 1.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace report
