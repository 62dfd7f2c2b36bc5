#pragma once

// A caption of one line that must read whole in a room narrower than its
// text at its font: the font set smaller, half a point at a time, until it
// fits (never below `smallest` points).

#include <QFont>
#include <QString>

namespace forms {

QFont fontFitting(const QFont& font, const QString& text, int room, double smallest = 6.0);

} // namespace forms
