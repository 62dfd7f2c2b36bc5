/*
 * Turns mouse actions into points and passes finished inputs to the object that owns the current
 * input mode. A press starts the point list, a move drags the rubber band, and a release adds a
 * point, asks whether the input is complete, calls the owner and prepares the next input. Between
 * events m_inputActive carries an input over several clicks, m_chordState holds the direction of a
 * drag with both buttons, and m_modeSaved marks a mode to return to. Points are given in device
 * coordinates and change to world Y through the Convert object. The CB_ methods collect the
 * outline that the band shows for marked figures.
 */
#include "engine/clsInput.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Display.h"
#include "api/HostObjects.h"
#include "gdi/PictureBox.h"
#include "store/clsDataBase.h"

#include <algorithm>
#include <cmath>

namespace cadengine {

namespace {
constexpr short kModeMake = 2, kModeEdit = 3, kModeDisp = 4;
} // namespace

// The band is given the address of the point list, so both share one set of points; the list gets
// its root first.
void clsInput::setClsRoot(cadapi::CadRoot* root)
{
    m_root = root;
    m_sample.gsSetClsRoot(root);
    m_rb.gsSetClsRoot(root, &m_sample);
}

void clsInput::gsClass_Terminate()
{
    // The band goes first, as it refers to the point list.
    m_rb.gsTerminateClass();
    m_sample.gsTerminateClass();
    m_root = nullptr;
}

// ---- pointer ----

// Setting the code the input already has leaves the pointer alone, even
// when another shape shows; gsSetMouseIcon brings the code's pointer back.
void clsInput::setMouseType(long v)
{
    if (v == m_mouseType)
        return;
    m_mouseType = v;
    gsSetMouseIcon();
}

// Gives a path relative to a place the host knows, or null for a code without a file, on which
// gsSetMouseIcon falls back to the default pointer.
const char* clsInput::cursorFileOf(long code)
{
    switch (code) {
    case 1000:
    case 1001: return "\\CUR\\Line.cur";
    case 1002: return "\\CUR\\Region.cur";
    case 1011: return "\\CUR\\Circle.cur";
    case 1012: return "\\CUR\\Arc.cur";
    case 1013: return "\\CUR\\PolyArc.cur";
    case 1014: return "\\CUR\\Ellipse.cur";
    case 1021: return "\\CUR\\Triangle.cur";
    case 1031: return "\\CUR\\PolyLine.cur";
    case 1032: return "\\CUR\\Polygon.cur";
    case 1041: return "\\CUR\\String.cur";
    case 1051: return "\\CUR\\Dimension.cur";
    case 1061: return "\\CUR\\Drawer.cur";
    case 1101: return "\\CUR\\PictureFile.cur";
    case 1102: return "\\CUR\\DBFile.cur";
    case 3003: return "\\Cur\\Paste.cur";
    case 3101: return "\\Cur\\Move.cur";
    case 3201: return "\\Cur\\Rotate.cur";
    case 3301: return "\\Cur\\Scale.cur";
    case 3401: return "\\Cur\\Mirror.cur";
    case 4001:
    case 4002: return "\\CUR\\ZoomUp.cur";
    case 4011:
    case 4012: return "\\CUR\\ZoomDown.cur";
    case 4021: return "\\CUR\\ZoomReturn.cur";
    case 4031: return "\\CUR\\ZoomCenter.cur";
    case 4041: return "\\CUR\\ZoomAll.cur";
    default: return nullptr;
    }
}

// Leaves m_mouseType as it is, so that gsSetMouseIcon can bring the former pointer back.
void clsInput::gsSetMouseBusy()
{
    if (cadapi::PictureBoxHost* box = m_root ? m_root->pictureBoxHost() : nullptr)
        box->setMousePointer(11);
}

// The pointers below 99 are the platform's own; from 99 up a code names a
// cursor file, and a code without one, or a file that cannot be loaded,
// gives the default pointer.
void clsInput::gsSetMouseIcon()
{
    cadapi::PictureBoxHost* box = m_root ? m_root->pictureBoxHost() : nullptr;
    if (!box)
        return;
    const int pointer = static_cast<int>(m_mouseType);
    if (pointer < 99) {
        if (box->MousePointer() != pointer)
            box->setMousePointer(pointer);
        return;
    }
    const char* file = cursorFileOf(m_mouseType);
    if (!file || !box->setMouseIcon(file))
        box->setMousePointer(0);
}

// Takes a world position; the device version below wants Y the other way up.
void clsInput::gsMouseMoveCursor(float sngX, float sngY)
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    if (cv)
        gsMouseMoveCursorDevice(sngX, static_cast<float>(cv->gfChangePosY(sngY)));
}

