#pragma once

// Every one-line box of every window, form and dialog alike, reads from its
// start once the user leaves it: a text longer than the box is seen by its
// beginning, not by the end where the typing stopped.

namespace forms {

// Has every text box (a list's line among them) show its text from its
// start when it loses the keyboard; idempotent. A box that paints its own
// lines from their start keeps them.
void showStartOnceLeft();

} // namespace forms
