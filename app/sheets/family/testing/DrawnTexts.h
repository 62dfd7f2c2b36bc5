#pragma once

// The texts a widget paints, caught as its painter hands them to the paint
// engine: each text run, the rectangle it takes on the widget and the part
// of it the painter's clip lets through. A text the style shortened to fit
// ends in "…"; a text wider than its clip is cut where the clip ends. What
// a control's size means for its text is seen here as the user sees it,
// whatever code drew it (a delegate, a header style, a band painter).

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>

#include <cmath>
#include <vector>

namespace layoutcheck {

struct DrawnText
{
    QString text;
    QRectF rect;  // the run's advance box on the widget
    QRectF shown; // the part the clip shows; empty when none
};

class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QWidget& w) : m_size(w.size()), m_dpiX(w.logicalDpiX()), m_dpiY(w.logicalDpiY())
    {
        m_engine.recorder = this;
    }
    ~TextRecorder() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<DrawnText>& texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / (m_dpiX * 10);
        case PdmHeightMM: return m_size.height() * 254 / (m_dpiY * 10);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_dpiY;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}

        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The no-break joiners a cell shows between a number's parts are
            // not part of the text the user reads.
            QString text = item.text();
            text.remove(QChar(0x2060));
            if (text.trimmed().isEmpty())
                return;
            QPainter* p = painter();
            const QTransform t = p->deviceTransform();
            const QRectF run = t.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                                item.ascent() + item.descent()));
            QRectF shown = run.intersected(QRectF(QPointF(0, 0), QSizeF(recorder->m_size)));
            if (p->hasClipping())
                shown = shown.intersected(t.map(p->clipPath()).boundingRect());
            if (const QRegion sys = systemClip(); !sys.isEmpty())
                shown = shown.intersected(QRectF(sys.boundingRect()));
            recorder->m_texts.push_back({text, run, shown});
        }

        TextRecorder* recorder = nullptr;
    };

    QSize m_size;
    int m_dpiX, m_dpiY;
    mutable Engine m_engine;
    std::vector<DrawnText> m_texts;
};

// The texts `w` and its children paint, on `w`'s own coordinates.
inline std::vector<DrawnText> drawnTexts(const QWidget& w)
{
    TextRecorder rec(w);
    {
        QPainter p(&rec);
        const_cast<QWidget&>(w).render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return rec.texts();
}

// Pixels of `d`'s run the clip hides on the left and on the right.
inline std::pair<int, int> hiddenOf(const DrawnText& d)
{
    if (d.shown.isEmpty())
        return {int(std::lround(d.rect.width())), 0};
    return {int(std::lround(d.shown.left() - d.rect.left())),
            int(std::lround(d.rect.right() - d.shown.right()))};
}

inline bool isElided(const DrawnText& d)
{
    return d.text.contains(QChar(0x2026));
}

} // namespace layoutcheck