// The engine keeps the pointer's place over the drawing itself; the host
// moves the visible pointer where the platform lets it.
void clsInput::gsMouseMoveCursorDevice(float sngX, float sngY)
{
    m_pointerX = sngX;
    m_pointerY = sngY;
    if (cadapi::PictureBoxHost* box = m_root ? m_root->pictureBoxHost() : nullptr)
        box->setCursorPosition(sngX, sngY);
}

void clsInput::gsMouseMoveCursorRel(double dblX, double dblY)
{
    // World Y grows upward, the user scale's Y downward.
    gsMouseMoveCursorDevice(static_cast<float>(m_pointerX + dblX), static_cast<float>(m_pointerY - dblY));
}

void clsInput::gsMouseMoveCursorRound()
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    if (!cv)
        return;
    // Grid steps are counted in world coordinates, so Y is turned over before the snap and back
    // after it.
    float x = static_cast<float>(m_pointerX), y = static_cast<float>(cv->gfChangePosY(m_pointerY));
    cv->gfSnapToGrid(x, y);
    gsMouseMoveCursorDevice(x, static_cast<float>(cv->gfChangePosY(y)));
}

// False means that there is no root or the user cancelled, and the text is then empty. True with
// an empty text is an empty entry the user confirmed.
bool clsInput::gfInputBox(double x, double y, double width, double height, const std::string& defaultText,
                          const std::string& prompt, std::string& text)
{
    text.clear();
    if (!m_root)
        return false;
    int left = 0, top = 0, w = 0, h = 0;
    cadapi::Convert* cv = m_root->clsConvert();
    gdi::PictureBox* surface = m_root->PictureBox();
    // Without a drawing surface the box keeps position 0, 0 and gets the minimum size below.
    if (cv && surface) {
        const QPointF a = surface->toPixels(x, cv->gfChangePosY(y));
        const QPointF b = surface->toPixels(x + width, cv->gfChangePosY(y + height));
        left = static_cast<int>(std::lround(std::min(a.x(), b.x())));
        // The smaller pixel value is the upper edge whichever corner it came from, as Y is turned
        // over on the way.
        top = static_cast<int>(std::lround(std::min(a.y(), b.y())));
        w = static_cast<int>(std::lround(std::fabs(b.x() - a.x())));
        h = static_cast<int>(std::lround(std::fabs(b.y() - a.y())));
    }
    // Too small a box still shows a usable text box.
    w = std::max(w, 36);
    h = std::max(h, 18);
    std::optional<std::string> typed = m_root->ui().inputText(prompt, defaultText, left, top, w, h);
    if (!typed)
        return false;
    text = *typed;
    return true;
}

// ---- points ----

void clsInput::gfGetUserPoint(short n, std::vector<double>& X, std::vector<double>& Y)
{
    m_sample.gfGetUserPoint(n, X, Y);
}

// For points given in world coordinates by other code. They join the same list as the clicked
// ones, which holds device coordinates.
void clsInput::addUserPoint(double x, double y)
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    m_sample.gsDeviceAddPoint(static_cast<float>(x), static_cast<float>(cv ? cv->gfChangePosY(y) : y));
}

void clsInput::gsScrollMove(double dblXMove, double dblYMove)
{
    if (m_rb.blnRbMode())
        m_rb.RB_ScrollMove(dblXMove, dblYMove);
}

bool clsInput::snapOn() const
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    return cv && cv->Snap() != 0;
}

short clsInput::subModeOfInputMode() const
{
    // The sub modes are asked for modes 1 to 5; outside them -1 says that there is none.
    const short mode = m_root->intInputmode();
    return mode >= 1 && mode <= 5 ? m_root->intSubMode(mode) : -1;
}

