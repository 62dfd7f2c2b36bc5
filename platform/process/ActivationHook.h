#pragma once

// Tells when the user comes back to the program: the watched window became
// active, or the application became the active one. It takes the place of a
// window procedure put on the main window; like one it can be taken off for
// a moment (while a question is shown) and put back.

#include <QObject>
#include <QPointer>
#include <functional>

namespace process {

class ActivationHook : public QObject
{
    Q_OBJECT
public:
    ActivationHook();
    ~ActivationHook() override;

    std::function<void()> onWindowActivated;
    std::function<void()> onApplicationActivated;

    // Puts the hook on `window` (removing it from any earlier one).
    void install(QObject* window);
    // Removes the hook and forgets the window.
    void remove();
    // Takes the hook off but remembers the window; putBack installs it again.
    void takeOff();
    void putBack();

    bool installed() const { return m_active && m_window; }
    QObject* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);

    QPointer<QObject> m_window;
    bool m_active = false;
};

} // namespace process
