#pragma once

// Every combo of the program leaves its open list by one rule
// (forms::OpenList): a head combo, a dialog's or a document's combo, a data
// combo and a grid's list cell alike.

namespace input {

// Gives the rule to every combo of the application as it is first shown;
// idempotent.
void leaveOpenListsWithTheirPick();

} // namespace input