void clsInput::snapPressPoint(float& x, float& Y)
{
    // In mode 1 the place stays exactly where the user pointed, so that selecting is not drawn to
    // the grid.
    if (m_root->intInputmode() == 1)
        return;
    m_root->clsConvert()->gfSnapDevice(x, Y);
    // A press or release takes the visible pointer along to the snapped place. A mere move, in
    // snapMovePoint, changes just the coordinates, so the pointer does not stick to the grid under
    // the user's hand.
    gsMouseMoveCursorDevice(x, Y);
}

void clsInput::snapMovePoint(float& x, float& Y)
{
    if (m_root->intInputmode() == 1)
        return;
    m_root->clsConvert()->gfSnapDevice(x, Y);
}

// ---- press, move, release ----

void clsInput::gsMouseDown(short Button, short, float X, float Y)
{
    if (!m_root)
        return;
    m_pointerX = X, m_pointerY = Y;
    m_chordState = -1;
    // Kept before snapping, because chordDirection measures the real hand movement from here.
    m_downX = X;
    m_downY = Y;
    if (snapOn())
        snapPressPoint(X, Y);
    // Other buttons just record the place; what they do happens on move or release.
    if (Button != 1)
        return;
    // While an input of several clicks is running, a further press must neither restart the point
    // list nor look for an edit handle.
    const bool starts = !m_inputActive;
    if (starts)
        m_sample.gsDeviceStartPoint(X, Y);
    m_inputActive = true;
    m_modeSaved = false;
    if (starts && m_root->EditEnable())
        testEditOnPress(X, Y);
}

cadapi::EditHandles* clsInput::editHandles() const
{
    // Null when the owner is missing or has no handles; both users of this test for it.
    return dynamic_cast<cadapi::EditHandles*>(m_root->commandOwner(cadapi::SlotSelectFigure));
}

// A press on a handle of the marked figures starts the handle's edit; the
// mode it left is kept for a restore.
void clsInput::testEditOnPress(float x, float Y)
{
    cadapi::EditHandles* handles = editHandles();
    if (!handles)
        return;
    // Read before the handle test, since that call may switch to the edit mode, and the mode
    // before it is the one to come back to.
    const short mode = m_root->intInputmode(), sub = m_root->intCurSubMode();
    const float y = static_cast<float>(m_root->convert().gfChangePosY(Y));
    if (handles->gsTestAndSetEditMode(x, y) != -1 && !m_modeSaved) {
        m_modeSaved = true;
        m_savedMode = mode;
        m_savedSubMode = sub;
    }
}

void clsInput::testEditOnHover(float x, float Y)
{
    if (cadapi::EditHandles* handles = editHandles())
        handles->gsTestAndCursorEditMode(x, static_cast<float>(m_root->convert().gfChangePosY(Y)));
}

void clsInput::gsMouseMove(short Button, short, float X, float Y)
{
    if (!m_root)
        return;
    m_pointerX = X, m_pointerY = Y;
    // The value 3 is both buttons held, 1 and 2 together. This gesture works even where editing is
    // disabled.
    if (Button == 3) {
        if (chordDirection(X, Y))
            return;
    } else if (!m_root->EditEnable()) {
        return;
    }
    if (snapOn())
        snapMovePoint(X, Y);
    // Band type 301 follows the pointer without a press; other types need an active input.
    if ((m_rb.intRbType() == 301 || m_inputActive) && m_rb.blnRbMode())
        m_rb.RB_Move(X, Y);
    testEditOnHover(X, Y);
}

// Picks a view command from the direction dragged since the last press. Device Y grows downward,
// so dy is turned to be positive upward: from (10, 10) to (30, 25) gives dx 20 and dy -15, right
// and down, hence state 2. True means that the direction needs no rectangle and acts on release;
// false lets the band go on.
bool clsInput::chordDirection(float x, float Y)
{
    const float dx = x - m_downX, dy = m_downY - Y;
    short state, sub;
    bool handled;
    if (dx == 0 && dy == 0) {
        state = 0, sub = 16, handled = false;
    } else if (dx > 0 && dy > 0) {
        state = 1, sub = 61, handled = true;
    } else if (dx > 0) {
        state = 2, sub = 4, handled = false;
    } else if (dy > 0) {
        state = 3, sub = 5, handled = false;
    } else {
        state = 4, sub = 7, handled = true;
    }
    // The sub mode is set just when the direction changes, not on every small move.
    if (state != m_chordState) {
        m_chordState = state;
        m_root->setIntSubMode(kModeDisp, sub);
    }
    return handled;
}

