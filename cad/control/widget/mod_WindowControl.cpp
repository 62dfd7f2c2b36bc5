/*
 * Keeps one tool window above the others and remembers the owner form that gets activation back.
 * gsSubClassToolWindow sets and clears this shared pair, which gfActivateOwnerWindow and
 * toolWindow then read.
 */
#include "widget/mod_WindowControl.h"

#include <QPointer>
#include <QWidget>

namespace qxcad::mod_WindowControl {

namespace {

QPointer<QWidget>& owner()
{
    // QPointer turns null once its widget is destroyed, so a deleted owner reads as none.
    static QPointer<QWidget> w;
    return w;
}

QPointer<QWidget>& tool()
{
    static QPointer<QWidget> w;
    return w;
}

// Changing the flags of a shown window hides it; it is shown again in place.
void setOnTop(QWidget* window, bool onTop)
{
    if (!window)
        return;
    const bool shown = window->isVisible();
    // Read before the flag change, because the window is placed here again afterwards.
    const QPoint at = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->move(at);
    if (shown || onTop)
        window->show();
}

} // namespace

void gsSubClassToolWindow(QWidget* window, short mode, QWidget* ownerWindow)
{
    if (mode == 1 || mode == 2) {
        owner() = ownerWindow;
        // The owner above is replaced on each such call, but while one tool window lives a second
        // is not taken in.
        if (!tool()) {
            tool() = window;
            gsSetWindowTopMost(window);
        }
        if (mode == 2)
            gfActivateOwnerWindow();
        return;
    }
    owner() = nullptr;
    // A window that was never taken in keeps its own handling.
    if (window && window == tool()) {
        tool() = nullptr;
        gsSetWindowNoTopMost(window);
    }
}

long gfActivateOwnerWindow()
{
    if (!owner())
        return -1;
    owner()->activateWindow();
    return 0;
}

void gsSetWindowTop(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
}

void gsSetWindowTopMost(QWidget* window) { setOnTop(window, true); }

void gsSetWindowNoTopMost(QWidget* window)
{
    if (window && (window->windowFlags() & Qt::WindowStaysOnTopHint))
        setOnTop(window, false);
}

QWidget* toolWindow() { return tool(); }

} // namespace qxcad::mod_WindowControl
