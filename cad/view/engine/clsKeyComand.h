#pragma once

// The keyboard over the drawing: typed characters collect into a command
// word that Enter sends, the arrow keys step the pointer by the grid or by a
// typed distance, Space puts it on the grid, 無変換 and 変換 stand for the
// left and right mouse buttons, Delete, Insert and Escape send their words.

#include "api/Input.h"

#include <string>

namespace cadengine {

class clsKeyComand : public cadapi::KeyComand
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }

    bool ShiftKey() const override { return m_shift; }
    void gsSetModifiersOfClick(bool shift, bool ctrl) override
    {
        m_shift = shift;
        m_ctrl = ctrl;
    }
    bool CtrlKey() const override { return m_ctrl; }
    long gfKeyDown(short& KeyCode, short& Shift) override;
    long gfKeyUp(short& KeyCode, short& Shift) override;
    std::string gfGetKeyCommand() const override { return m_text; }

private:
    void dispatch(short code, short shift, bool down);
    void onKeyDown(short code, short shift);
    void append(char c);
    void mouseButton(bool down, short button, short shift);
    void step(double a, double b);
    void send(const std::string& word);

    cadapi::CadRoot* m_root = nullptr;
    std::string m_text;
    bool m_lastWasPress = false;
    short m_lastShift = 0;
    short m_previousCode = 0;
    bool m_shift = false;
    bool m_ctrl = false;
};

} // namespace cadengine
