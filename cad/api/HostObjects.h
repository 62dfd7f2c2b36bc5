#pragma once

// What the drawing engine reads and writes of the control that hosts it: the
// picture box, scroll bars, owner form, timer, status bar and progress bar,
// and the modal services (message boxes, letting pending events run). The
// control installs implementations over its widgets; tests install fakes.
// Every member is abstract: a host answers each one, so a host that forgets
// one (a screen of no size, a cursor always at 0,0) does not compile.
// Sizes and positions are twips, colours &H00BBGGRR.

#include <optional>
#include <string>
#include <vector>

namespace gdi {
class PictureBox;
}

namespace cadapi {

// The drawing surface of the control. The engine draws into its backing
// image through the output devices and never into the window itself.
class PictureBoxHost
{
public:
    virtual ~PictureBoxHost() = default;
    // Position and size in the container, twips.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual long BackColor() const = 0;
    virtual bool AutoRedraw() const = 0;
    virtual void setAutoRedraw(bool value) = 0;
    // Loads an empty picture (a new drawing).
    virtual void clearPicture() = 0;
    virtual int MousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
    // Shows the cursor file `file` (a name of the input's cursor table, such
    // as "\CUR\Line.cur", below the control's system folder) as the custom
    // pointer 99; false, the pointer unchanged, when it cannot be loaded.
    virtual bool setMouseIcon(const std::string& file) = 0;
    // An outline drawn in exclusive-or mode, width 1, in the box's user
    // scale; drawing it twice erases it (the zoom animation's frames).
    virtual void xorFrame(double x1, double y1, double x2, double y2) = 0;
    // The picture-box drawing model the screen device paints on; none in
    // hosts that only measure.
    virtual gdi::PictureBox* surface() = 0;
    // The mouse cursor is over the drawing (edges included).
    virtual bool cursorInside() const = 0;
    // Puts the pointer on a point of the box's user scale; only the drawing
    // surface is concerned, other windows never receive anything.
    virtual void setCursorPosition(double x, double y) = 0;
    // A mouse event made by the keyboard commands at a point of the user
    // scale, sent to the drawing surface only and after the key event has
    // returned: 1 move, 2 left press, 4 left release, 8 right press, 16
    // right release.
    virtual void sendMouseEvent(int flags, double x, double y) = 0;
};

// The control as the root sees it (objRoot): where the host placed it.
class ControlHost
{
public:
    virtual ~ControlHost() = default;
    virtual long QXC_Left() const = 0;
    virtual long QXC_Top() const = 0;
};


// A scroll bar. Writing Value, Min or Max raises the bar's change event in
// the control, which reaches the root's scroll handlers.
class ScrollBarHost
{
public:
    virtual ~ScrollBarHost() = default;
    virtual long Min() const = 0;
    virtual void setMin(long v) = 0;
    virtual long Max() const = 0;
    virtual void setMax(long v) = 0;
    virtual long SmallChange() const = 0;
    virtual void setSmallChange(long v) = 0;
    virtual long LargeChange() const = 0;
    virtual void setLargeChange(long v) = 0;
    virtual long Value() const = 0;
    virtual void setValue(long v) = 0;
    virtual std::string Tag() const = 0;
    virtual void setTag(const std::string& tag) = 0;
};

class FormHost
{
public:
    virtual ~FormHost() = default;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    // Window rectangle in screen twips (placement of the busy window).
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void move(double left, double top) = 0;
    // The form's controls in order as a late-bound caller walks them: type
    // name ("Menu" for menu items), caption and check mark. An index outside
    // the controls raises the subscript error.
    virtual long ControlCount() const = 0;
    virtual std::string ControlTypeName(long index) const = 0;
    virtual std::string ControlCaption(long index) const = 0;
    virtual void setControlChecked(long index, bool checked) = 0;
    // Calls the form's member of that name, when it has one, with the
    // arguments by reference.
    virtual void callMember(const std::string& name, const std::vector<short*>& args) = 0;
};

class TimerHost
{
public:
    virtual ~TimerHost() = default;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual long Interval() const = 0;
    virtual void setInterval(long ms) = 0;
    virtual std::string Tag() const = 0;
    virtual void setTag(const std::string& tag) = 0;
};

// A pop-up menu of the control; the engine only holds it for the control's
// pop-up operation.
class HostMenu
{
public:
    virtual ~HostMenu() = default;
    virtual std::string Caption() const = 0;
};

// The control's status bar: its visibility and the text of its first panel.
class StatusBarHost
{
public:
    virtual ~StatusBarHost() = default;
    virtual bool Visible() const = 0;
    virtual std::string panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const std::string& text) = 0;
};

class ProgressBarHost
{
public:
    virtual ~ProgressBarHost() = default;
    virtual bool Visible() const = 0;
    virtual void setVisible(bool value) = 0;
    virtual long Max() const = 0;
    virtual void setMax(long v) = 0;
    virtual long Value() const = 0;
    virtual void setValue(long v) = 0;
};

// The busy window's view: the control shows the texts and the bar that the
// root's busy window model gives it.
class BusyWindowView
{
public:
    virtual ~BusyWindowView() = default;
    // Shows the window centred on the drawing surface, else on the owner
    // form. Answers false when it cannot be shown modeless (a modal window is
    // open); the caller then shows it as a topmost tool window of the owner.
    virtual bool show(bool withBar, bool asToolWindow) = 0;
    virtual void setComment(const std::string& line) = 0;
    virtual void setBar(long max, long value) = 0;
    virtual void hide() = 0;
};

// Modal services of the host. Message boxes follow VB's MsgBox (style in,
// button code out); doEvents lets pending window events run except user
// input, which waits until the engine is idle again.
// The print dialog's values, given to it and written back when it closes.
struct PrintDialogValues
{
    long flags = 0;
    short fromPage = 1, toPage = 1;
    bool currentPage = false;
    short copies = 1;
    bool collate = false;
    bool fileOutput = false;
};

class UiServices
{
public:
    virtual ~UiServices() = default;
    virtual int MsgBox(const std::string& text, int style, const std::string& title) = 0;
    virtual void doEvents() = 0;
    // The modal about box of the engine under the application name.
    virtual void showAbout(const std::string& appName) = 0;
    // The open (kind 0) or save (kind 1) file dialog with a filter of
    // "caption|pattern|..." pairs and a proposed name; the chosen path, ""
    // when the user cancelled (or no dialog can be shown).
    virtual std::string fileDialog(short kind, const std::string& title, const std::string& filter,
                                   const std::string& fileName) = 0;
    // The mouse cursor in screen pixels and the screen's size in twips.
    virtual void cursorPixels(long& x, long& y) const = 0;
    virtual void screenTwips(double& width, double& height) const = 0;
    // A one-line text typed over a box of the drawing (pixels of the
    // drawing surface); nothing when it was left with Escape.
    virtual std::optional<std::string> inputText(const std::string& prompt, const std::string& defaultText,
                                                 int left, int top, int width, int height) = 0;
    // Letters typed now come out in capitals without Shift.
    virtual bool capsLock() const = 0;
    // The control's print dialog: the copies chosen, -1 when it was
    // cancelled, 0 when there is no printer.
    virtual long printDialog(PrintDialogValues&) = 0;
    // The open-file dialog; nothing when it was cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter) = 0;
};

} // namespace cadapi