void clsInput::chordEnd()
{
    std::vector<std::string> words(1);
    // gsMouseUp comes here with state 1 or 4 alone, so the second word stands for state 4.
    words[0] = m_chordState == 1 ? "DispZoomAll" : "DispZoomReturn";
    m_root->gfSendCommandPlural(1, words);
    rearmInput();
    restoreInputMode();
}

void clsInput::gsMouseUp(short Button, short, float X, float Y)
{
    if (!m_root)
        return;
    m_pointerX = X, m_pointerY = Y;
    // Taken as finished for now; leftRelease and the menu set it again when more points are to
    // follow.
    m_inputActive = false;
    // With both buttons down two releases arrive. The right one is ignored and the left one acts,
    // so the command runs once. States 0, 2 and 3 go on below as ordinary input with the points of
    // the drag.
    if (m_chordState != -1) {
        if (Button == 2)
            return;
        if (m_chordState == 1 || m_chordState == 4) {
            chordEnd();
            return;
        }
    } else if (!m_root->EditEnable()) {
        return;
    }
    // The band is removed while the old points still hold, before the new one joins the list.
    if (m_rb.blnRbMode())
        m_rb.RB_Erase();
    if (snapOn())
        snapPressPoint(X, Y);
    if (Button == 2) {
        rightRelease();
    } else if (Button == 1) {
        leftRelease(X, Y);
        restoreInputMode();
    }
}

void clsInput::leftRelease(float x, float Y)
{
    m_rb.setBlnEndRb(true);
    // A release close to the last point is a click and not a drag. No second point is added, and
    // the input stays open so that the next click can supply it.
    if (nearLastPoint(x, Y)) {
        m_inputActive = true;
        return;
    }
    m_sample.gsDeviceAddPoint(x, Y);
    // Making a figure can take several points; in other modes a release that gets this far
    // completes the input.
    const bool complete = m_root->intInputmode() == kModeMake ? makeInputComplete(x, Y) : true;
    if (!complete)
        return;
    // The owner is called before rearmInput, which empties the point list.
    if (cadapi::CommandOwner* owner = inputOwner())
        owner->gsUserInputAppointment(subModeOfInputMode());
    rearmInput();
}

bool clsInput::nearLastPoint(float x, float Y) const
{
    const short mode = m_root->intInputmode();
    const short sub4 = m_root->intSubMode(kModeDisp);
    // A move by points chosen as a command takes its two points by two
    // clicks as well as by a drag; a press on the marked range's handle
    // (mode saved) still moves by the drag alone.
    const bool moveByPoints = mode == kModeEdit && m_root->intSubMode(kModeEdit) == 102 && !m_modeSaved;
    if (!(mode == kModeMake || (mode == kModeDisp && (sub4 == 4 || sub4 == 5)) || moveByPoints))
        return false;
    const long n = m_sample.Count();
    if (n == 0)
        return false;
    // Five dots in drawing units, compared with the sum of both distances: at 2 units per dot the
    // limit is 10, so 4 across and 5 up is still the same point.
    const double limit = 5 * m_root->clsConvert()->dblWordPerDot();
    return std::fabs(m_sample.x(n) - x) + std::fabs(m_sample.Y(n) - Y) <= limit;
}

// Tells whether the points suffice for the figure. The count includes the point leftRelease has
// just added. While more are needed the input is kept active, often under another band, and the
// last step puts the first band back for the next figure.
bool clsInput::makeInputComplete(float x, float Y)
{
    const short sub = m_root->intSubMode(kModeMake);
    const long n = m_sample.Count();
    // Goes on with the next point under a new band.
    auto next = [&](short band) {
        m_inputActive = true;
        m_sample.gsDeviceNextPoint(x, Y);
        setIntRbType(band);
    };
    switch (sub) {
    case -1: return false;
    // Three points: band 5 follows the third, and band 2 returns once it is there.
    case 203:
        if (n == 1)
            m_inputActive = true;
        else if (n == 2)
            next(5);
        else if (n == 3) {
            setIntRbType(2);
            return true;
        }
        return false;
    case 302:
    case 303:
    case 402:
    case 403: {
        // Four points with a band for each stage: for 302 the types run 11, 12, 13 and back to 11,
        // for 402 they run 21, 22, 23 and back to 21.
        const short base = sub < 400 ? 11 : 21;
        if (n == 1)
            m_inputActive = true;
        else if (n == 2)
            next(static_cast<short>(base + 1));
        else if (n == 3)
            next(static_cast<short>(base + 2));
        else if (n == 4) {
            setIntRbType(base);
            return true;
        }
        return false;
    }
    // These take any number of points and do not complete here; the user ends them from the menu
    // in polyPopup.
    case 201:
    case 111:
        if (n == 1)
            m_inputActive = true;
        else if (n >= 2)
            next(sub == 201 ? 31 : 41);
        return false;
    case 602:
        if (n == 1)
            return true;
        if (n == 2) {
            next(62);
            return false;
        }
        if (n == 3) {
            setIntRbType(62);
            return true;
        }
        return false;
    default: return true;
    }
}

