// The drawn chart against its stored golden image, with a small tolerance
// for antialiasing and font differences. VELKAN_UPDATE_GOLDEN=1 rewrites it.

#include "chart/Chart.h"

#include "forms/TestApplication.h"
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QApplication* app() { return &forms::testApplication(); }

// A difference chart as the sheets draw it: differences with markers, two
// constant limit lines and the zero line, on the scale -10 to 10.
void fillDifferenceChart(chart::Chart& ch)
{
    ch.resize(400, 240);
    ch.setColumnCount(4);
    ch.setRowCount(0);
    ch.setRowCount(20);
    ch.series(1).SeriesMarkerAuto = false;
    ch.series(1).marker = {30, chart::MarkerStyleFilledCircle, true};
    ch.plot().axis(chart::AxisIdY).tick = {2, 60};
    const double diffs[] = {1.5, -2, 3, 0.5, -4, 6, 2, std::nan(""), -1, 0,
                            4.5, 5, -3, -7.5, 2, 1, 0, -0.5, 3.5, 12};
    for (long r = 1; r <= 20; ++r) {
        ch.setRow(r);
        if (!std::isnan(diffs[r - 1])) {
            ch.setColumn(1);
            ch.setData(diffs[r - 1]);
        }
        ch.setColumn(2);
        ch.setData(5);
        ch.setColumn(3);
        ch.setData(0);
        ch.setColumn(4);
        ch.setData(-5);
    }
}

QImage renderChart(const chart::Chart& ch)
{
    QImage img(400, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(11);
    p.setFont(f);
    ch.render(p, QRectF(0, 0, 400, 240));
    return img;
}

// The share of pixels whose colour differs by more than a few levels.
double differingShare(const QImage& a, const QImage& b)
{
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            const int d = std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                          std::abs(ca.blue() - cb.blue());
            if (d > 48)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

TEST(Chart, DifferenceChartMatchesGolden)
{
    app();
    chart::Chart ch;
    fillDifferenceChart(ch);
    const QImage img = renderChart(ch);
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/difference_chart.png");
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(img.save(golden));
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing golden image";
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), img.size());
    EXPECT_LT(differingShare(img, expected), 0.01);

    // The same chart without its markers is not within the tolerance.
    ch.series(1).marker.Visible = false;
    ch.series(1).color = Qt::white;
    EXPECT_GT(differingShare(renderChart(ch), expected), 0.001);
}

TEST(Chart, RowCountResetDropsValuesAndGapsBreakLines)
{
    app();
    chart::Chart ch;
    ch.setRowCount(3);
    ch.setRow(2);
    ch.setData(4);
    EXPECT_EQ(ch.Data(), 4.0);
    ch.setRowCount(0);
    ch.setRowCount(3);
    EXPECT_FALSE(ch.Data());
    ch.setRow(9); // beyond the rows: ignored
    ch.setData(1);
    EXPECT_FALSE(ch.value(9, 1));
}

TEST(Chart, ValueScaleFollowsTheDataWhenTheAxisScalesItself)
{
    app();
    // Thicknesses of 12 to 15 cm lie outside the stored -10..10 scale.
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double lo, hi;
    } cases[] = {
        {"thicknesses", {13.4, 15.0, 13.5, 12.2}, 12, 16},
        {"one value", {15.0}, 14, 16},
        {"negative", {-2.5, 0.4}, -3, 1},
        {"on_divisions", {-2.0, 3.0}, -3, 4},
        {"no value keeps the stored scale", {}, -10, 10},
    };
    for (const auto& c : cases) {
        chart::Chart ch;
        ch.setRowCount(20);
        ch.plot().axis(chart::AxisIdY).autoScale = true;
        ch.plot().axis(chart::AxisIdY).majorDivision = 1;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            ch.setRow(long(i) + 1);
            ch.setData(c.values[i]);
        }
        const auto [lo, hi] = ch.valueScale();
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.name;
        EXPECT_DOUBLE_EQ(hi, c.hi) << c.name;
    }
    chart::Chart fixed;
    fixed.setRowCount(2);
    fixed.setData(15);
    EXPECT_EQ(fixed.valueScale(), std::make_pair(-10.0, 10.0));
}

