// 100,000 stored lines painted into a 1600 x 1000 image: the whole road of a
// paint (the store's walk, the figure callbacks, the dispatcher, the screen
// device and the picture box) beside a plain QPainter loop drawing the same
// lines with one pen; and 100,000 figures of mixed kinds (texts, arcs,
// polylines, dimensions) beside a plain QPainter loop drawing the same
// shapes and texts. Prints both pairs and their ratios. Untargeted: the
// lines at a zoom of 20 (most of them off the view). With CADPAINT_IMAGES set
// to a folder, the mixed drawing's pictures are saved there at four zooms.

#include "CadBenchHosts.h"
#include "api/Convert.h"
#include "api/HostObjects.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "output/OutputSlots.h"
#include "output/testing/MixedDrawing.h"
#include "output/testing/OutputTestRoot.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kLines = 100000;
constexpr short kScale = 100;

struct Line
{
    double x1, y1, x2, y2;
};

const std::vector<Line>& lines()
{
    static const std::vector<Line> all = [] {
        std::mt19937 random(20);
        std::uniform_real_distribution<double> x(0, 297.0 * kScale), y(0, 210.0 * kScale), d(-2000, 2000);
        std::vector<Line> out;
        for (int i = 0; i < kLines; ++i) {
            const double ax = x(random), ay = y(random);
            out.push_back({ax, ay, ax + d(random), ay + d(random)});
        }
        return out;
    }();
    return all;
}

std::unique_ptr<cadoutput::testing::OutputTestRoot> storedLines(bool mixed)
{
    auto root = std::make_unique<cadoutput::testing::OutputTestRoot>(1600, 1000, 297, 210, kScale);
    cadstore::clsDataBase& db = root->db();
    int i = 0;
    for (const Line& l : lines()) {
        if (mixed && i % 4 == 1) {
            db.gfSetCircle(cadstore::FidCircle, {l.x1, l.y1, 0, 1002}, {l.x1 + 300, l.y1, 0, 1003},
                           {l.x1, l.y1 + 300, 0, 1003});
        } else if (mixed && i % 4 == 2) {
            db.gfSetText(cadstore::FidText, "No.1", 1, {l.x1, l.y1, 0, 1002}, {l.x1 + 800, l.y1, 0, 1003},
                         {l.x1 + 800, l.y1 + 250, 0, 1003}, {l.x1, l.y1 + 250, 0, 1003});
        } else {
            db.gsSetLineTypeAttribute(short(mixed && i % 4 == 3 ? 1 : 0));
            db.gfSetLine(cadstore::FidLine, {l.x1, l.y1, 0, 1002}, {l.x2, l.y2, 0, 1005});
        }
        ++i;
    }
    return root;
}

using benchhosts::Bar;
using benchhosts::Box;
using benchhosts::Form;
using benchhosts::Ui;

// The engine root with the output side in its slots, 100,000 stored lines
// (or as many figures of mixed kinds).
struct Engine
{
    explicit Engine(bool mixed = false, int count = kLines)
        : box(1600, 1000), root([](cadapi::CadSlot s) { return cadoutput::makeOutputObject(s); })
    {
        root.setUi(&ui);
        root.setOwnerForm(&form);
        root.setPictureBox(&box);
        root.setObjHScrollBar(&hbar);
        root.setObjVScrollBar(&vbar);
        root.gsSystemStart();
        root.clsConvert()->setIntScaleRate(kScale);
        cadstore::clsDataBase& db = *root.clsDataBase();
        if (mixed) {
            cadoutput::testing::storeMixedFigures(db, cadoutput::testing::mixedFigures(count, kScale));
            return;
        }
        for (const Line& l : lines())
            db.gfSetLine(cadstore::FidLine, {l.x1, l.y1, 0, 1002}, {l.x2, l.y2, 0, 1005});
    }
    Ui ui;
    Form form;
    Box box;
    Bar hbar, vbar;
    cadcontrol::clsCadMain root;
};