// The receiver of finished points for each mode. For another mode it is null, and leftRelease then
// skips the call.
cadapi::CommandOwner* clsInput::inputOwner() const
{
    switch (m_root->intInputmode()) {
    case 1: return m_root->commandOwner(cadapi::SlotSelectFigure);
    case 2: return m_root->commandOwner(cadapi::SlotMakeFigure);
    case 3: return m_root->commandOwner(cadapi::SlotEditFigure);
    case 4: return m_root->clsDisplay();
    case 5: return m_root->commandOwner(cadapi::SlotParts);
    default: return nullptr;
    }
}

void clsInput::rearmInput()
{
    m_root->gsCheckContimuMode();
    // Sets the type to the value it already has, for the effect of the setter: the band is
    // prepared anew under the type the mode check left.
    m_rb.setIntRbType(m_rb.intRbType());
    m_rb.setBlnEndRb(false);
    m_sample.gsInitialize();
}

void clsInput::rightRelease()
{
    m_root->gsSetDefaultMouse();
    const short mode = m_root->intInputmode();
    const long n = m_sample.Count();
    if (mode == kModeMake) {
        const short sub = m_root->intSubMode(kModeMake);
        // The input menu needs enough points to finish or take back: two or more for the
        // open-ended figures, exactly two for 203, and two or three for the arcs. Otherwise the
        // general menu shows.
        const bool poly = ((sub == 111 || sub == 201) && n >= 2) || (sub == 203 && n == 2);
        const bool arc = (sub == 302 || sub == 303 || sub == 402 || sub == 403) && (n == 2 || n == 3);
        if (poly || arc)
            polyPopup();
        else
            m_root->gsPopupMenu(1);
    } else if (mode == kModeEdit) {
        // An unfinished edit is dropped before the menu, so that a command chosen there starts
        // without leftover points.
        gsUserCancel();
        m_root->gsPopupMenu(1);
    } else {
        m_root->gsPopupMenu(1);
    }
    m_root->gsSetSystemMouse();
}

// The input menu: finish the figure with the points so far, take the last
// point back, or cancel. Arcs with two or three points use it as well, so
// that its items mean the same wherever it shows.
void clsInput::polyPopup()
{
    m_rb.RB_FixEndDraw();
    m_root->gsPopupMenu(2);
    m_rb.RB_FixErase();
    switch (m_root->PopUpMenuItem()) {
    // Hands over the points so far, which is how a polyline without a fixed count is finished. The
    // sub mode is then set to itself to start it again.
    case 1:
        if (cadapi::CommandOwner* maker = m_root->commandOwner(cadapi::SlotMakeFigure))
            maker->gsUserInputAppointment(subModeOfInputMode());
        m_root->setIntSubMode(kModeMake, m_root->intSubMode(kModeMake));
        break;
    case 2:
        m_sample.gsDelPoint();
        // The release has just cleared this. Without setting it again, the next press would start
        // a new figure and lose the points kept.
        m_inputActive = true;
        m_rb.RB_FixStartDraw();
        break;
    case 3: gsUserCancel(); break;
    default: break;
    }
}

void clsInput::restoreInputMode()
{
    // Applies when a press on a handle began an edit and then turned into a two-button gesture. A
    // plain handle edit has no chord state and keeps its mode.
    if (m_chordState == -1 || !m_modeSaved)
        return;
    // Cleared first, so the mode is restored once.
    m_modeSaved = false;
    m_root->setIntInputmode(m_savedMode);
    m_root->setIntCurSubMode(m_savedSubMode);
    m_root->setIntSubMode(m_savedMode, m_savedSubMode);
}

