#include "forms/Twips.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace forms {

int pixelsOfTwips(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixelX));
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(pixelsOfTwips(left), pixelsOfTwips(top), pixelsOfTwips(width), pixelsOfTwips(height));
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

namespace {

// Runs keepOnScreen after the next showing of its window, once.
class OnScreenWhenShown : public QObject
{
public:
    explicit OnScreenWhenShown(QWidget& window) : QObject(&window), m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            QWidget* window = m_window;
            // After the show has been handled: the window has its size, and
            // its frame once the window system has mapped it.
            QTimer::singleShot(0, window, [window] { keepOnScreen(*window); });
            QTimer::singleShot(100, window, [window] { keepOnScreen(*window); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void keepOnScreenWhenShown(QWidget& window)
{
    for (QObject* child : window.children())
        if (dynamic_cast<OnScreenWhenShown*>(child))
            return;
    new OnScreenWhenShown(window);
}

void keepOnScreen(QWidget& window)
{
    // The window system's frame as it stands once the window is shown.
    QWindow* handle = window.isVisible() ? window.windowHandle() : nullptr;
    const QRect frame = handle ? handle->frameGeometry() : window.frameGeometry();
    QScreen* on = QGuiApplication::screenAt(frame.center());
    if (!on)
        on = QGuiApplication::screenAt(frame.topLeft());
    if (!on)
        on = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!on)
        return;
    const QRect room = on->availableGeometry();
    QPoint at = frame.topLeft();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - frame.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - frame.height())));
    if (at == frame.topLeft())
        return;
    if (handle) // the window's own place: its frame's less the frame's margins
        handle->setPosition(at + (handle->geometry().topLeft() - frame.topLeft()));
    else
        window.move(at);
}

} // namespace forms
