#pragma once

// A line box that shows its text from its start over the lines its height
// holds: a value longer than one line of the box reads wrapped instead of
// scrolled out of sight.

#include "forms/PrintedLines.h"

class QLineEdit;

namespace input {

// Has `box` paint its text wrapped from its start whenever it is not being
// edited (always while it is disabled); the last line it holds ends with
// "…" when the text goes on. A box of several lines reads wrapped while it
// is edited as well, showing the lines round its cursor, and a click in it
// puts the cursor where it points. The box carries the property
// "wrapsFromStart", which the layout check reads.
void showFromStart(QLineEdit& box);

// Has such a box break its lines where its page prints them, where each of
// the page's lines fits the box's width; else they break by the page's rule
// at the box's width.
void breakAsPrinted(QLineEdit& box, forms::PrintedLines lines);

// The lines such a box breaks its whole text into at its width, as it
// shows them from its start.
QStringList shownLines(const QLineEdit& box);

} // namespace input
