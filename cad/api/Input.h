#pragma once

// The mouse input object as the root, the display control and the busy
// state see it: the pointer, the rubber band and the sampled points.

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadapi {

class Input : public EngineObject
{
public:
    // Hourglass pointer (11) on the drawing surface.
    virtual void gsSetMouseBusy() = 0;
    // The pointer of the current input mode again.
    virtual void gsSetMouseIcon() = 0;
    virtual long MouseType() const = 0;
    virtual void setMouseType(long v) = 0;
    virtual short intRbType() const = 0;
    virtual void setIntRbType(short v) = 0;
    // True while a rubber band waits for its end point.
    virtual bool blnEndRb() const = 0;
    virtual void RB_Erase() = 0;
    virtual void RB_CLS() = 0;
    virtual void gsScrollMove(double dblXMove, double dblYMove) = 0;
    virtual void gsInitializeSample() = 0;
    // The first n points of the finished input, world coordinates (1-based).
    virtual void gfGetUserPoint(short n, std::vector<double>& X, std::vector<double>& Y) = 0;
    virtual void gsMouseDown(short Button, short Shift, float X, float Y) = 0;
    virtual void gsMouseMove(short Button, short Shift, float X, float Y) = 0;
    virtual void gsMouseUp(short Button, short Shift, float X, float Y) = 0;
    // The number of fixed points of the input under way.
    virtual long Count() const { return 0; }
    // Places the start point of a preview at a reference point of the
    // marked figures (0-8 on their range, 100 the grab point on the grid).
    virtual void gsSetStartPoint(short intType) {}
    // Has the root report the marked figures to the input, whose outlines
    // go to the rubber band's previews.
    virtual void gsRequestSetRB() {}
    // Abandons the input under way and enters the current mode again.
    virtual void gsUserCancel() {}
    // Pointer moves over the drawing: to a world point, by a world offset,
    // onto the nearest grid point.
    virtual void gsMouseMoveCursor(float sngX, float sngY) {}
    virtual void gsMouseMoveCursorRel(double dblX, double dblY) {}
    virtual void gsMouseMoveCursorRound() {}
    // Where the pointer is over the drawing, in the picture box's user scale.
    virtual void pointerPosition(double& x, double& y) const { x = y = 0; }
    // The one-line text box over a world box; false when left with Escape.
    virtual bool gfInputBox(double x, double y, double width, double height, const std::string& defaultText,
                            const std::string& prompt, std::string& text)
    {
        return false;
    }
};

// The handle test of the marked figures' range, which the input layer runs
// when the left button goes down (a hit starts the handle's edit word) and
// while the pointer moves (the pointer shows the handle); the Select group
// answers it. Both answer the handle's code, -1 when none or not allowed.
class EditHandles
{
public:
    virtual ~EditHandles() = default;
    virtual long gsTestAndSetEditMode(double X, double Y) = 0;
    virtual short gsTestAndCursorEditMode(double X, double Y) = 0;
};

// The keyboard commands: typed command words, pointer steps, the keys that
// stand for mouse buttons, and the Shift and Ctrl state of the last key.
class KeyComand : public EngineObject
{
public:
    virtual bool ShiftKey() const = 0;
    virtual bool CtrlKey() const = 0;
    virtual long gfKeyDown(short& KeyCode, short& Shift) = 0;
    virtual long gfKeyUp(short& KeyCode, short& Shift) = 0;
    virtual std::string gfGetKeyCommand() const = 0;
    // A click carries the modifiers held with it: they count even when the
    // key itself went to another window (a tool bar had the focus).
    virtual void gsSetModifiersOfClick(bool shift, bool ctrl) { (void)shift, (void)ctrl; }
};

// The current attributes (Format group): the font defaults the root gives to
// dimensions and leaders, the paint of new figures, and the key the editing
// gives to figures.
class Atribute : public EngineObject, public CommandOwner
{
public:
    virtual long FontColor() const = 0;
    virtual std::string FontName() const = 0;
    virtual short FontBold() const = 0;
    virtual short FontItalic() const = 0;
    virtual short FontSize() const = 0;
    virtual short FontStrikethru() const = 0;
    virtual short FontUnderLine() const = 0;
    virtual void setFontItalic(bool v) = 0;
    virtual void setFontStrikethru(bool v) = 0;
    virtual void setFontUnderLine(bool v) = 0;
    virtual long PaintForeColor() const = 0;
    virtual void setPaintForeColor(long v) = 0;
    virtual long PaintBackColor() const = 0;
    virtual void setPaintBackColor(long v) = 0;
    virtual short PaintStyle() const = 0;
    virtual void setPaintStyle(short v) = 0;
    virtual long LineColor() const { return 0; }
    virtual short lineStyle() const { return 0; }
    virtual long LineWidth() const { return 1; }
    virtual long Dimension_dColor() const { return 0; }
    virtual short Dimension_SType() const { return 0; }
    virtual short Dimension_EType() const { return 0; }
    virtual short Dimension_dPos() const { return -1; }
    virtual short Dimension_dOut() const { return 10; }
    virtual short Dimension_dAway() const { return 0; }
    virtual std::string FigureKey() const = 0;
    virtual void setFigureKey(const std::string& key) = 0;
};

// Printer page of the current printer, for the printer device's view port.
class PrinterPage
{
public:
    virtual ~PrinterPage() = default;
    virtual double pageWidthTwips() const = 0;
    virtual double pageHeightTwips() const = 0;
};

} // namespace cadapi
