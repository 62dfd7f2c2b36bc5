/*
 * Paints the splash picture in memory and shows it in a frameless window that a timer, a click or
 * the start-up hook closes. Closing deletes the window, and s_current, a QPointer, then becomes
 * null, so the closing hook may run after the splash has gone.
 */
#include "shell/frmSplash.h"

#include "core/Mod_Main.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash");
    setAttribute(Qt::WA_DeleteOnClose);
    QPixmap picture(420, 260);
    picture.fill(QColor(24, 66, 120));
    {
        // The painter ends with this block, before the label takes the picture.
        QPainter p(&picture);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(22);
        p.setFont(f);
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("公共工事ベルカン"));
    }
    m_picture = new QLabel(this);
    m_picture->setObjectName("Picture1");
    m_picture->setPixmap(picture);
    // The label covers the whole window, so presses land on it first.
    m_picture->installEventFilter(this);
    m_picture->resize(picture.size());
    // The window is the picture less 10 twips each way.
    resize(picture.width() - 1, picture.height() - 1);
    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer");
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &frmSplash::Timer_Timer);
    m_timer->start();
    s_current = this;
}

void frmSplash::Timer_Timer()
{
    // First true on tick 26, after about 5.2 seconds.
    if (++m_ticks > 25)
        close();
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

bool frmSplash::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return false;
}

void frmSplash::installStartupHooks()
{
    // No owner is needed, since the window deletes itself when closed.
    Mod_Main::startupHooks().showSplash = [] { (new frmSplash)->show(); };
    Mod_Main::startupHooks().closeSplash = [] {
        if (s_current)
            s_current->close();
    };
}
