// A sketch of 100,000 figures (50,000 lines, 20,000 arcs, 20,000 circles,
// 10,000 texts) stored as a structure sheet's free sketch, opened from the
// program as a user opens it, five times in one run: the double click on
// the sheet's sketch box, the editor's window shown, its drawing painted
// with nothing left to do (settled), and 終了 with no edit back to the sheet
// settled. Beside each, the editor alone opens a copy of the same file over
// the same main window (no sheet, no stored sketch handed out), so that the
// ratio of the two tells what the sheet's path adds whatever else the
// machine is doing. The program runs offscreen on a program folder of its
// own laid out from the build's data files. Each line gives one opening;
// the closing lines give the medians and the ratios. Run on a display
// (QT_QPA_PLATFORM=xcb, with a window manager) each opening also tells when
// the editor's window settled there and how often it was laid out and
// painted after it ran; VELKAN_BENCH_MAXIMIZED maximizes the main window.

#include "BenchTiming.h"
#include "ProgramDriver.h"
#include "SketchScreen.h"
#include "SketchSheet.h"

#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "menubar/UCMENUBOX.h"
#include "shell/frmMain.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"
#include "widget/UCQXCAD.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

using sketchsheet::median;

using sketchscreen::DisplayWatch;
using sketchscreen::MainWindowPaints;
using sketchscreen::onDisplayPlatform;
using sketchscreen::settle;

