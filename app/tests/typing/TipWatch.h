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
    void poll()
    {
        if (QToolTip::isVisible() && !QToolTip::text().isEmpty())
            seen << QToolTip::text();
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->inherits("QTipLabel"))
            poll();
        return false;
    }
};

} // namespace typingtest
