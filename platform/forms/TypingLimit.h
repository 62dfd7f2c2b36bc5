#pragma once

// The maximum length of a text box applied to what the user types, pastes
// or composes, never to what the program shows: a stored text longer than
// the limit is shown and kept whole, and a cut of the user's text is told
// beside the box ("<n>文字までしか入力できません。").

#include <QRect>
#include <QString>

class QLineEdit;
class QWidget;

namespace forms {

// Limits the user's input into `box` to `limit` characters (none for 0 or
// less). An edit never makes the text longer than the limit or than the
// text was before it; what does not fit is cut and the user is told. The
// cut is made as the box tells its edit: give the limit (0 at first) before
// connecting to the box's textEdited, so that those slots see the cut text.
void limitTyping(QLineEdit& box, int limit);
// The limit limitTyping gave `box`, else the box's own maximum length
// below Qt's default; 0 for none.
int typingLimit(const QLineEdit& box);

QString lengthMessage(int limit);
// What is said of the characters left out of a paste that the box does not
// take: "入力できない文字「-内線」は除きました。".
QString refusedCharsMessage(const QString& refused);
// Tells below `area` of `where` (the whole widget when empty) that input
// was cut at `limit` characters.
void tellCut(QWidget& where, int limit, const QRect& area = {});
// Tells `text` in a tip below `area` of `where`: what a box did to the
// user's input (a key it refused, a value it held to its bounds) is said
// where the typing goes on, not in a dialog that would take the next keys.
void tellBeside(QWidget& where, const QString& text, const QRect& area = {});

} // namespace forms
