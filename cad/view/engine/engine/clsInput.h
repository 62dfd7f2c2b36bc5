#pragma once

// The mouse input: turns the drawing surface's presses, moves and releases
// into entered points, snaps them, shows the figure being entered as a
// rubber band, decides when one input is complete and hands it to the owner
// of the input mode (1 selection, 2 figure making, 3 editing, 4 display,
// 5 parts). A drag with both buttons held zooms the view; the right button
// opens the pop-up menus.

#include "api/Input.h"
#include "engine/clsRubberBand.h"
#include "engine/clsSample.h"

namespace cadengine {

class clsInput : public cadapi::Input
{
public:
    void setClsRoot(cadapi::CadRoot* root) override;
    void gsClass_Terminate() override;

    clsSample& sample() { return m_sample; }
    clsRubberBand& clsRB() { return m_rb; }

    short intRbType() const override { return m_rb.intRbType(); }
    void setIntRbType(short v) override { m_rb.setIntRbType(v); }
    bool blnRbMode() const { return m_rb.blnRbMode(); }
    bool blnEndRb() const override { return m_rb.blnEndRb(); }
    long Count() const override { return m_sample.Count(); }
    long MouseType() const override { return m_mouseType; }
    void setMouseType(long v) override;
    void gsSetMouseBusy() override;
    void gsSetMouseIcon() override;

    void RB_Erase() override { m_rb.RB_Erase(); }
    void RB_CLS() override { m_rb.RB_CLS(); }
    void gsScrollMove(double dblXMove, double dblYMove) override;
    void gsInitializeSample() override { m_sample.gsInitialize(); }
    void gfGetUserPoint(short n, std::vector<double>& X, std::vector<double>& Y) override;
    // Adds a finished point given in world coordinates (commands that take
    // their points from elsewhere than the mouse).
    void addUserPoint(double x, double y);

    void gsMouseDown(short Button, short Shift, float X, float Y) override;
    void gsMouseMove(short Button, short Shift, float X, float Y) override;
    void gsMouseUp(short Button, short Shift, float X, float Y) override;
    void gsUserCancel() override;
    void gsSetStartPoint(short intType) override;

    void gsMouseMoveCursor(float sngX, float sngY) override;
    void gsMouseMoveCursorDevice(float sngX, float sngY);
    void gsMouseMoveCursorRel(double dblX, double dblY) override;
    void gsMouseMoveCursorRound() override;
    void pointerPosition(double& x, double& y) const override
    {
        x = m_pointerX;
        y = m_pointerY;
    }
    bool gfInputBox(double x, double y, double width, double height, const std::string& defaultText,
                    const std::string& prompt, std::string& text) override;

    bool inputActive() const { return m_inputActive; }

private:
    short subModeOfInputMode() const;
    bool chordDirection(float x, float Y);
    void chordEnd();
    void snapPressPoint(float& x, float& Y);
    void snapMovePoint(float& x, float& Y);
    void leftRelease(float x, float Y);
    bool nearLastPoint(float x, float Y) const;
    bool makeInputComplete(float x, float Y);
    cadapi::CommandOwner* inputOwner() const;
    void rearmInput();
    void rightRelease();
    void polyPopup();
    void restoreInputMode();
    bool snapOn() const;

    cadapi::CadRoot* m_root = nullptr;
    clsSample m_sample;
    clsRubberBand m_rb;
    long m_mouseType = 0;
    bool m_inputActive = false;
    short m_chordState = -1;
    float m_downX = 0, m_downY = 0;
    double m_pointerX = 0, m_pointerY = 0;
    bool m_modeSaved = false;
    short m_savedMode = 0, m_savedSubMode = 0;
};

} // namespace cadengine
