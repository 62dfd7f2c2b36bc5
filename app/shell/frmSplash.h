#pragma once

// The splash window shown during start-up: it closes itself after 26 ticks
// of 200 ms, or at once when it is clicked.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class frmSplash : public QWidget
{
    Q_OBJECT
public:
    frmSplash();
    // Makes the start-up show and close the splash.
    static void installStartupHooks();
    static frmSplash* current() { return s_current; }
    int ticks() const { return m_ticks; }
    QTimer* timer() const { return m_timer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer_Timer();

    QLabel* m_picture;
    QTimer* m_timer;
    int m_ticks = 0;
    static inline QPointer<frmSplash> s_current;
};
