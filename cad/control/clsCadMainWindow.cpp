// The window events the control forwards to the root, and its pop-up menus.

#include "control/clsCadMain.h"
#include "control/mod_SelCommand.h"

#include "api/Convert.h"
#include "api/Input.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <algorithm>

namespace cadcontrol {

// Needs editing to be enabled; display alone is not enough, unlike the mouse events. KeyCode is
// handed on as the caller's own variable. Codes 112 to 127 (F1 to F16) return before both the key
// handler and gsSystemCheck.
void clsCadMain::SCS_gsKeyDown(short& KeyCode, short Shift)
{
    if (!m_editEnable)
        return;
    // The function keys belong to the host.
    if (KeyCode >= 112 && KeyCode <= 127)
        return;
    // The slot may be empty or hold an object without the KeyComand interface; the cast then gives
    // null and only the system check runs.
    if (auto* keys = dynamic_cast<cadapi::KeyComand*>(slot(cadapi::SlotKeyComand)))
        keys->gfKeyDown(KeyCode, Shift);
    gsSystemCheck();
}

void clsCadMain::SCS_gsKeyUp(short& KeyCode, short Shift)
{
    if (!m_editEnable)
        return;
    if (auto* keys = dynamic_cast<cadapi::KeyComand*>(slot(cadapi::SlotKeyComand)))
        keys->gfKeyUp(KeyCode, Shift);
}

void clsCadMain::SCS_gsMouseDown(short Button, short Shift, float X, float Y)
{
    // Either flag lets the event through, so a drawing open for display only still gets its
    // clicks.
    if (!m_editEnable && !m_dispEnable)
        return;
    if (m_input)
        m_input->gsMouseDown(Button, Shift, X, Y);
    gsSystemCheck();
}

void clsCadMain::SCS_gsMouseMove(short Button, short Shift, float X, float Y)
{
    // Moves skip gsSystemCheck, which runs on button down and up.
    if ((m_editEnable || m_dispEnable) && m_input)
        m_input->gsMouseMove(Button, Shift, X, Y);
}

void clsCadMain::SCS_gsMouseUp(short Button, short Shift, float X, float Y)
{
    if (!m_editEnable && !m_dispEnable)
        return;
    if (m_input)
        m_input->gsMouseUp(Button, Shift, X, Y);
    gsSystemCheck();
}

void clsCadMain::SCS_gsResize()
{
    // Origin, size and window port must be current before the repaint, which is drawn from them.
    SCS_gsResizeNonPaint();
    if (AutoRedraw())
        SCS_gsPaint();
}

void clsCadMain::SCS_gsResizeNonPaint()
{
    if (!m_pictureBox)
        return;
    // Without a control the origin falls back to 0,0. Origin and size are set before
    // gsResizeWindowPort, so that the port is worked out from the new values.
    gsSetDrawingOrigin(m_control ? m_control->QXC_Left() : 0, m_control ? m_control->QXC_Top() : 0);
    gsSetDrawingSize(vb::CLng(vb::Variant(m_pictureBox->Width())), vb::CLng(vb::Variant(m_pictureBox->Height())));
    if (m_convert)
        m_convert->gsResizeWindowPort();
}

void clsCadMain::SCS_gsTimer()
{
    // Acts only when pointer shape and cursor position disagree: inside with the default pointer
    // (0) it asks for the mode's icon, outside with another pointer it restores 0. In the other
    // two cases nothing is set, so repeated ticks do not touch the pointer.
    if (!m_pictureBox || !m_input)
        return;
    const bool inside = m_pictureBox->cursorInside();
    const bool defaultPointer = m_pictureBox->MousePointer() == 0;
    if (inside && defaultPointer)
        m_input->gsSetMouseIcon();
    else if (!inside && !defaultPointer)
        m_pictureBox->setMousePointer(0);
}

void clsCadMain::SCS_gsLayerTabClick(short Index)
{
    setIntLayerMake(Index, 1);
    setIntLayerDisp(Index, 1);
    setIntLayerSearch(Index, 1);
}

void clsCadMain::SCS_gsOLEDragDrop(const std::string& dropped)
{
    // The list has the full kWordCount length; only the first two words are filled, which matches
    // the 2 passed below, and the rest stay empty.
    std::vector<std::string> words(mod_SelCommand::kWordCount);
    words[0] = "FileDrag";
    words[1] = dropped;
    mod_SelCommand::gfSendCommandWithReport(*this, 2, words);
}

void clsCadMain::gsPopupMenu(short index)
{
    // Reset before the early return, so an earlier choice does not survive a call that shows no
    // menu.
    m_popUpMenuItem = -1;
    cadapi::HostMenu* menu = objPopUpMenu(index);
    if (!menu || !gsRequestPopupMenu)
        return;
    gsRequestPopupMenu(menu, 2);
}

// Returns 0 once a check mark is set, -1 without an owner form or a matching menu. The form's
// controls are searched in order, and the first Menu whose caption contains the wanted one is the
// base for item.
short clsCadMain::gfPopUpMenuChecked(short index, short item, short check)
{
    if (!m_ownerForm)
        return -1;
    // Keeps item - 200 within 16 bits: -32568 - 200 is -32768, the lowest short.
    if (item < -32568)
        throw vb::Error(vb::ErrOverflow, "clsCadMain", "Overflow");
    cadapi::HostMenu* menu = objPopUpMenu(index);
    const std::string caption = menu ? menu->Caption() : std::string();
    const long count = m_ownerForm->ControlCount();
    for (long p = 0; p < count; ++p) {
        if (m_ownerForm->ControlTypeName(p) != "Menu" || m_ownerForm->ControlCaption(p).find(caption) == std::string::npos)
            continue;
        // Items count from 201, the matched menu itself. With the match at p = 10, item 203 gives
        // 10 + 3 - 1 = 12, two controls further on.
        const long target = p + (item - 200) - 1;
        if (target < 0 || target >= count)
            throw vb::Error(vb::ErrSubscript, "clsCadMain", "Subscript out of range");
        m_ownerForm->setControlChecked(target, check != 0);
        return 0;
    }
    return -1;
}

void clsCadMain::gsRaiseFormLoad()
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormLoad", {});
}

void clsCadMain::gsRaiseFormInitialize()
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormInitialize", {});
}

void clsCadMain::gsRaiseFormTerminate()
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormTerminate", {});
}

// The addresses of the caller's variables are passed, so that the form's member can write Cancel
// back. Without an owner form both keep their values.
void clsCadMain::gsRaiseFormQueryUnload(short& Cancel, short& UnloadMode)
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormQueryUnload", {&Cancel, &UnloadMode});
}

void clsCadMain::gsRaiseFormUnload(short& Cancel)
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormUnload", {&Cancel});
}

void clsCadMain::gsRaiseFormKeyDown(short& KeyCode, short& Shift)
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormKeyDown", {&KeyCode, &Shift});
}

void clsCadMain::gsRaiseFormKeyUp(short& KeyCode, short& Shift)
{
    if (m_ownerForm)
        m_ownerForm->callMember("gsFormKeyUp", {&KeyCode, &Shift});
}

} // namespace cadcontrol
