#pragma once

// Command identifiers of a window's menu items, as a menu-mirroring control
// needs them: each action gets a number of its own once, the first time it
// is asked for, and the number sent back runs that action's handler.

class QAction;
class QWidget;

namespace forms {

// The action's command identifier: a positive number given once per action
// and kept for its life. An action that opens a submenu answers -1, a
// separator 0.
long menuCommandId(QAction* action);

// Triggers, synchronously, the action of `owner`'s menu bar (or of its
// other actions) that carries the identifier; false when none does or it is
// disabled.
bool sendMenuCommand(QWidget* owner, long id);

} // namespace forms
