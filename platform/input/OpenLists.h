#pragma once

// Every open list of a box (a head combo, a dialog's or a document's combo)
// is left as the desktop leaves it: Tab, Shift+Tab, Enter and a click
// outside the list take the entry it highlights, and one Escape closes it
// with the box keeping what it held as the list opened. A grid's list cells
// keep their own handling, which follows the same rule.

namespace input {

// Installs the rule for every combo of the application; idempotent.
void leaveOpenListsWithTheirPick();

} // namespace input
