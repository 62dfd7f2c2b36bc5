#pragma once

// Key codes and shift states as the grid's events report them (the codes the
// entry forms test: 13 Enter, 37-40 arrows, 46 Delete, 96-111 numeric pad ...).

class QKeyEvent;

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

} // namespace grid