void BM_EngineRootPaintAll(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state) {
        engine.root.clsOutputFigure()->gsPaintAll();
        benchmark::DoNotOptimize(engine.box.surfaceBox.image().constBits());
    }
    // The lines must have reached the image.
    const QImage& image = engine.box.surfaceBox.image();
    long dark = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            dark += qGray(image.pixel(x, y)) < 128;
    state.counters["dark_share"] = double(dark) / (double(image.width() / 4) * (image.height() / 4));
    state.counters["lines_per_second"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintAllStoredLines(benchmark::State& state)
{
    auto root = storedLines(false);
    for (auto _ : state) {
        root->figure.gsPaintAll();
        benchmark::DoNotOptimize(root->box().image().constBits());
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainQPainterLines(benchmark::State& state)
{
    // The same lines, mapped to pixels as the view maps them.
    auto root = storedLines(false);
    gdi::PictureBox& box = root->box();
    root->figure.gsPaintAll(); // sets the user scale of the view
    std::vector<QLineF> pixels;
    for (const Line& l : lines())
        pixels.emplace_back(box.toPixels(l.x1, root->gfChangePosY(l.y1)),
                            box.toPixels(l.x2, root->gfChangePosY(l.y2)));
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        for (const QLineF& l : pixels)
            p.drawLine(l);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintAllMixedDrawing(benchmark::State& state)
{
    auto root = storedLines(true);
    for (auto _ : state) {
        root->figure.gsPaintAll();
        benchmark::DoNotOptimize(root->box().image().constBits());
    }
}

void BM_PaintAllZoom20(benchmark::State& state)
{
    auto root = storedLines(false);
    double x1, y1, x2, y2;
    root->gsGetWindowPort(x1, y1, x2, y2);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hw = (x2 - x1) / 40, hh = (y2 - y1) / 40;
    root->gsSetWindowPort(cx - hw, cy - hh, cx + hw, cy + hh);
    for (auto _ : state) {
        root->figure.gsPaintAll();
        benchmark::DoNotOptimize(root->box().image().constBits());
    }
}

// The mixed drawing through the whole engine root, as the control's redraw
// after a wheel zoom paints it.
void BM_EngineRootPaintAllMixed(benchmark::State& state)
{
    Engine engine(true);
    for (auto _ : state) {
        engine.root.clsOutputFigure()->gsPaintAll();
        benchmark::DoNotOptimize(engine.box.surfaceBox.image().constBits());
    }
    state.counters["figures_per_second"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same figures drawn straight with QPainter at the view's scale: the
// texts at their box's height, the arcs, the zigzags, and each dimension's
// line, extension lines, arrow strokes and value.
void BM_PlainQPainterMixed(benchmark::State& state)
{
    Engine engine(true);
    engine.root.clsOutputFigure()->gsPaintAll(); // sets the user scale of the view
    const gdi::PictureBox& box = engine.box.surfaceBox;
    cadapi::Convert* cv = engine.root.clsConvert();
    const auto px = [&](double x, double y) { return box.toPixels(x, cv->gfChangePosY(y)); };
    const auto shapes = cadoutput::testing::plainShapes(cadoutput::testing::mixedFigures(kLines, kScale), px);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        cadoutput::testing::paintPlain(image, shapes);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["figures_per_second"] =
        benchmark::Counter(double(kLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EngineRootPaintAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintAllStoredLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainQPainterLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintAllMixedDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintAllZoom20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineRootPaintAllMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainQPainterMixed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mixed drawing as the engine paints it, whole and a sparse one of 2,000
// figures where each figure can be seen, at zooms from half the paper to
// sixteen times, into DIR (from CADPAINT_IMAGES): pictures to compare before
// and after a change of the paint path.
void saveMixedImages(const QString& dir)
{
    for (const int count : {kLines, 2000}) {
        Engine engine(true, count);
        double x1, y1, x2, y2;
        engine.root.clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
        for (const double zoom : {0.5, 1.0, 2.0, 4.0, 16.0}) {
            engine.root.clsConvert()->gsSetWindowPort(cx - hw / zoom, cy - hh / zoom, cx + hw / zoom, cy + hh / zoom);
            engine.root.clsOutputFigure()->gsPaintAll();
            engine.box.surfaceBox.image().save(
                QString("%1/mixed-%2-%3.png").arg(dir).arg(count).arg(int(zoom * 100)));
        }
    }
}

// Keeps the mean real time of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times, cpuTimes;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpuTimes[r.benchmark_name()] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratio of two runs' times, on the clock and of the processor (the
    // second holds on a machine busy with other work); false without both.
    bool ratio(const char* engine, const char* plain, double& clock, double& processor) const
    {
        const auto e = times.find(engine), p = times.find(plain);
        const auto ec = cpuTimes.find(engine), pc = cpuTimes.find(plain);
        if (e == times.end() || p == times.end() || !(p->second > 0) || !(pc->second > 0))
            return false;
        clock = e->second / p->second;
        processor = ec->second / pc->second;
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double clock = 0, processor = 0;
    if (reporter.ratio("BM_EngineRootPaintAll/real_time", "BM_PlainQPainterLines/real_time", clock, processor))
        std::printf("RATIO gsPaintAll / plain QPainter = %.2f, of the processor %.2f (target at most 3)\n", clock,
                    processor);
    if (reporter.ratio("BM_EngineRootPaintAllMixed/real_time", "BM_PlainQPainterMixed/real_time", clock, processor))
        std::printf("RATIO mixed drawing gsPaintAll / plain QPainter = %.2f, of the processor %.2f (target at most 3)\n",
                    clock, processor);
    if (const QString dir = qEnvironmentVariable("CADPAINT_IMAGES"); !dir.isEmpty())
        saveMixedImages(dir);
    benchmark::Shutdown();
    return 0;
}
