/*
 * Translates Qt key events into the numeric key codes and shift masks of the grid's events, and
 * passes the narrowing of digits on to the entry functions. A key is tested in order: numeric pad,
 * then digits, letters and function keys by offset, then a table of single keys. A key with no
 * entry gives 0.
 */
#include "grid/Keys.h"

#include "entry/Entry.h"

#include <QKeyEvent>
#include <QString>

namespace grid {

int keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    // The pad comes first because Qt gives its digits the same key values as the main row: 5 on
    // the pad is 96 + 5 = 101, on the main row 53. Pad keys without a case here, such as Enter, go
    // on to the tests below.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return KeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return KeyMultiply;
        case Qt::Key_Plus: return KeyAdd;
        case Qt::Key_Minus: return KeySubtract;
        case Qt::Key_Period: return KeyDecimal;
        case Qt::Key_Slash: return KeyDivide;
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    // F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return KeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyTab;
    case Qt::Key_Backspace: return KeyBack;
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    case Qt::Key_Delete: return KeyDelete;
    case Qt::Key_Insert: return KeyInsert;
    case Qt::Key_Home: return KeyHome;
    case Qt::Key_End: return KeyEnd;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_Shift: return KeyShift;
    case Qt::Key_Control: return KeyControl;
    case Qt::Key_Alt: return KeyMenu;
    // Shifted digit keys report the digit's code, as the key itself is meant.
    case Qt::Key_Exclam: return '1';
    // Paired as on a Japanese keyboard, where Shift+2 types the double quote.
    case Qt::Key_QuoteDbl: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_Ampersand: return '6';
    case Qt::Key_Apostrophe: return '7';
    case Qt::Key_ParenLeft: return '8';
    case Qt::Key_ParenRight: return '9';
    case Qt::Key_Comma: return 188;
    // The pad's minus has already returned 109 above.
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    default: return 0;
    }
}

// The masks combine: Shift with Ctrl gives 3.
int shiftStateOf(const QKeyEvent* e)
{
    int s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ShiftMask;
    if (m & Qt::ControlModifier)
        s |= CtrlMask;
    if (m & Qt::AltModifier)
        s |= AltMask;
    return s;
}

QChar narrowNumberChar(QChar ch)
{
    return QChar(char16_t(entry::narrowNumberChar(ch.unicode())));
}

QString narrowNumberText(const QString& text)
{
    return entry::narrowNumberText(text);
}

} // namespace grid