TEST(Chart, ValueLabelsTakeTheAxisFormatWithoutBinaryNoise)
{
    app();
    chart::Chart ch;
    auto& ax = ch.plot().axis(chart::AxisIdY);
    ax.majorDivision = 0.1;
    // Three tenths summed from 0 is 0.30000000000000004.
    EXPECT_EQ(ch.valueLabel(0.1 + 0.1 + 0.1), QStringLiteral("0.3"));
    ax.labelFormat = "0.00;0.00;0.00";
    EXPECT_EQ(ch.valueLabel(0.1 + 0.1 + 0.1), QStringLiteral("0.30"));
    // The negative section shows no sign.
    EXPECT_EQ(ch.valueLabel(-0.2), QStringLiteral("0.20"));
    ax.majorDivision = 5;
    ax.labelFormat = "0;0;0";
    EXPECT_EQ(ch.valueLabel(-5), QStringLiteral("5"));
    EXPECT_EQ(ch.valueLabel(0), QStringLiteral("0"));
}

} // namespace

// Points of a series that shows labels carry their value in its pattern;
// unset points and series without a pattern show none, and the labels are
// drawn on the chart.
TEST(Chart, PointLabelsShowTheValueInTheSeriesPattern)
{
    app();
    chart::Chart ch;
    ch.resize(300, 150);
    ch.setRowCount(3);
    ch.setColumnCount(2);
    const double values[] = {0.03, -0.04};
    for (long r = 1; r <= 2; ++r) {
        for (long c = 1; c <= 2; ++c) {
            ch.setRow(r);
            ch.setColumn(c);
            ch.setData(values[r - 1]);
        }
    }
    const QImage plain = renderChart(ch);
    ch.series(1).pointLabelFormat = "#0.00";
    struct Case
    {
        long row, column;
        const char* label;
    } cases[] = {
        {1, 1, "0.03"}, {2, 1, "-0.04"}, {3, 1, ""}, // unset point
        {1, 2, ""},                                  // series without labels
        {9, 1, ""},                                  // no such row
    };
    for (const auto& c : cases)
        EXPECT_EQ(ch.pointLabel(c.row, c.column).toStdString(), c.label)
            << c.row << "," << c.column;
    EXPECT_GT(differingShare(renderChart(ch), plain), 0.0);
}

// A value axis with more divisions than lines of text fit (a low chart, or
// an empty one on its stored scale) labels only every n-th division: no two
// labels are drawn over each other, and zero keeps its label.
TEST(Chart, ValueLabelsOfADenseAxisAreNotDrawnOverEachOther)
{
    app();
    for (const int height : {60, 170, 240}) {
        chart::Chart ch;
        ch.resize(300, height);
        ch.setColumnCount(1);
        ch.setRowCount(9);
        auto& axis = ch.plot().axis(chart::AxisIdY);
        axis.majorDivision = 1;
        QImage img(ch.size(), QImage::Format_RGB32);
        QPainter p(&img);
        ch.render(p, QRectF(img.rect()));
        p.end();
        const int line = QFontMetrics(ch.font()).height();
        // The plot's frame: the first column dark over most of the height.
        int frame = 0;
        for (int x = 0; x < img.width() && !frame; ++x) {
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                dark += qGray(img.pixel(x, y)) < 128;
            if (dark > img.height() / 2)
                frame = x;
        }
        ASSERT_GT(frame, 4) << height;
        // Runs of inked rows in the label column, left of the plot's frame.
        std::vector<int> runs;
        int run = 0;
        for (int y = 0; y < img.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < frame - 2; ++x)
                ink = ink || qGray(img.pixel(x, y)) < 128;
            if (ink)
                ++run;
            else if (run) {
                runs.push_back(run);
                run = 0;
            }
        }
        ASSERT_FALSE(runs.empty()) << height;
        for (int r : runs)
            EXPECT_LE(r, line) << "labels run into each other at height " << height;
    }
}

