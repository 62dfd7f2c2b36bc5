#pragma once

// The hourglass pointer over the whole program while a long step runs: shown
// from on() until off() or the end of the scope, on every path. Scopes nest.

#include <QApplication>

namespace forms {

class BusyPointer
{
public:
    explicit BusyPointer(bool now = true)
    {
        if (now)
            on();
    }
    ~BusyPointer() { off(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    void on()
    {
        if (!m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_on = true;
    }
    void off()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = false;
};

} // namespace forms
