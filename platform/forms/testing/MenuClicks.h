#pragma once

// A menu bar item chosen as the pointer chooses it: the bar's title
// clicked, each submenu on the way clicked open, then the item. What the
// window does before a command runs (ending the edit in hand, a refusal
// keeping the keys) is met in a test as a user meets it.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <vector>

namespace formstest {

namespace detail {

inline bool menuPath(const QList<QAction*>& actions, const QAction* item,
                     std::vector<QAction*>& path)
{
    for (QAction* a : actions) {
        path.push_back(a);
        if (a == item || (a->menu() && menuPath(a->menu()->actions(), item, path)))
            return true;
        path.pop_back();
    }
    return false;
}

inline QAction* itemNamed(const QList<QAction*>& actions, const QString& name)
{
    for (QAction* a : actions) {
        if (a->objectName() == name)
            return a;
        if (QAction* found = a->menu() ? itemNamed(a->menu()->actions(), name) : nullptr)
            return found;
    }
    return nullptr;
}

// What the window system has still to deliver (a picker's window gone, the
// activation it leaves) comes before the click, and the click lands on an
// active window, as a click on a window makes it the active one.
inline void comeTo(QWidget& widget)
{
    QApplication::processEvents();
    QWidget* window = widget.window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QTest::qWaitForWindowActive(window);
    }
}

inline void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace detail

// False, with every menu closed again, when the item cannot be reached:
// not on the bar, hidden, or disabled on the way (the user could not
// choose it either).
[[nodiscard]] inline bool chooseFromMenuBar(QMenuBar& bar, const QAction* item)
{
    std::vector<QAction*> path;
    if (!item || !detail::menuPath(bar.actions(), item, path) || path.size() < 2)
        return false;
    const QRect title = bar.actionGeometry(path.front());
    if (title.isEmpty() || !path.front()->isEnabled())
        return false;
    detail::comeTo(bar);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, title.center());
    QApplication::processEvents();
    for (std::size_t i = 1; i < path.size(); ++i) {
        QMenu* menu = path[i - 1]->menu();
        const QRect r = menu->actionGeometry(path[i]);
        if (!menu->isVisible() || r.isEmpty() || !path[i]->isVisible() || !path[i]->isEnabled()) {
            detail::closeMenus();
            return false;
        }
        if (QMenu* sub = path[i]->menu()) {
            // A submenu opens a moment after its item is pressed.
            QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
            for (int waited = 0; waited < 2000 && !sub->isVisible(); waited += 20)
                QTest::qWait(20);
            continue;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    return true;
}

// The item named `name` (its object name) of a window's own menu bar, the
// bar among the window's direct children, chosen as above.
[[nodiscard]] inline bool chooseFromMenuBar(QWidget& window, const QString& name)
{
    auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && chooseFromMenuBar(*bar, detail::itemNamed(bar->actions(), name));
}

// An item of a menu that is up (a pop-up menu the program has shown),
// clicked; false, with every menu closed, when it is not there to click.
[[nodiscard]] inline bool chooseFromShownMenu(QMenu& menu, const QAction* item)
{
    const QRect r = item ? menu.actionGeometry(const_cast<QAction*>(item)) : QRect();
    if (!menu.isVisible() || r.isEmpty() || !item->isVisible() || !item->isEnabled()) {
        detail::closeMenus();
        return false;
    }
    QTest::mouseClick(&menu, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    return true;
}

// A tool-bar button clicked in its middle; false when the bar shows no
// enabled button for the item.
[[nodiscard]] inline bool clickToolButton(QToolBar& bar, QAction* item)
{
    QWidget* button = item ? bar.widgetForAction(item) : nullptr;
    if (!button || !button->isVisible() || !item->isEnabled())
        return false;
    detail::comeTo(*button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
    return true;
}

} // namespace formstest
