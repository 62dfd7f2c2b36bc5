/*
 * Turns key presses into typed text, commands, cursor steps and mouse clicks. Each key event
 * passes through one dispatcher, which handles the keys acting as mouse buttons on press and
 * release and the remaining text and command keys on press only. Typed characters gather in one
 * buffer that the enter key sends as a command and an arrow key consumes as a step length.
 */
#include "engine/clsKeyComand.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/HostObjects.h"
#include "vb/Conversions.h"

#include <cctype>

namespace cadengine {

namespace {

// Once the buffer holds this many characters, further ones are dropped silently.
constexpr std::size_t kMaxText = 256;

struct Punctuation
{
    short code;
    char plain, shifted;
};

// The pairs follow the Japanese keyboard layout; code 186, for instance, gives a colon, and an
// asterisk with shift.
constexpr Punctuation kPunctuation[] = {
    {186, ':', '*'}, {187, ';', '+'}, {188, ',', '<'}, {189, '-', '='}, {190, '.', '>'}, {191, '/', '?'},
    {192, '@', '`'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '^', '~'}, {226, '\\', '_'},
};

} // namespace

long clsKeyComand::gfKeyDown(short& KeyCode, short& Shift)
{
    m_ctrl = KeyCode == 17;
    m_shift = Shift != 0;
    dispatch(KeyCode, Shift, true);
    return 0;
}

long clsKeyComand::gfKeyUp(short& KeyCode, short& Shift)
{
    dispatch(KeyCode, Shift, false);
    m_ctrl = false;
    m_shift = false;
    return 0;
}

void clsKeyComand::dispatch(short code, short shift, bool down)
{
    if (!m_root)
        return;
    // Must run before m_previousCode is overwritten below. After a 229, the release of 29 sends a
    // press and then a release, which makes one whole click.
    if (code == 29) {
        // A key-down the input method took arrives as 229: the press comes
        // with the release then.
        if (m_previousCode == 229)
            mouseButton(true, 1, shift);
        mouseButton(down, 1, shift);
    }
    if (code == 28)
        mouseButton(down, 2, shift);
    if (code == 32)
        if (cadapi::Input* input = m_root->clsInput())
            input->gsMouseMoveCursorRound();
    m_previousCode = code;
    if (down)
        onKeyDown(code, shift);
}

void clsKeyComand::onKeyDown(short code, short shift)
{
    switch (code) {
    case 36: m_text.clear(); return;
    case 37: step(-1, 0); return;
    case 38: step(0, 1); return;
    case 39: step(1, 0); return;
    case 40: step(0, -1); return;
    case 106: append('*'); return;
    case 107: append('+'); return;
    case 109: append('-'); return;
    case 110: append('.'); return;
    case 111: append('/'); return;
    case 8: m_text.clear(); return;
    case 13: {
        // The command gets its own copy, so changes to the buffer while it runs cannot alter the
        // word. An empty buffer is sent as an empty word.
        const std::string word = m_text;
        send(word);
        m_text.clear();
        return;
    }
    case 46: send("EditDelete"); return;
    case 45: send("EditPaste"); return;
    case 27: send("SelectInputInit"); return;
    default: break;
    }
    if (code >= 96 && code <= 105) {
        append(static_cast<char>('0' + code - 96));
    } else if (code >= 48 && code <= 57) {
        // Code 50 gives '2', and with shift 50 - 16 = 34, the double quote.
        append(static_cast<char>(shift != 0 ? code - 16 : code));
    } else if (code >= 65 && code <= 90) {
        const bool caps = m_root->ui().capsLock();
        // Caps lock and shift cancel each other: both off or both on gives a small letter, so 65
        // becomes 'a', and just one of them gives 'A'.
        const bool lower = caps == (shift != 0);
        append(static_cast<char>(lower ? std::tolower(code) : code));
    } else {
        for (const Punctuation& p : kPunctuation)
            if (p.code == code)
                append(shift != 0 ? p.shifted : p.plain);
    }
}

void clsKeyComand::append(char c)
{
    if (m_text.size() < kMaxText)
        m_text += c;
}

void clsKeyComand::mouseButton(bool down, short button, short shift)
{
    cadapi::PictureBoxHost* box = m_root->pictureBoxHost();
    cadapi::Input* input = m_root->clsInput();
    double x = 0, y = 0;
    if (input)
        input->pointerPosition(x, y);
    if (down) {
        // A held key repeats its key-down without clicking again.
        if (!(m_lastWasPress && m_lastShift == shift) && box)
            box->sendMouseEvent(button == 1 ? 2 : 8, x, y);
    } else if (box) {
        box->sendMouseEvent(button == 1 ? 4 : 16, x, y);
    }
    // Recorded even when no event went out, so that the next key-down can be recognised as a
    // repeat.
    m_lastWasPress = down;
    m_lastShift = shift;
}

// The signs of a and b give the direction, and the length is the typed number or else the grid
// spacing. With "2.5" typed, the right arrow moves by (2.5, 0).
void clsKeyComand::step(double a, double b)
{
    cadapi::Convert* cv = m_root->clsConvert();
    cadapi::Input* input = m_root->clsInput();
    const double typed = vb::Val(m_text);
    // Cleared before the null check, so a typed number serves for one step at most.
    m_text.clear();
    if (!cv || !input)
        return;
    double sx, sy;
    // Empty text or a typed zero falls through to the grid spacing and leaves snapping as it is.
    if (typed != 0) {
        if (cv->Snap() != 0) {
            cv->setSnap(0);
            m_root->ui().MsgBox("スナップを解除しました。", 0, m_root->AppName());
        }
        sx = sy = typed;
    } else {
        sx = cv->dblGridX();
        sy = cv->dblGridY();
    }
    // The position is read only after this move, so the event sent below carries the new place.
    input->gsMouseMoveCursorRel(a * sx, b * sy);
    double x, y;
    input->pointerPosition(x, y);
    if (cadapi::PictureBoxHost* box = m_root->pictureBoxHost())
        box->sendMouseEvent(1, x, y);
}

void clsKeyComand::send(const std::string& word)
{
    std::vector<std::string> words{word};
    m_root->gfSendCommandPlural(1, words);
}

} // namespace cadengine
