/*
 * Numbers menu actions on request and later finds them by that number to trigger them. The number
 * lives in a property of the action itself, so no table has to be kept in step.
 */
#include "forms/MenuCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace forms {

namespace {

const char* const kIdProperty = "velkanMenuCommandId";

QAction* findIn(const QList<QAction*>& actions, long id)
{
    for (QAction* a : actions) {
        // An action without a number reads as 0, an id sendMenuCommand has already refused.
        if (a->property(kIdProperty).toLongLong() == id && !a->menu())
            return a;
        if (QMenu* m = a->menu())
            if (QAction* found = findIn(m->actions(), id))
                return found;
    }
    return nullptr;
}

} // namespace

long menuCommandId(QAction* action)
{
    if (!action)
        return 0;
    if (action->menu())
        return -1;
    if (action->isSeparator())
        return 0;
    // One counter serves all windows: the first action numbered gets 1000, the next 1001.
    static long next = 1000;
    const QVariant v = action->property(kIdProperty);
    if (v.isValid())
        return long(v.toLongLong());
    const long id = next++;
    action->setProperty(kIdProperty, qlonglong(id));
    return id;
}

bool sendMenuCommand(QWidget* owner, long id)
{
    if (!owner || id <= 0)
        return false;
    QAction* a = nullptr;
    if (QMenuBar* bar = owner->findChild<QMenuBar*>())
        a = findIn(bar->actions(), id);
    if (!a)
        a = findIn(owner->actions(), id);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

} // namespace forms
