#pragma once

// Tells beside a grid's cell editor, as the user types, what a form has to
// say of the text typed so far (that its page will print it cut).

#include <QString>
#include <functional>

namespace grid {

class Spread;

// What to tell of `text` typed into the cell (col, row); "" tells nothing.
using TypedTextTip = std::function<QString(long col, long row, const QString& text)>;

// Has `grid` tell `tip` below its cell editor at each edit the user makes;
// a cut of the cell's length told just before stays in the tip, first, and
// a key the length refuses tells the length and then `tip` again.
void tellWhileTyping(Spread& grid, TypedTextTip tip);

} // namespace grid
