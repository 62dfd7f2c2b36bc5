#pragma once

// A line box that shows its text from its start over the lines its height
// holds while it is not being edited: a value longer than one line of the
// box reads wrapped instead of scrolled out of sight.

class QLineEdit;

namespace input {

// Has `box` paint its text wrapped from its start whenever it is not being
// edited (always while it is disabled); the last line it holds ends with
// "…" when the text goes on. The box carries the property
// "wrapsFromStart", which the layout check reads.
void showFromStart(QLineEdit& box);

} // namespace input
