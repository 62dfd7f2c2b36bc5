#include "input/OpenLists.h"

#include "forms/OpenList.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

namespace input {

namespace {

class OpenLists : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Polished before it is first shown: the combo has the rule before
        // its list can open.
        if (e->type() == QEvent::Polish)
            if (auto* combo = qobject_cast<QComboBox*>(watched))
                forms::OpenList::of(*combo);
        return false;
    }
};

} // namespace

void leaveOpenListsWithTheirPick()
{
    static QPointer<OpenLists> installed;
    if (installed || !qApp)
        return;
    installed = new OpenLists(qApp);
    qApp->installEventFilter(installed);
}

} // namespace input
