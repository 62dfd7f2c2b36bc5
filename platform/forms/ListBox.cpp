#include "forms/ListBox.h"

#include <QKeyEvent>

namespace forms {

bool keyMovedCurrent(QAbstractItemView& view, int key, const std::function<void()>& move)
{
    const QPersistentModelIndex before = view.currentIndex();
    move();
    // Where nothing is current yet every key lands on the first entry;
    // End and Page Down go on from there, to the end or a page down.
    if (!before.isValid() && view.currentIndex().isValid() &&
        (key == Qt::Key_End || key == Qt::Key_PageDown))
        move();
    const QModelIndex now = view.currentIndex();
    if (!now.isValid() || now == before)
        return false;
    // Ctrl with an arrow moves the cursor without the highlight; the entry
    // acted on is the one the user sees highlighted, so both go together.
    if (auto* selection = view.selectionModel(); selection && !selection->isSelected(now))
        selection->select(now, QItemSelectionModel::ClearAndSelect);
    return true;
}

void focusInWithoutCursor(QAbstractItemView& view, const std::function<void()>& focusIn)
{
    const bool had = view.currentIndex().isValid();
    focusIn();
    auto* selection = view.selectionModel();
    if (!had && selection && view.currentIndex().isValid() &&
        !selection->isSelected(view.currentIndex()))
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &ListBox::Click);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    if (keyMovedCurrent(*this, event->key(), [&] { QListWidget::keyPressEvent(event); }))
        emit Click(currentItem());
}

} // namespace forms

namespace forms {

void ListBox::focusInEvent(QFocusEvent* event)
{
    focusInWithoutCursor(*this, [&] { QListWidget::focusInEvent(event); });
}

} // namespace forms
