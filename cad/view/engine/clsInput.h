/*
 * Ties two parts held by value, the entered points and the rubber band, to the interface through
 * which other code drives input. The point count and the rubber band's type and flags are read
 * straight from those parts, while the pointer position, the cursor type and the flag for an input
 * under way are kept here. The object is also a figure receiver, so outlines delivered through the
 * CB_ calls arrive where the rubber band is at hand. Keyboard control shares the pointer position:
 * it moves the cursor through this interface and then reads back where it landed.
 */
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
#include "store/CallbackReceiver.h"

namespace cadengine {

class clsInput : public cadapi::Input, public cadstore::CallbackReceiver
{
public:
    void setClsRoot(cadapi::CadRoot* root) override;
    void gsClass_Terminate() override;

    // Hands out the member itself, not a copy: changes made through the reference take effect at
    // once, and it must not be kept beyond the life of this object.
    clsSample& sample() { return m_sample; }
    clsRubberBand& clsRB() { return m_rb; }

    // The type is stored only in the rubber band, so there is no second value here to keep in
    // step.
    short intRbType() const override { return m_rb.intRbType(); }
    void setIntRbType(short v) override { m_rb.setIntRbType(v); }
    bool blnRbMode() const { return m_rb.blnRbMode(); }
    bool blnEndRb() const override { return m_rb.blnEndRb(); }
    long Count() const override { return m_sample.Count(); }
    long MouseType() const override { return m_mouseType; }
    void setMouseType(long v) override;
    void gsSetMouseBusy() override;
    void gsSetMouseIcon() override;
    // The cursor file of a code from 99 up, below the control's system
    // folder; nullptr for a code without one.
    static const char* cursorFileOf(long code);

    void RB_Erase() override { m_rb.RB_Erase(); }
    void RB_CLS() override { m_rb.RB_CLS(); }
    void gsScrollMove(double dblXMove, double dblYMove) override;
    // A new figure kind starts with no input under way.
    void gsInitializeSample() override
    {
        // The points and the flag are reset together, because a flag left true over an emptied
        // sample would report an input that has no points.
        m_sample.gsInitialize();
        m_inputActive = false;
    }
    void gfGetUserPoint(short n, std::vector<double>& X, std::vector<double>& Y) override;
    // Adds a finished point given in world coordinates (commands that take
    // their points from elsewhere than the mouse).
    void addUserPoint(double x, double y);

    // The keyboard code does not call these handlers directly. It has the picture box host send
    // mouse events at the stored pointer position.
    void gsMouseDown(short Button, short Shift, float X, float Y) override;
    void gsMouseMove(short Button, short Shift, float X, float Y) override;
    void gsMouseUp(short Button, short Shift, float X, float Y) override;
    void gsUserCancel() override;
    void gsSetStartPoint(short intType) override;

    void gsMouseMoveCursor(float sngX, float sngY) override;
    void gsMouseMoveCursorDevice(float sngX, float sngY);
    // Takes an offset, not a position. An arrow key passes 0 for the other axis: with a grid of 10
    // by 5, right gives (10, 0) and down gives (0, -5).
    void gsMouseMoveCursorRel(double dblX, double dblY) override;
    void gsMouseMoveCursorRound() override;
    // Overwrites both arguments with the stored position, which is (0, 0) in a new object. The
    // keyboard code reads it after a relative move, so a move has to update the stored values
    // before it returns.
    void pointerPosition(double& x, double& y) const override
    {
        x = m_pointerX;
        y = m_pointerY;
    }
    bool gfInputBox(double x, double y, double width, double height, const std::string& defaultText,
                    const std::string& prompt, std::string& text) override;

    bool inputActive() const { return m_inputActive; }

    // Receiver 5: the marked figures' outlines for the previews.
    void gsRequestSetRB() override;
    // These signatures must match the receiver interface type for type, since override makes the
    // compiler refuse any that differ.
    void CB_Line(bool&, long, long, long, long, short, double xs, double ys, double xe, double ye) override;
    // The number of points comes beside the two vectors, so n, x and y have to agree.
    void CB_PolyLine(bool&, long, long, long, long, short, long n, const std::vector<double>& x,
                     const std::vector<double>& y) override;
    void CB_Polygon(bool&, long, long, long, long, short, long n, const std::vector<double>& x,
                    const std::vector<double>& y, long) override;
    void CB_Triangle(bool&, long, long, long, long, short, double x1, double y1, double x2, double y2, double x3,
                     double y3, long) override;
    void CB_Quadrangle(bool&, long, long, long, long, short, double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4, long) override;
    // The circle, ellipse and arc calls share the six values xc to ys in the same order; the arc
    // forms add s and e after them.
    void CB_EXCircle(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                     double ys, long) override;
    void CB_EXEllipse(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                      double ys, long) override;
    void CB_EXArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                  double ys, double s, double e) override;
    void CB_EXEllipseArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                         double ys, double s, double e) override;
    void CB_EXShutArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                      double ys, double s, double e, long) override;
    void CB_EXEllipseShutArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                             double xs, double ys, double s, double e, long) override;
    // Text, picture and database figures carry four coordinate pairs as CB_Quadrangle does, placed
    // after their strings.
    void CB_Text(bool&, long, long, long, long, short, const std::string&, short, double x1, double y1, double x2,
                 double y2, double x3, double y3, double x4, double y4) override;
    void CB_Dimension(bool&, long, long, long, long, short, double xs, double ys, double xe, double ye, double,
                      double, double, double, double) override;
    // Here an unnamed double follows each of the four pairs, so the coordinates are not adjacent
    // as in the other calls. All of them are doubles, and a slip in the order would still compile.
    void CB_Drawer(bool&, long, long, long, long, short, double x1, double y1, double, double x2, double y2, double,
                   double x3, double y3, double, double x4, double y4, double, double, double, double, double,
                   double) override;
    void CB_PictureFile(bool&, long, long, long, long, short, const std::string&, double x1, double y1, double x2,
                        double y2, double x3, double y3, double x4, double y4) override;
    void CB_DataBaseFile(bool&, long, long, long, long, short, const std::string&, const std::string&,
                         const std::string&, const std::string&, const std::string&, const std::string&, double x1,
                         double y1, double x2, double y2, double x3, double y3, double x4, double y4) override;

private:
    short subModeOfInputMode() const;
    bool chordDirection(float x, float Y);
    void chordEnd();
    // Both snap steps take the point by reference, so the caller goes on with the changed
    // coordinates; the steps that take x and Y by value leave the caller's point alone.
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
    void testEditOnPress(float x, float Y);
    void testEditOnHover(float x, float Y);
    cadapi::EditHandles* editHandles() const;
    bool snapOn() const;

    // Null in a new object, so nothing can be reached through it until a root has been given.
    cadapi::CadRoot* m_root = nullptr;
    clsSample m_sample;
    clsRubberBand m_rb;
    long m_mouseType = 0;
    bool m_inputActive = false;
    // Starts at -1, unlike its neighbours, so setting it to 0 is not the same as returning it to
    // its initial state.
    short m_chordState = -1;
    float m_downX = 0, m_downY = 0;
    // Kept as doubles although the mouse events deliver floats, so pointerPosition returns the
    // stored values without narrowing them.
    double m_pointerX = 0, m_pointerY = 0;
    // A separate flag is needed because the saved mode and sub-mode start at 0 and cannot show by
    // themselves whether anything was saved.
    bool m_modeSaved = false;
    short m_savedMode = 0, m_savedSubMode = 0;
};

} // namespace cadengine
