#pragma once

// The list box of the dialogs: an entry reached with the keys (arrows, Home,
// End, the page keys, a typed first letter) is chosen as a click chooses it,
// and raises the same click, so that what the user sees highlighted is what
// the dialog acts on.

#include <QListWidget>

#include <functional>

namespace forms {

class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

signals:
    // A click on an entry, or an entry reached with the keys.
    void Click(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// Runs `move` (`key` handled by `view`) and tells whether it made another
// entry current; that entry is then also the selected one.
bool keyMovedCurrent(QAbstractItemView& view, int key, const std::function<void()>& move);
// Runs `focusIn` (the view's own focus handling) without the cursor it puts
// on the first entry of a list where nothing is chosen: the first Down then
// chooses the first entry, as the user sees nothing highlighted yet.
void focusInWithoutCursor(QAbstractItemView& view, const std::function<void()>& focusIn);

} // namespace forms
