#pragma once

// The tips a user was shown at any moment, whatever hides them after (the
// next key, a menu that closes, the pointer leaving).

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QToolTip>

namespace typingtest {

class TipWatch : public QObject
{
public:
    TipWatch() { qApp->installEventFilter(this); }
    ~TipWatch() override { qApp->removeEventFilter(this); }
    // Each showing of a tip once, however often it is looked at: a word
    // told twice is two showings.
    void poll()
    {
        if (QToolTip::isVisible() && !QToolTip::text().isEmpty() &&
            !(m_recorded && QToolTip::text() == m_last)) {
            seen << QToolTip::text();
            m_last = QToolTip::text();
            m_recorded = true;
        }
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->inherits("QTipLabel")) {
            if (e->type() == QEvent::Show) {
                m_recorded = false;
                poll();
            } else if (e->type() == QEvent::Hide) {
                m_recorded = false;
            }
        }
        return false;
    }

private:
    bool m_recorded = false; // the tip in view is in `seen`
    QString m_last;
};

} // namespace typingtest