void clsInput::gsUserCancel()
{
    if (!m_root)
        return;
    m_rb.RB_Erase();
    m_sample.gsInitialize();
    // A cancelled input is over: the next press starts a figure of its own,
    // so its first click is not taken as the missing point of the old one.
    m_inputActive = false;
    const short m = m_root->intInputmode();
    // Enters the same mode and sub mode again, so the user can begin the cancelled input afresh.
    m_root->gsContinuInputMode(m, m_root->intSubMode(m));
}

// ---- start points of the previews ----

void clsInput::gsSetStartPoint(short intType)
{
    // Values 0 to 8 name a point of the marked range and 100 the snapped corner; others are
    // ignored.
    if (!m_root || intType < 0 || (intType > 8 && intType != 100))
        return;
    cadstore::clsDataBase* db = m_root->clsDataBase();
    cadapi::Convert* cv = m_root->clsConvert();
    if (!db || !cv)
        return;
    double xmax, ymax, zmax, xmin, ymin, zmin;
    // A negative answer means that there is no range to work from, so the points stay as they are.
    if (db->gfGetAllMarkRangeOfLayer(xmax, ymax, zmax, xmin, ymin, zmin) < 0)
        return;
    const double cx = xmin + (xmax - xmin) / 2, cy = ymin + (ymax - ymin) / 2;
    if (intType == 100) {
        if (!snapOn())
            return;
        float ux, uy;
        m_sample.gsGetUserPointOne(1, ux, uy);
        // Takes the corner on the side of the centre where the first point lies: right of the
        // centre gives xmax, above it ymax.
        const double rx = cx < ux ? xmax : xmin, ry = cy < uy ? ymax : ymin;
        float dx = static_cast<float>(ux - rx), dy = static_cast<float>(uy - ry);
        // The distance from the corner is snapped, not the point itself, so that the corner lands
        // on a grid step when moved. With a corner at 1000, a distance snapped from 920 to 909
        // gives a start at 1909.
        cv->gfSnapToGrid(dx, dy);
        const float sx = static_cast<float>(dx + rx);
        const float sy = static_cast<float>(cv->gfChangePosY(static_cast<float>(dy + ry)));
        m_sample.gsDeviceStartPoint(sx, sy);
        return;
    }
    // In world coordinates: 0 to 3 are the corners, from lower left to lower right, upper right
    // and upper left; 4 is the centre; 5 to 8 are the middles of the upper, lower, left and right
    // sides.
    const double rx[9] = {xmin, xmax, xmax, xmin, cx, cx, cx, xmin, xmax};
    const double ry[9] = {ymin, ymin, ymax, ymax, cy, ymax, ymin, cy, cy};
    const float x = static_cast<float>(rx[intType]);
    const float y = static_cast<float>(cv->gfChangePosY(static_cast<float>(ry[intType])));
    float px, py;
    // The old first point has to be read before the list is started anew. It then follows as the
    // second point, so the preview runs from the chosen place to where the user pressed.
    m_sample.gsGetDevicePointOne(1, px, py);
    m_sample.gsDeviceStartPoint(x, y);
    m_sample.gsDeviceAddPoint(px, py);
    // Keeps the next press from starting over and losing the start point.
    m_inputActive = true;
}

// ---- outlines of the marked figures ----

void clsInput::gsRequestSetRB()
{
    // The outline holds a bounded number of points: the walk ends once it is
    // full, as later figures would add nothing.
    if (m_root)
        m_root->gsRequestFigureMarkWhile(cadapi::CbInput, [this] { return !m_rb.freeFigure().full(); });
}

// Receives one marked figure during the walk that gsRequestSetRB starts. The parameters without a
// name are not needed for an outline.
void clsInput::CB_Line(bool&, long, long, long, long, short, double xs, double ys, double xe, double ye)
{
    m_rb.freeFigure().CB_RBSetLine(xs, ys, xe, ye);
}

void clsInput::CB_PolyLine(bool&, long, long, long, long, short, long n, const std::vector<double>& x,
                           const std::vector<double>& y)
{
    m_rb.freeFigure().CB_RBSetPoly(n, x, y);
}

