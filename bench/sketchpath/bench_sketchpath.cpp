// The whole path a user waits on when a sheet's stored sketch of 100,000
// figures (50,000 lines, 20,000 arcs, 20,000 circles, 10,000 texts) is
// opened: from the double click on a structure sheet's sketch box to the
// settled editor (the sketch taken from the data file, the working file
// written, fingerprinted and registered, the editor's window made and laid
// out, the file read, the stores filled, the drawing fitted and painted),
// and its closing with no edit back to the settled sheet. Beside each
// opening, in the same run, the editor alone opens a copy of the same file
// over the same main window; the ratio of the two tells what the sheet's
// path adds whatever else the machine is doing. Each stage is timed by the
// mark the program sets where it ends (files/OpeningStages.h): the closing
// table gives each stage's median on both paths, so that the next change
// that slows one stage shows where.
//
// Offscreen by default; run on a display (QT_QPA_PLATFORM=xcb, with a
// window manager) the editor is settled when its window is exposed and has
// been neither laid out nor painted for 300 ms, timed to its last change.
// VELKAN_BENCH_OPENINGS sets the number of openings (5).

#include "ProgramDriver.h"
#include "SketchScreen.h"
#include "SketchSheet.h"

#include "files/OpeningStages.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "shell/frmMain.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"
#include "widget/UCQXCAD.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using sketchscreen::clock_type;

namespace {

double seconds(clock_type::time_point from, clock_type::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

using sketchsheet::median;

// The marks of one opening and closing in the order they came: each stage
// by the name of the mark that ends it.
struct Marks
{
    struct Mark
    {
        std::string name;
        clock_type::time_point at;
        bool begins = false; // begins a span of its own (the closing), no stage of its own
    };
    std::vector<Mark> list;
    void add(const std::string& name, clock_type::time_point at = clock_type::now(), bool begins = false)
    {
        // A stage met again (a second read) keeps its own line.
        std::string n = name;
        for (int k = 2; std::any_of(list.begin(), list.end(), [&](const Mark& m) { return m.name == n; }); ++k)
            n = name + " (" + std::to_string(k) + ")";
        list.push_back({n, at, begins});
    }
};

Marks* gMarks = nullptr;

void record(const char* stage)
{
    if (gMarks)
        gMarks->add(stage);
}

// One path's openings: the times to the settled editor and back to the
// settled caller, and each stage's lengths.
struct Path
{
    std::vector<double> settled, closing;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> stages;

    void take(const Marks& m, clock_type::time_point start)
    {
        clock_type::time_point before = start;
        for (const Marks::Mark& k : m.list) {
            if (k.begins) {
                before = k.at;
                continue;
            }
            if (std::find(order.begin(), order.end(), k.name) == order.end())
                order.push_back(k.name);
            stages[k.name].push_back(seconds(before, k.at));
            before = k.at;
        }
    }
};

struct Bench
{
    QPointer<frmMain> window;
    std::string alone; // a copy of the sketch's file for the editor alone
    Path sheet, editorAlone;
    long figures = 0;
    // Openings whose editor held another count of figures than the sketch
    // has, and openings whose drawing was not painted: a timing of them
    // times something else.
    std::vector<long> wrongCounts;
    int unpainted = 0;
};

// The figures of the bench's sketch (cadfiles::testing::largeSketchDxf's
// default).
constexpr long kSketchFigures = 100000;

Bench* gBench = nullptr;

// Whether a picture of the drawing shows the sketch: its red circles and
// blue arcs (colours 1 and 5), each in at least a thousand pixels. The
// empty paper, its grid and frame have neither.
bool showsTheSketch(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    long red = 0, blue = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            red += r > 200 && g < 80 && b < 80;
            blue += b > 200 && r < 80 && g < 80;
        }
    }
    return red >= 1000 && blue >= 1000;
}

