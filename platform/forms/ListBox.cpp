#include "forms/ListBox.h"

#include <QKeyEvent>

namespace forms {

namespace {

// Keys that move the cursor, and those that choose the entry under it.
bool choosingKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

} // namespace

bool keyMovedCurrent(QAbstractItemView& view, int key, const std::function<void()>& move)
{
    auto* selection = view.selectionModel();
    const QPersistentModelIndex before = view.currentIndex();
    const bool wasChosen = before.isValid() && selection && selection->isSelected(before);
    move();
    // Where nothing is current yet every key lands on the first entry;
    // End and Page Down go on from there, to the end or a page down.
    if (!before.isValid() && view.currentIndex().isValid() &&
        (key == Qt::Key_End || key == Qt::Key_PageDown))
        move();
    const QModelIndex now = view.currentIndex();
    if (!now.isValid() || (now == before && (wasChosen || !choosingKey(key))))
        return false;
    // The cursor the focus puts on an entry chooses nothing; a key that
    // leaves it there (Down in a list of one entry, Home on the first,
    // Space) chooses that entry. Ctrl with an arrow moves the cursor
    // without the highlight; the entry acted on is the one the user sees
    // highlighted, so both go together.
    if (selection && !selection->isSelected(now))
        selection->select(now, QItemSelectionModel::ClearAndSelect);
    return true;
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
