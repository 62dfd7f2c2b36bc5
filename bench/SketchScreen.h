#pragma once

// When the sketch editor's screen is settled, for the benchmarks that open a
// sketch in the running program: offscreen when the events have run out, on
// a window system (with a window manager) when the window is exposed and
// neither it nor its drawing has been laid out or painted for a while.

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace sketchscreen {

using clock_type = std::chrono::steady_clock;

// Until the event loop has nothing left: what the user sees is then final.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

inline bool onDisplayPlatform()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// On a window system the editor's window is mapped, framed and sized by the
// window manager after it is shown, and each new size may lay out and paint
// the drawing again. Counts the layouts (resizes) and paints of the widgets
// it watches, and when the first paint and the last change happened.
struct DisplayWatch : QObject
{
    clock_type::time_point start, last, firstPaint;
    int resizes = 0, paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            ++resizes, last = clock_type::now();
        else if (e->type() == QEvent::Paint) {
            if (paints++ == 0)
                firstPaint = clock_type::now();
            last = clock_type::now();
        }
        return false;
    }
    // Runs the events until the window is exposed and quiet for `quiet` ms
    // (at most 5 s); the time of the last change, from `start`.
    double settleOnDisplay(QWidget& window, int quiet = 300)
    {
        last = clock_type::now();
        const auto limit = clock_type::now() + std::chrono::seconds(5);
        while (clock_type::now() < limit) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            const bool exposed = window.windowHandle() && window.windowHandle()->isExposed();
            if (exposed && clock_type::now() - last > std::chrono::milliseconds(quiet))
                break;
        }
        return std::chrono::duration<double>(last - start).count();
    }
};

// Paints of the main window's widgets (the sheet drawn again after a
// close), told to a watch.
struct MainWindowPaints : QObject
{
    QWidget* main;
    DisplayWatch* watch;
    MainWindowPaints(QWidget* m, DisplayWatch* w) : main(m), watch(w) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == main)
            watch->eventFilter(o, e);
        return false;
    }
};

} // namespace sketchscreen