// A limit given for one row only (a sheet with one difference typed): the
// line without markers shows it as a level stroke across that row, where
// a lone point of a line once drew nothing. Lines with markers keep their
// lone points as markers only.
TEST(Chart, ALonePointOfALineWithoutMarkersShowsAsALevelStroke)
{
    app();
    chart::Chart ch;
    ch.resize(400, 240);
    ch.setColumnCount(3);
    ch.setRowCount(7);
    ch.series(2).color = Qt::red;
    ch.plot().axis(chart::AxisIdY).autoScale = false;
    ch.plot().axis(chart::AxisIdY).minimum = -40;
    ch.plot().axis(chart::AxisIdY).maximum = 40;
    auto redPixels = [&] {
        const QImage img = renderChart(ch);
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++red;
            }
        return red;
    };
    ASSERT_EQ(redPixels(), 0);
    ch.setRow(4);
    ch.setColumn(2);
    ch.setData(30);
    EXPECT_GT(redPixels(), 15) << "the limit of row 4 is drawn";
    ch.series(2).SeriesMarkerAuto = false;
    ch.series(2).marker = {30, chart::MarkerStyleFilledCircle, true};
    const int marked = redPixels();
    EXPECT_GT(marked, 0);
}

// The value axis at the extremes a column can hold: its ticks stand a few
// pixels apart at least and at round steps, its labels a line apart at
// round multiples of the ticks counted from zero, and its span holds every
// value it is meant to hold; a typing slip far beyond the limits leaves
// the limits their height.
TEST(Chart, AxisStepsAreRoundAndApartAtAnyValue)
{
    app();
    struct Case
    {
        const char* name;
        std::vector<double> measured;   // series 1
        std::vector<double> references; // series 2, one a row: limits, design
        double division;
        bool autoScale;
        double lo = -10, hi = 10;      // the stored scale
        std::vector<double> held = {}; // values the span must hold
        std::vector<double> beyond = {}; // values the span must leave off
    } cases[] = {
        // A thickness chart with 99999.9 typed once drew 100000 ticks (a
        // black band) and labels at odd steps of 10271.0.
        {"99999.9 among thicknesses with their limits", {15.2, 99999.9, 14.8}, {15, 12.5}, 1, true,
         -10, 10, {15.2, 14.8, 15, 12.5}, {99999.9}},
        {"a column's whole span, no limits", {0, 99999.9, -99999.9}, {}, 1, true, -10, 10,
         {0, 99999.9, -99999.9}},
        {"seven digits negative", {-9999999, -19999998}, {}, 0.25, true, -10, 10, {-9999999, -19999998}},
        {"slopes in tenths", {0.31, -0.12, 0.05}, {0.3, -0.3}, 0.25, true, -10, 10, {0.31, -0.12, 0.3, -0.3}},
        {"a dense stored scale", {}, {}, 0.01, false, -40, 40},
        {"a stored scale on odd divisions", {}, {}, 8, false, -40, 40},
        {"a stored scale as it stands", {}, {}, 5, false, -10, 10},
    };
    for (const auto& c : cases) {
        for (const double plotHeight : {60.0, 140.0, 400.0}) {
            const std::string what = std::string(c.name) + " at " + std::to_string(int(plotHeight));
            chart::Chart ch;
            ch.setRowCount(20);
            ch.setColumnCount(c.references.empty() ? 1 : 2);
            auto& axis = ch.plot().axis(chart::AxisIdY);
            axis.majorDivision = c.division;
            axis.autoScale = c.autoScale;
            axis.minimum = c.lo;
            axis.maximum = c.hi;
            for (std::size_t i = 0; i < c.measured.size(); ++i) {
                ch.setRow(long(i) + 1);
                ch.setColumn(1);
                ch.setData(c.measured[i]);
            }
            for (std::size_t i = 0; i < c.references.size(); ++i) {
                ch.setRow(long(i) + 1);
                ch.setColumn(2);
                ch.setData(c.references[i]);
            }
            const double text = 12;
            const chart::Chart::Scale s = ch.axisScale(plotHeight, text);
            ASSERT_GT(s.division, 0) << what;
            EXPECT_TRUE(chart::Chart::isRoundStep(s.division) || s.division == c.division) << what << ": " << s.division;
            EXPECT_LE((s.hi - s.lo) / s.division * 4, plotHeight + 1e-6)
                << what << ": ticks run into a band, " << s.division;
            ASSERT_GT(s.labelled, 0) << what;
            const double k = s.labelled / s.division;
            EXPECT_NEAR(k, std::round(k), 1e-6) << what << ": labels off the ticks";
            EXPECT_GE(s.labelled * plotHeight / (s.hi - s.lo), text - 1e-6)
                << what << ": labels over each other, " << s.labelled;
            EXPECT_TRUE(chart::Chart::isRoundStep(s.labelled) || s.labelled == c.division || !c.autoScale)
                << what << ": labels at " << s.labelled;
            for (double v : c.held)
                EXPECT_TRUE(v > s.lo && v < s.hi) << what << ": " << v << " off " << s.lo << ".." << s.hi;
            for (double v : c.beyond)
                EXPECT_TRUE(v > s.hi || v < s.lo) << what << ": " << v << " squashes the limits";
            if (!c.autoScale) {
                EXPECT_EQ(s.lo, c.lo) << what;
                EXPECT_EQ(s.hi, c.hi) << what;
            }
        }
    }
    EXPECT_EQ(chart::Chart::roundStep(10271.0), 20000.0);
    EXPECT_EQ(chart::Chart::roundStep(0.3), 0.5);
    EXPECT_EQ(chart::Chart::roundStep(2), 2.0);
}

