#pragma once

// Key codes and shift states as the grid's events report them (the codes the
// entry forms test: 13 Enter, 37-40 arrows, 46 Delete, 96-111 numeric pad ...).

class QKeyEvent;
class QChar;
class QString;

namespace grid {

enum KeyCode {
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyMenu = 18,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyNumpad0 = 96,
    KeyMultiply = 106,
    KeyAdd = 107,
    KeySubtract = 109,
    KeyDecimal = 110,
    KeyDivide = 111,
    KeyF1 = 112,
    KeyProcess = 229, // reported while the input method handles a key
};

enum ShiftState { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

int keyCodeOf(const QKeyEvent* e);
int shiftStateOf(const QKeyEvent* e);

// The half-width character a full-width digit, minus, point or comma stands
// for, as a Japanese input method types them; any other character as it is.
QChar narrowNumberChar(QChar ch);
// A text with each character narrowed so: what a number cell or a number
// box reads of a number typed with the input method on.
QString narrowNumberText(const QString& text);

} // namespace grid
