#pragma once

// Where an edit ends: one home for every place the user types into (a grid's
// cell, a number, date or text box). A place left by any way (Enter, Tab,
// Shift+Tab, an arrow, a click on another place, a tree node, a button, the
// program's own step before another sheet) ends its edit here and answers
// whether its value was taken or refused. A refusal is told by the place
// (its message) and leaves the keys in the place with its earlier value
// selected, so that the mended value typed next lands there and nowhere
// else; whatever move asked for the value stops.

#include <functional>

class QPoint;
class QWidget;

namespace forms {

enum class EditEnd { Taken, Refused };

// How `place` ends the edit it holds: it takes the typed value (or holds no
// edit) and answers Taken, or tells why it refuses it, puts back its
// earlier value and answers Refused. The keys are given back by the home.
using EditEnder = std::function<EditEnd()>;

// Whether a press on `target` (at `at` in its own coordinates), a widget of
// the place itself, leaves what is being typed there: a place of many
// (a grid's cells) is left by a press on another of them.
using PressLeaves = std::function<bool(QWidget& target, const QPoint& at)>;

// Makes `place` one of the places whose edits end here. A place the focus
// leaves (Tab, Shift+Tab, a click, the program moving the focus, another
// window) ends its edit as it is left; refused, it takes the keys back
// (not from another window: the window gives them back to it on its return).
// A grid, whose cell editor comes and goes, ends its own edit on leaving
// and passes `onLeaving` false. A press inside the place ends its edit
// where `pressLeaves` says it leaves it (nowhere when none is given).
void setEditEnder(QWidget& place, EditEnder ender, bool onLeaving = true,
                  PressLeaves pressLeaves = {});

// Ends the edit of the place that holds `w` (the widget with the keys when
// none is given): Taken where no place holds it. A refused place has the
// keys again, its value selected, when this returns.
EditEnd endEdit(QWidget* w = nullptr);

// Ends the edits of every place inside `root`, the one with the keys first
// (a place holding no edit takes what it shows); Refused as soon as one
// refuses.
EditEnd endEditsIn(QWidget& root);

// Whether a place is ending its edit now (its message may be up): the
// focus changes its message brings end nothing.
bool endingEdit();

// The keys given back to a refused place: `place` takes the focus (unless
// a widget of its own, a cell's editor, has it) and a box offers its text
// whole.
void giveKeysBack(QWidget& place);

// Installed once for the program: a click outside the place that has the
// keys, on whatever would take the keys from it (another box, a cell of
// another grid, a tree node, a button that takes the focus), or on another
// part of the place itself its `pressLeaves` names (another cell of the
// same grid), ends that place's edit first; a refusal drops the click, so
// the tree keeps its highlight, no button acts and no other cell becomes
// the current one.
void endEditsBeforeClicks();

} // namespace forms