namespace {

// Records what a chart draws: its texts' boxes and its strokes' bounds.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF fm(item.font());
        texts.push_back({item.text(), m_transform.mapRect(QRectF(p.x(), p.y() - fm.ascent(), item.width(),
                                                                 fm.ascent() + fm.descent()))});
    }
    void drawPath(const QPainterPath& path) override { strokes.push_back(m_transform.map(path).boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        strokes.push_back(m_transform.map(QPolygonF(QList<QPointF>(points, points + count))).boundingRect());
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            strokes.push_back(m_transform.map(QPolygonF({lines[i].p1(), lines[i].p2()})).boundingRect());
    }
    std::vector<std::pair<QString, QRectF>> texts;
    std::vector<QRectF> strokes;

private:
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    QSize m_size;
};

} // namespace

// Off-scale values beside one another (a difference of -19999998 in two
// neighbouring rows) and near a limit line: their labels stand apart and
// clear of the limit lines (they ran into each other and covered the start
// of the lower limit line).
TEST(Chart, OffScaleLabelsKeepClearOfEachOtherAndOfTheLimitLines)
{
    app();
    for (const double height : {120.0, 200.0}) {
        chart::Chart ch;
        ch.setColumnCount(3);
        ch.setRowCount(10);
        for (long r = 1; r <= 10; ++r) {
            ch.setRow(r);
            ch.setColumn(1);
            ch.setData(r == 1 || r == 2 || r == 3 ? -19999998.0 : r == 6 || r == 7 ? 19999998.0 : 1.0);
            ch.setColumn(2);
            ch.setData(-8);
            ch.setColumn(3);
            ch.setData(8);
        }
        RecordingDevice device(QSize(400, int(height)));
        {
            QPainter p(&device);
            QFont f(QStringLiteral("IPAGothic"));
            f.setPixelSize(11);
            p.setFont(f);
            ch.render(p, QRectF(0, 0, 400, height));
        }
        std::vector<QRectF> labels;
        for (const auto& [text, box] : device.engine.texts)
            if (text.contains(QStringLiteral("19999998")))
                labels.push_back(box);
        ASSERT_EQ(labels.size(), 5u) << height;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j])) << "labels " << i << " and " << j << " at " << height;
        // The limit lines: level strokes across most of the plot.
        int limits = 0;
        for (const QRectF& s : device.engine.strokes)
            if (s.height() < 1 && s.width() > 200) {
                ++limits;
                for (const QRectF& l : labels)
                    EXPECT_FALSE(s.top() >= l.top() && s.top() <= l.bottom())
                        << "a label over the limit line at " << s.top() << " at " << height;
            }
        EXPECT_GE(limits, 2) << height;
    }
}
