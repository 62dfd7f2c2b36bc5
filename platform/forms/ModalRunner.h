#pragma once

// Every modal dialog and pop-up menu of the program is shown through these,
// so that tests can drive them by their control names instead of a person:
// a dialog driver installed for a scope is called in place of the dialog's
// event loop and closes the dialog through its buttons; a pop-up menu is a
// question of the prompter, answered by the caption of an item.

#include <functional>
#include <optional>
#include <string>

class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace forms {

using ModalDriver = std::function<void(QDialog&)>;

void runModal(QDialog& dialog);

// As runModal, for a box lying over a window whose work it is part of (the
// drawing's one-line text box): the windows under it take no input while it
// is shown, but a close from the window system (the close box, Alt+F4)
// still reaches them. `finish` ends the box first (the box takes what was
// typed into it), and the close is sent again once the box's caller has
// returned, so that a close never drops what the box held without a word.
void runModalOpenToClose(QDialog& dialog, std::function<void()> finish);

class ModalDriverScope
{
public:
    explicit ModalDriverScope(ModalDriver driver);
    ~ModalDriverScope();
    ModalDriverScope(const ModalDriverScope&) = delete;
    ModalDriverScope& operator=(const ModalDriverScope&) = delete;

private:
    ModalDriver m_previous;
};

// A window opened from a window shown modally (the sketch editor over a
// sheet) belongs to that window: the modal window blocks every other window
// from the user, its own windows not. Puts the top-level `window` (its flags
// kept) under the active modal window, else under `otherwise`; answers the
// owner taken, nullptr when there is none.
QWidget* keepWithModalWindow(QWidget& window, QWidget* otherwise = nullptr);

// An item's name as the prompter sees it: its caption without the access-key
// marks ("(&N)" and "&") and without a trailing "...": "名称変更(&N)..." is
// "名称変更".
std::string menuItemName(const std::string& caption);

// Shows the menu at the screen position and returns when it is closed; the
// chosen item's action is triggered before. Answers the chosen item's name.
std::optional<std::string> popupMenu(QMenu& menu, const QPoint& globalPos);

} // namespace forms
