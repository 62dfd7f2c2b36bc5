/*
 * Runs an action at once, or holds it back while a menu or no visible window has the keyboard; a
 * focus signal and a timer then race to run it once.
 */
#include "forms/AfterMenu.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace forms {

void whenKeyboardBack(QWidget& w, QObject* context, std::function<void()> run)
{
    QWindow* own = w.window()->windowHandle();
    QWindow* holder = QGuiApplication::focusWindow();
    const bool menuHolds = own && own->isVisible() && holder != own &&
                           (!holder || holder->type() == Qt::Popup || !holder->isVisible());
    if (!menuHolds) {
        run();
        return;
    }
    // As a child of the context it dies with it, taking the connection and pending timers along.
    auto* once = new QObject(context);
    // Shared by the copies of go, so the first to fire wins and later ones return.
    const auto done = std::make_shared<bool>(false);
    const auto go = [once, done, run = std::move(run)] {
        if (*done)
            return;
        *done = true;
        once->deleteLater();
        run();
    };
    // Run after the window's activation has reached its widgets, which
    // close any tip shown before.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, once,
                     [own, once, go](QWindow* now) {
                         if (now == own)
                             QTimer::singleShot(0, once, go);
                     });
    if (!holder || !holder->isVisible())
        own->requestActivate();
    QTimer::singleShot(300, once, go);
}

} // namespace forms