// A line drawn as a user draws it: the 直線 button, then a drag across the
// drawing from a quarter in to three quarters in.
bool drawALine(sketch::frmEditMamezu& editor)
{
    const long id = editor.item(QStringLiteral("mnuMakeLine"))->property("velkanMenuCommandId").toLongLong();
    auto* button = editor.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
    QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
    if (!button || !surface)
        return false;
    button->click();
    const QPoint a(surface->width() / 4, surface->height() / 4), b(surface->width() * 3 / 4, surface->height() * 3 / 4);
    const auto mouse = [surface](QEvent::Type type, Qt::MouseButtons held, QPoint p) {
        const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent ev(type, QPointF(p), QPointF(surface->mapToGlobal(p)), pressed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &ev);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, a);
    mouse(QEvent::MouseMove, Qt::LeftButton, b);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, b);
    mouse(QEvent::MouseMove, Qt::NoButton, b);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};

    const fs::path home = programtest::makeTestHome("velkan-bench-sketch");
    QPointer<frmMain> window;
    const sketchsheet::Sheet sheet = sketchsheet::start(home, window, prompter);
    if (sheet.key.empty())
        return 1;
    // VELKAN_BENCH_MAXIMIZED on a display: the main window maximized, as a
    // user works with it; the editor then opens maximized and is framed by
    // the window manager.
    if (onDisplayPlatform() && qEnvironmentVariableIsSet("VELKAN_BENCH_MAXIMIZED")) {
        window->showMaximized();
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    programtest::clickNode(*window, sheet.key);
    settle();
    // The editor alone opens a copy of the file the sheet hands out.
    const std::string alone = sheet.alone;

    struct Times
    {
        std::vector<double> window, settled, back, display, backDisplay;
        std::vector<int> resizes, paints;
    } program, editorAlone;
    const bool onDisplay = onDisplayPlatform();
    long figures = 0;
    // One opening to its settled screen and closed with no edit: the times
    // from `start` to the window and to the settled screen, and from the
    // close to the caller settled.
    // With `edit`, a line is drawn before 終了, which stores the sketch and
    // draws the sheet again; on a display the closing is then settled when
    // the main window has been quiet for a while.
    const auto open = [&](const std::function<void()>& doubleClick, Times& t, bool edit = false) {
        clock_type::time_point start, closing;
        double shown = -1, settled = -1;
        DisplayWatch watch, back;
        MainWindowPaints sheetPaints{window->window(), &back};
        forms::ModalDriverScope driver([&](QDialog& d) {
            // Watched from the moment the window runs: later layouts come
            // from the window manager's sizes.
            if (onDisplay) {
                d.installEventFilter(&watch);
                if (QWidget* surface = static_cast<sketch::frmEditMamezu&>(d).UCQXCAD()->findChild<QWidget*>(
                        QStringLiteral("picBase")))
                    surface->installEventFilter(&watch);
            }
            shown = benchtiming::seconds(start);
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            settle();
            QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
            const QImage painted = surface ? surface->grab().toImage() : QImage();
            settled = painted.isNull() ? -1 : benchtiming::seconds(start);
            if (onDisplay) {
                t.display.push_back(watch.settleOnDisplay(editor));
                t.resizes.push_back(watch.resizes);
                t.paints.push_back(watch.paints);
            }
            figures = editor.UCQXCAD()->FigureCount();
            if (edit) {
                drawALine(editor);
                settle();
            }
            closing = clock_type::now();
            back.start = closing;
            if (onDisplay)
                qApp->installEventFilter(&sheetPaints);
            editor.item(QStringLiteral("mnuFileExit"))->trigger();
        });
        start = clock_type::now();
        watch.start = start;
        doubleClick();
        settle();
        t.window.push_back(shown);
        t.settled.push_back(settled);
        t.back.push_back(benchtiming::seconds(closing));
        if (onDisplay) {
            t.backDisplay.push_back(back.settleOnDisplay(*window->window()));
            qApp->removeEventFilter(&sheetPaints);
        }
    };
    for (int n = 0; n < openings; ++n) {
        QWidget* form = programtest::shownForm(*window);
        QLabel* box = form ? form->findChild<QLabel*>("picMame") : nullptr;
        if (!box) {
            std::fprintf(stderr, "no sketch box\n");
            return 1;
        }
        open([&] { QTest::mouseDClick(box, Qt::LeftButton); }, program);
        open(
            [&] {
                sketch::frmEditMamezu editor;
                std::string path = alone;
                editor.gfShowForm(window->window(), path);
            },
            editorAlone);
        std::printf("opening %d: window %.0f ms, settled %.0f ms; closing to the sheet settled %.0f ms; "
                    "the editor alone: window %.0f ms, settled %.0f ms\n",
                    n + 1, program.window.back() * 1000, program.settled.back() * 1000,
                    program.back.back() * 1000, editorAlone.window.back() * 1000,
                    editorAlone.settled.back() * 1000);
        if (onDisplay)
            std::printf("  on the display: settled %.0f ms (%d resizes, %d paints); the editor alone %.0f ms (%d "
                        "resizes, %d paints)\n",
                        program.display.back() * 1000, program.resizes.back(), program.paints.back(),
                        editorAlone.display.back() * 1000, editorAlone.resizes.back(), editorAlone.paints.back());
        std::fflush(stdout);
    }
    std::printf("figures: %ld\n", figures);
    std::printf("median: window %.0f ms, settled %.0f ms, closing %.0f ms\n", median(program.window) * 1000,
                median(program.settled) * 1000, median(program.back) * 1000);
    std::printf("the editor alone, median: window %.0f ms, settled %.0f ms, closing %.0f ms\n",
                median(editorAlone.window) * 1000, median(editorAlone.settled) * 1000,
                median(editorAlone.back) * 1000);
    std::printf("the sheet's path to the editor alone: first opening %.2fx (settled), median %.2fx (window), "
                "%.2fx (settled)\n",
                program.settled.front() / editorAlone.settled.front(),
                median(program.window) / median(editorAlone.window),
                median(program.settled) / median(editorAlone.settled));
    if (onDisplay) {
        const double slowestShown = *std::max_element(program.display.begin(), program.display.end());
        std::printf("on the display (%s), median settled %.0f ms, slowest %.0f ms\n",
                    qPrintable(QGuiApplication::platformName()), median(program.display) * 1000, slowestShown * 1000);
    }
    // Then a line drawn at each opening and stored at its 終了: every
    // opening but the first follows a stored edit (the sketch is then the
    // editor's own writing of it), and every closing but the last stores one.
    Times edited;
    std::vector<double> afterEdit, editClosing;
    for (int n = 0; n <= openings; ++n) {
        QWidget* form = programtest::shownForm(*window);
        QLabel* box = form ? form->findChild<QLabel*>("picMame") : nullptr;
        if (!box) {
            std::fprintf(stderr, "no sketch box\n");
            return 1;
        }
        const bool edit = n < openings;
        open([&] { QTest::mouseDClick(box, Qt::LeftButton); }, edited, edit);
        const double shownAt = onDisplay ? edited.display.back() : edited.settled.back();
        const double closedAt = onDisplay ? edited.backDisplay.back() : edited.back.back();
        if (n > 0)
            afterEdit.push_back(shownAt);
        if (edit)
            editClosing.push_back(closedAt);
        std::printf("edit %d: %s, %ld figures: window %.0f ms, settled %.0f ms; closing %s %.0f ms\n", n + 1,
                    n > 0 ? "opening after a stored edit" : "opening", figures, edited.window.back() * 1000,
                    edited.settled.back() * 1000, edit ? "with a line drawn, stored, the sheet settled" : "with no edit",
                    edited.back.back() * 1000);
        if (onDisplay)
            std::printf("  on the display: settled %.0f ms (%d resizes, %d paints); closing settled %.0f ms\n",
                        edited.display.back() * 1000, edited.resizes.back(), edited.paints.back(),
                        edited.backDisplay.back() * 1000);
        std::fflush(stdout);
    }
    std::printf("after a stored edit, median: opening settled %.0f ms, slowest %.0f ms; closing with an edit %.0f ms, "
                "slowest %.0f ms%s\n",
                median(afterEdit) * 1000, *std::max_element(afterEdit.begin(), afterEdit.end()) * 1000,
                median(editClosing) * 1000, *std::max_element(editClosing.begin(), editClosing.end()) * 1000,
                onDisplay ? " (on the display)" : "");
    const double slowest = *std::max_element(program.window.begin(), program.window.end());
    std::printf("target: every opening's window under 1 s: %s (slowest %.0f ms)\n", slowest < 1 ? "met" : "missed",
                slowest * 1000);
    sketchsheet::finish(home, window, prompter);
    return 0;
}