// One opening to its settled screen and its closing with no edit: `open`
// runs the double click (or the editor's own call) and returns when the
// editor has closed.
void openOnce(const std::function<void()>& open, Path& path)
{
    Bench& b = *gBench;
    const bool onDisplay = sketchscreen::onDisplayPlatform();
    Marks marks;
    sketchscreen::DisplayWatch watch, back;
    sketchscreen::MainWindowPaints sheetPaints{b.window->window(), &back};
    clock_type::time_point start, settledAt, closing;
    forms::ModalDriverScope driver([&](QDialog& d) {
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        if (surface)
            surface->installEventFilter(&watch);
        d.installEventFilter(&watch);
        sketchscreen::settle();
        // Offscreen the drawing is painted when it is grabbed; an opening
        // whose grab shows no figure timed something else.
        const QImage painted = surface ? surface->grab().toImage() : QImage();
        if (!showsTheSketch(painted))
            ++b.unpainted;
        settledAt = clock_type::now();
        if (onDisplay) {
            watch.settleOnDisplay(editor);
            settledAt = watch.last;
            if (watch.paints > 0)
                marks.add("drawing painted on the screen", watch.firstPaint);
        }
        marks.add("editor settled", settledAt);
        b.figures = editor.UCQXCAD()->FigureCount();
        if (b.figures != kSketchFigures)
            b.wrongCounts.push_back(b.figures);
        closing = clock_type::now();
        // The closing is timed from the click on 終了, whatever the
        // settling waited for.
        marks.add("closing", closing, true);
        back.start = closing;
        if (onDisplay)
            qApp->installEventFilter(&sheetPaints);
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    gMarks = &marks;
    start = clock_type::now();
    watch.start = start;
    open();
    sketchscreen::settle();
    clock_type::time_point closed = clock_type::now();
    if (onDisplay) {
        back.settleOnDisplay(*b.window->window());
        qApp->removeEventFilter(&sheetPaints);
        closed = std::max(back.last, closing);
    }
    marks.add("caller settled", closed);
    gMarks = nullptr;
    path.settled.push_back(seconds(start, settledAt));
    path.closing.push_back(seconds(closing, closed));
    path.take(marks, start);
}

// Each iteration opens the sketch from the sheet (timed) and then the
// editor alone on its copy, so that both see the same load of the machine.
void BM_DoubleClickToSettledEditor(benchmark::State& state)
{
    Bench& b = *gBench;
    for (auto _ : state) {
        QWidget* form = programtest::shownForm(*b.window);
        QLabel* box = form ? form->findChild<QLabel*>("picMame") : nullptr;
        if (!box) {
            state.SkipWithError("no sketch box");
            return;
        }
        openOnce([&] { QTest::mouseDClick(box, Qt::LeftButton); }, b.sheet);
        state.SetIterationTime(b.sheet.settled.back());
        openOnce(
            [&] {
                sketch::frmEditMamezu editor;
                std::string path = b.alone;
                editor.gfShowForm(b.window->window(), path);
            },
            b.editorAlone);
    }
    state.counters["editor_alone_ms"] = median(b.editorAlone.settled) * 1000;
    state.counters["ratio"] = median(b.sheet.settled) / median(b.editorAlone.settled);
    state.counters["closing_ms"] = median(b.sheet.closing) * 1000;
}

void printStages()
{
    const Bench& b = *gBench;
    std::printf("\nstage by stage, ms: the median, and the sheet's first opening (each stage ends at its mark; the "
                "opening from the double click, the closing from 終了)\n");
    std::printf("%-48s %10s %10s %12s\n", "stage", "sheet", "its first", "editor alone");
    std::vector<std::string> order = b.sheet.order;
    for (const std::string& n : b.editorAlone.order)
        if (std::find(order.begin(), order.end(), n) == order.end())
            order.push_back(n);
    for (const std::string& n : order) {
        const auto cell = [&](const Path& p, bool first = false) {
            const auto it = p.stages.find(n);
            if (it == p.stages.end())
                return std::string("-");
            return std::to_string(std::lround((first ? it->second.front() : median(it->second)) * 1000));
        };
        std::printf("%-48s %10s %10s %12s\n", n.c_str(), cell(b.sheet).c_str(), cell(b.sheet, true).c_str(),
                    cell(b.editorAlone).c_str());
    }
    const auto line = [](const char* name, const Path& p) {
        std::printf("%s: settled", name);
        for (double s : p.settled)
            std::printf(" %.0f", s * 1000);
        std::printf(" ms (median %.0f, slowest %.0f); closing", median(p.settled) * 1000,
                    *std::max_element(p.settled.begin(), p.settled.end()) * 1000);
        for (double s : p.closing)
            std::printf(" %.0f", s * 1000);
        std::printf(" ms (median %.0f)\n", median(p.closing) * 1000);
    };
    std::printf("\n%ld figures, on the %s platform\n", b.figures, qPrintable(QGuiApplication::platformName()));
    line("from the sheet", b.sheet);
    line("the editor alone", b.editorAlone);
    const double ratio = median(b.sheet.settled) / median(b.editorAlone.settled);
    const double slowest = *std::max_element(b.sheet.settled.begin(), b.sheet.settled.end());
    const double slowestClosing = *std::max_element(b.sheet.closing.begin(), b.sheet.closing.end());
    std::printf("the sheet's path to the editor alone: %.2fx (median settled)\n", ratio);
    std::printf("target: every opening under 1 s: %s (slowest %.0f ms); closing under 0.1 s: %s (slowest %.0f ms); "
                "ratio under 1.3: %s\n",
                slowest < 1 ? "met" : "missed", slowest * 1000, slowestClosing < 0.1 ? "met" : "missed",
                slowestClosing * 1000, ratio < 1.3 ? "met" : "missed");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int asked = qEnvironmentVariableIntValue("VELKAN_BENCH_OPENINGS");
    const int openings = asked > 0 ? asked : 5;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};

    const fs::path home = programtest::makeTestHome("velkan-bench-sketchpath");
    Bench bench;
    gBench = &bench;
    const sketchsheet::Sheet sheet = sketchsheet::start(home, bench.window, prompter);
    if (sheet.key.empty())
        return 1;
    bench.alone = sheet.alone;
    // On a display the main window is maximized, as a user works with it.
    if (sketchscreen::onDisplayPlatform()) {
        bench.window->showMaximized();
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    programtest::clickNode(*bench.window, sheet.key);
    sketchscreen::settle();

    // The job's making asked its questions; from here none may come.
    prompter.clear();
    files::gStageRecorder = record;
    benchmark::RegisterBenchmark("BM_DoubleClickToSettledEditor", BM_DoubleClickToSettledEditor)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(openings);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    files::gStageRecorder = nullptr;
    if (!bench.sheet.settled.empty() && !bench.editorAlone.settled.empty())
        printStages();

    // A timing counts only when every opening read the whole sketch and no
    // message stood in its way (a message answered by the script would be
    // timed as part of the opening).
    int failed = 0;
    if (bench.sheet.settled.size() != std::size_t(openings) || bench.editorAlone.settled.size() != std::size_t(openings)) {
        std::fprintf(stderr, "FAILED: %zu and %zu openings of %d were timed\n", bench.sheet.settled.size(),
                     bench.editorAlone.settled.size(), openings);
        failed = 1;
    }
    for (long n : bench.wrongCounts) {
        std::fprintf(stderr, "FAILED: an opening held %ld figures, not %ld\n", n, kSketchFigures);
        failed = 1;
    }
    if (bench.unpainted > 0) {
        std::fprintf(stderr, "FAILED: %d openings of %d did not paint the drawing\n", bench.unpainted,
                     2 * openings);
        failed = 1;
    }
    for (const auto& q : prompter.questions()) {
        std::fprintf(stderr, "FAILED: a message was answered: %s\n", q.text.c_str());
        failed = 1;
    }

    sketchsheet::finish(home, bench.window, prompter);
    return failed;
}
