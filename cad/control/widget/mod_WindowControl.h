#pragma once

// Tool windows of the engine (the figure-key window, the busy window, the
// database-reference dialog) stay above other windows while they are open
// and hand activation back to their owner form. One tool window at a time.

class QWidget;

namespace qxcad::mod_WindowControl {

// Modes 1 and 2 take the window in (on top; mode 2 then activates the
// owner, also when another tool window is already taken in); any other mode
// lets it go and forgets the owner. Only the window taken in can be let go.
void gsSubClassToolWindow(QWidget* window, short mode, QWidget* owner);
// Activates the remembered owner: 0, or -1 when none is remembered.
long gfActivateOwnerWindow();
void gsSetWindowTop(QWidget* window);
void gsSetWindowTopMost(QWidget* window);
void gsSetWindowNoTopMost(QWidget* window);
// The tool window taken in, nullptr when none is.
QWidget* toolWindow();

} // namespace qxcad::mod_WindowControl
