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
};

// Runs `move` (`key` handled by `view`) and tells whether it chose an
// entry: made another one current, or chose the one under the cursor the
// focus put there; that entry is then also the selected one.
bool keyMovedCurrent(QAbstractItemView& view, int key, const std::function<void()>& move);


} // namespace forms
