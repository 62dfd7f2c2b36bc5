#pragma once

// What a clicked menu item does to the keys beside it (a paste into a box or
// a cell, a cut, a delete) waits until the window holds the keyboard again:
// while the menu that was clicked still holds the window system's keyboard,
// a tip the box or cell shows of what it refused would go as the keyboard
// comes back, and the user would read nothing.

#include <functional>

class QObject;
class QWidget;

namespace forms {

// Runs `run` at once when the window of `w` holds the keyboard; otherwise
// asks for the keyboard back for that window (as a window manager gives it)
// and runs `run` once the window has it, or after a moment when it goes
// elsewhere. Nothing runs once `context` is gone.
void whenKeyboardBack(QWidget& w, QObject* context, std::function<void()> run);

} // namespace forms
