/*
 * Turns two signs of activity, a WindowActivate event on the watched object and the application
 * becoming active, into callbacks. Both queue the callback and ask installed() again when it runs,
 * so a hook taken off in between stays silent. install and remove build on takeOff and putBack,
 * which keep m_active in step with the event filter.
 */
#include "process/ActivationHook.h"

#include <QEvent>
#include <QGuiApplication>

namespace process {

ActivationHook::ActivationHook()
{
    // Needs the application object to exist already; without one, only window events are noticed.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &ActivationHook::applicationStateChanged);
}

ActivationHook::~ActivationHook()
{
    remove();
}

void ActivationHook::install(QObject* window)
{
    remove();
    m_window = window;
    putBack();
}

void ActivationHook::remove()
{
    takeOff();
    m_window = nullptr;
}

void ActivationHook::takeOff()
{
    if (m_window && m_active)
        m_window->removeEventFilter(this);
    // Cleared even when the window is already destroyed and m_window is null, so a later putBack
    // can install again.
    m_active = false;
}

void ActivationHook::putBack()
{
    if (m_window && !m_active) {
        m_window->installEventFilter(this);
        m_active = true;
    }
}

bool ActivationHook::eventFilter(QObject* watched, QEvent* event)
{
    // The window handles the event first, as the replaced procedure did:
    // the notice runs from the event loop once the event is done.
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (installed() && onWindowActivated)
                    onWindowActivated();
            },
            Qt::QueuedConnection);
    return false;
}

void ActivationHook::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (installed() && onApplicationActivated)
                    onApplicationActivated();
            },
            Qt::QueuedConnection);
}

} // namespace process
