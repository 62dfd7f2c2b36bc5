#pragma once

// The maximum length of a text box, and the characters it takes, applied
// to what the user types, pastes (by key or menu), drops or composes, never
// to what the program shows: a stored text longer than the limit is shown
// and kept whole, and a cut of the user's text is told beside the box
// ("<n>文字までしか入力できません。").

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace forms {

// Limits the user's input into `box` to `limit` characters (none for 0 or
// less), a character outside the basic plane counting as one. An edit never makes the text longer than the limit or than the
// text was before it; what does not fit is cut and the user is told. The
// cut is made as the box tells its edit: give the limit (0 at first) before
// connecting to the box's textEdited, so that those slots see the cut text.
void limitTyping(QLineEdit& box, int limit);
// Puts the limit's watch on `box` now, with no limit yet where none was
// given: slots connected to the box's textEdited afterwards see the text as
// a limit given later leaves it.
void watchTyping(QLineEdit& box);
// Also limits the user's input into `box` to `size` characters, what the
// data field the box is bound to holds (none for 0): a box takes no more
// than its field stores, nor more than the limit limitTyping gives it.
void limitToStored(QLineEdit& box, int size);
// The characters a box takes from the user, however they come in.
struct TypingRule
{
    // The character `ch` stands for in the box (a full-width digit as the
    // half-width one), or 0 when the box refuses it. Characters are whole
    // code points: one outside the basic plane is taken or refused whole.
    std::function<char32_t(char32_t ch)> take;
    // What is told of one refused key ("数字しか入力できません。"); of a
    // longer insertion the refused characters are named instead.
    std::function<QString()> refusedTip;
    // A piece of several characters (a paste, a drop) is taken whole or
    // not at all, told with refusedTip: a number's digits never make
    // another number.
    std::function<bool()> wholePieces;
    // What the box's own menu 貼り付け does (the box's paste when not
    // given); it runs once the window has the keyboard back from the menu.
    std::function<void()> menuPaste;
};
// Holds every edit of `box` to `rule` (with the limit limitTyping gives):
// what the rule refuses is left out of the inserted piece and told, the rest
// is taken as the rule gives it. Keys the caller has checked already pass
// unchanged.
void ruleTyping(QLineEdit& box, TypingRule rule);
// The menu of the place `box` types into, where the place has one of its
// own (a grid cell's pop-up menu): `show` brings it up at `global` and
// answers true, and the box's stock menu does not come; false leaves the
// stock menu to come.
void giveOwnMenu(QLineEdit& box, std::function<bool(const QPoint& global)> show);
// The rule ruleTyping gave `box`; none when it takes every character.
const TypingRule* typingRuleOf(const QLineEdit& box);
// What `take` (a TypingRule's) leaves of `inserted`; the visible characters
// it refuses are added to `refused`, each once. Control characters are
// never taken.
QString takenByRule(const std::function<char32_t(char32_t)>& take, const QString& inserted,
                    QString& refused);

// The limit limitTyping and limitToStored gave `box` (the smaller), else
// the box's own maximum length below Qt's default; 0 for none.
int typingLimit(const QLineEdit& box);

// The first `keep` characters of `inserted` (typed after `before`), ending
// before a number, count or range they would split; the run cut off goes
// into `run`. An insertion that is all one run is cut at the length.
QString cutBeforeRun(const QString& before, const QString& inserted, int keep, QString& run);

QString lengthMessage(int limit);
// Said after lengthMessage where a cut at the length fell before a number,
// count or range it would have split: "「N=48個」は入りきらないため、その前までを
// 入力しました。".
QString runCutMessage(const QString& run);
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
// Tells `text` below `where` as tellBeside does; a cut at `limit` the box
// told of just before stays in the tip, its words first (a paste both cut
// and too long for its printed box is told both).
void tellAfterLength(QWidget& where, int limit, const QString& text);

} // namespace forms
