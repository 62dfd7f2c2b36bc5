#pragma once

// A click on a row of a tree or list as the pointer makes it: the row
// brought into view as the user scrolls to it, then pressed and released in
// its middle. The view hears it through its viewport exactly as it hears
// the user, so whatever a press does first (ending an edit, a refusal
// keeping the keys) happens in a test as it happens on a desk.

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace formstest {

namespace detail {

// False when the row cannot be reached by the pointer (a view never laid
// out, a row scrolled off); the caller asserts, so a click never silently
// lands on nothing.
inline bool clickAt(QAbstractItemView& view, const QRect& r, Qt::MouseButton button)
{
    // A row wider than the view is clicked on the part the user sees.
    const QRect seen = r.intersected(view.viewport()->rect());
    if (seen.isEmpty())
        return false;
    QTest::mouseClick(view.viewport(), button, {}, seen.center());
    QApplication::processEvents();
    return true;
}

} // namespace detail

[[nodiscard]] inline bool clickItem(QTreeWidget& tree, QTreeWidgetItem* item,
                                    Qt::MouseButton button = Qt::LeftButton)
{
    if (!item)
        return false;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree.scrollToItem(item);
    return detail::clickAt(tree, tree.visualItemRect(item), button);
}

[[nodiscard]] inline bool clickItem(QListWidget& list, QListWidgetItem* item,
                                    Qt::MouseButton button = Qt::LeftButton)
{
    if (!item)
        return false;
    list.scrollToItem(item);
    return detail::clickAt(list, list.visualItemRect(item), button);
}

} // namespace formstest
