#include "forms/StartOnceLeft.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace forms {

namespace {

class StartOnceLeft : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::FocusOut || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason)
            return false;
        // A list's line is left through its list.
        QLineEdit* box = qobject_cast<QLineEdit*>(watched);
        if (auto* list = qobject_cast<QComboBox*>(watched))
            box = list->lineEdit();
        if (!box || box->property("wrapsFromStart").toBool())
            return false;
        // Once the box has done with its leaving (a form may give it its
        // text in another form then), and unless the keyboard came back.
        QPointer<QLineEdit> left(box);
        QMetaObject::invokeMethod(
            box,
            [left] {
                QWidget* keys = left && left->focusProxy() ? left->focusProxy() : left.data();
                if (left && !keys->hasFocus())
                    left->setCursorPosition(0);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void showStartOnceLeft()
{
    static const char* const Name = "startOnceLeft";
    if (!qApp || qApp->findChild<StartOnceLeft*>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new StartOnceLeft(qApp);
    filter->setObjectName(QString::fromLatin1(Name));
    qApp->installEventFilter(filter);
}

} // namespace forms