void clsInput::CB_Polygon(bool&, long, long, long, long, short, long n, const std::vector<double>& x,
                          const std::vector<double>& y, long)
{
    m_rb.freeFigure().CB_RBSetPoly(n, x, y);
}

void clsInput::CB_Triangle(bool&, long, long, long, long, short, double x1, double y1, double x2, double y2,
                           double x3, double y3, long)
{
    m_rb.freeFigure().CB_RBSetTriangle(x1, y1, x2, y2, x3, y3);
}

// The four corners are passed on in the order given, which goes round the figure.
void clsInput::CB_Quadrangle(bool&, long, long, long, long, short, double x1, double y1, double x2, double y2,
                             double x3, double y3, double x4, double y4, long)
{
    m_rb.freeFigure().CB_RBSetRegion(x1, y1, x2, y2, x3, y3, x4, y4);
}

// A circle is handed over in the ellipse's form, by its centre and two further points, so one
// routine serves both.
void clsInput::CB_EXCircle(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                           double xs, double ys, long)
{
    m_rb.freeFigure().CB_RBSetEllipse(xc, yc, xl, yl, xs, ys);
}

void clsInput::CB_EXEllipse(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                            double xs, double ys, long)
{
    m_rb.freeFigure().CB_RBSetEllipse(xc, yc, xl, yl, xs, ys);
}

// Likewise shares the call of the elliptical arc, with s and e passed through unchanged.
void clsInput::CB_EXArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl, double xs,
                        double ys, double s, double e)
{
    m_rb.freeFigure().CB_RBSetEllipseArc(xc, yc, xl, yl, xs, ys, s, e);
}

void clsInput::CB_EXEllipseArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                               double xs, double ys, double s, double e)
{
    m_rb.freeFigure().CB_RBSetEllipseArc(xc, yc, xl, yl, xs, ys, s, e);
}

// Closed arcs use a call of their own, so they stay distinct from the open ones in the outline.
void clsInput::CB_EXShutArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                            double xs, double ys, double s, double e, long)
{
    m_rb.freeFigure().CB_RBSetEllipsePolyArc(xc, yc, xl, yl, xs, ys, s, e);
}

void clsInput::CB_EXEllipseShutArc(bool&, long, long, long, long, short, double xc, double yc, double xl, double yl,
                                   double xs, double ys, double s, double e, long)
{
    m_rb.freeFigure().CB_RBSetEllipsePolyArc(xc, yc, xl, yl, xs, ys, s, e);
}

// Text is shown by its four corners alone; the characters play no part in the band.
void clsInput::CB_Text(bool&, long, long, long, long, short, const std::string&, short, double x1, double y1,
                       double x2, double y2, double x3, double y3, double x4, double y4)
{
    m_rb.freeFigure().CB_RBSetRegion(x1, y1, x2, y2, x3, y3, x4, y4);
}

// Of a dimension just the line between its two points is shown, which keeps the band light.
void clsInput::CB_Dimension(bool&, long, long, long, long, short, double xs, double ys, double xe, double ye, double,
                            double, double, double, double)
{
    m_rb.freeFigure().CB_RBSetLine(xs, ys, xe, ye);
}

// The leader's points Ss, Se, Es, Ee go round as Ss, Se, Ee, Es.
void clsInput::CB_Drawer(bool&, long, long, long, long, short, double x1, double y1, double, double x2, double y2,
                         double, double x3, double y3, double, double x4, double y4, double, double, double, double,
                         double, double)
{
    m_rb.freeFigure().CB_RBSetRegion(x1, y1, x2, y2, x4, y4, x3, y3);
}

// The image is not loaded for the band; its four corners are enough, as with the database file
// below.
void clsInput::CB_PictureFile(bool&, long, long, long, long, short, const std::string&, double x1, double y1,
                              double x2, double y2, double x3, double y3, double x4, double y4)
{
    m_rb.freeFigure().CB_RBSetRegion(x1, y1, x2, y2, x3, y3, x4, y4);
}

void clsInput::CB_DataBaseFile(bool&, long, long, long, long, short, const std::string&, const std::string&,
                               const std::string&, const std::string&, const std::string&, const std::string&,
                               double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    m_rb.freeFigure().CB_RBSetRegion(x1, y1, x2, y2, x3, y3, x4, y4);
}

} // namespace cadengine
