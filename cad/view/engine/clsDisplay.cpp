/*
 * Changes which part of the drawing is shown and repaints it. A command word enters through
 * gfSendCommand, mfSingle finds it in a table and calls the matching zoom, pan or paint method;
 * those that move the view compute a rectangle, give it to the Convert object as the window port
 * and then paint. The window lives there and not here, so background, grid and scroll bars read it
 * afresh on each call. Zooming to all figures runs in two stages: gsZoomAll resets the extent and
 * asks the root for ranges, and the CB_ methods gather them and set the window.
 */
#include "engine/clsDisplay.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/FigurePainter.h"
#include "api/HostObjects.h"
#include "api/Input.h"
#include "api/OutputDispatcher.h"
#include "geometry/mod_Geometry2D.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace cadengine {

namespace {

using mod_Geometry2D::roundHalfEven;

// Both limits are quotients of the width from limitsBase and the window's width: with a base of
// 420, a window 8.4 wide is at 50 and one 4200 wide is at 0.1.
constexpr double kZoomInLimit = 50;
constexpr double kZoomOutLimit = 0.1;

enum Action { ZoomAll, ZoomPaper, ZoomReturn, ZoomUp, ZoomDown, AreaUp, AreaDown, PanPos, PanLeft, PanRight,
              PanUp, PanDown, Clear, Refresh, MarkErase, GetGrid };

struct Word
{
    const char* word;
    const char* caption;
    Action action;
    short subMode; // the one-shot input the word starts, 0 for none
};

// Rows are found by their word, so their order is free. The count in the type has to match them: a
// slot left over would hold a null word, which the string comparison in mfSingle cannot take.
// Words with an argument are handled in gfSendCommand instead.
constexpr std::array<Word, 16> kWords{{
    {"DispZoomAll", "図形全体表示", ZoomAll, 0},
    {"DispZoomPaper", "紙全体表示", ZoomPaper, 0},
    {"DispZoomReturn", "元の表示", ZoomReturn, 0},
    {"DispZoomUp", "２倍拡大", ZoomUp, 0},
    {"DispZoomDown", "１/２縮小", ZoomDown, 0},
    {"DispZoomAreaUp", "指定範囲拡大", AreaUp, -4},
    {"DispZoomAreaDown", "指定範囲縮小", AreaDown, -5},
    {"DispPanPos", "パン　中心", PanPos, -16},
    {"DispPanLeft", "パン　左", PanLeft, 0},
    {"DispPanRight", "パン　右", PanRight, 0},
    {"DispPanUp", "パン　上", PanUp, 0},
    {"DispPanDown", "パン　下", PanDown, 0},
    {"DispClear", "画面消去", Clear, 0},
    {"DispRefresh", "画面最描画", Refresh, 0},
    {"DispMarkErase", "ﾊﾝﾄﾞﾙ消去", MarkErase, 0},
    {"DispGetGridSwitch", "グリッド表示フラグ取得", GetGrid, 0},
}};

// What the pointer looks like and which rubber band follows it while a display mode waits for
// input. The pointer codes are those of clsInput::cursorFileOf.
struct CursorOfMode
{
    short mode;
    short rbType;
    long mouseType;
};

// The modes 4 and 5 take two corners and so get a band, type 3; the rest have -1, the same value
// gsSetCursor uses for a mode not listed.
constexpr std::array<CursorOfMode, 7> kCursors{{
    {2, -1, 4001}, {3, -1, 4011}, {4, 3, 4002}, {5, 3, 4012}, {7, -1, 4021}, {16, -1, 4031}, {61, -1, 4041},
}};

long toLong(double v) { return static_cast<long>(roundHalfEven(v)); }

} // namespace

clsDisplay::clsDisplay() { gsInitialize(); }

// Also serves as a reset at run time: it puts the settings back but leaves the root, the gathered
// extent and the remembered refusal alone.
void clsDisplay::gsInitialize()
{
    m_screenColor = 0xFFFFFF;
    m_gridSwitch = true;
    m_paperFrame = true;
    m_zoomAllX = 1.2;
    m_zoomAllY = 1.2;
}

// ---- commands ----

long clsDisplay::gfSendCommand(short intCount, std::vector<std::string>& astrKey)
{
    // The answer is 0 for a command taken and -1 for one not known, with the exception of the grid
    // query, which uses the two values for its own result.
    if (astrKey.empty())
        return -1;
    if (intCount == 1) {
        std::string caption;
        return mfSingle(astrKey[0], true, caption);
    }
    // The count comes separately from the list, so the list's own size is tested before the second
    // word is read.
    if (intCount == 2 && astrKey.size() >= 2) {
        if (astrKey[0] == "DispMask") {
            // Just the exact text "True" turns the mask on; other text turns it off. Without a
            // painter the command still counts as taken.
            if (cadapi::FigurePainter* f = m_root ? m_root->clsOutputFigure() : nullptr)
                f->setDispMask(astrKey[1] == "True");
            return 0;
        }
        if (astrKey[0] == "DispSetGridSwitch") {
            m_gridSwitch = vb::CBool(vb::Variant(astrKey[1]));
            return 0;
        }
    }
    return -1;
}

// Runs the lookup with sending switched off, so nothing happens to the view. An unknown word gives
// an empty caption.
std::string clsDisplay::gfGetCommandName(const std::string& astrKey)
{
    std::string caption;
    mfSingle(astrKey, false, caption);
    return caption;
}

long clsDisplay::mfSingle(const std::string& word, bool blnSend, std::string& caption)
{
    const auto it = std::find_if(kWords.begin(), kWords.end(), [&](const Word& w) { return word == w.word; });
    if (it == kWords.end())
        return -1;
    caption = it->caption;
    if (!blnSend)
        return 0;
    long answer = 0;
    switch (it->action) {
    case ZoomAll: gsZoomAll(); break;
    case ZoomPaper: gsZoomPaper(); break;
    case ZoomReturn: gsZoomReturn(); break;
    case ZoomUp: gsZoomUp(); break;
    case ZoomDown: gsZoomDn(); break;
    case AreaUp:
    case AreaDown:
    case PanPos: break; // the input mode below asks for the points
    case PanLeft: gsPanMove(-0.1, 0); break;
    case PanRight: gsPanMove(0.1, 0); break;
    case PanUp: gsPanMove(0, 0.1); break;
    case PanDown: gsPanMove(0, -0.1); break;
    case Clear: gsCLS(); break;
    case Refresh: gsRefresh(); break;
    case MarkErase:
        if (cadapi::FigurePainter* f = m_root ? m_root->clsOutputFigure() : nullptr)
            f->gsPaintHandleErase();
        break;
    case GetGrid: answer = m_gridSwitch ? -1 : 0; break;
    }
    // A grid query that answers -1 leaves the input mode as it is. Otherwise the root enters
    // display mode 4 with the row's sub mode, which is how the area and centre words get their
    // points after doing nothing above.
    if (answer != -1 && m_root) {
        short subMode = it->subMode;
        m_root->gsInputMode(4, subMode);
    }
    return answer;
}

void clsDisplay::gsSetCursor(short intMode)
{
    cadapi::Input* input = m_root ? m_root->clsInput() : nullptr;
    if (!input)
        return;
    // A mode outside the table gets no band and pointer 0, so a shape from an earlier mode does
    // not linger.
    short rb = -1;
    long pointer = 0;
    for (const CursorOfMode& c : kCursors)
        if (c.mode == intMode) {
            rb = c.rbType;
            pointer = c.mouseType;
        }
    input->setIntRbType(rb);
    input->setMouseType(pointer);
}

void clsDisplay::gsUserInputAppointment(short intMode)
{
    cadapi::Input* input = m_root ? m_root->clsInput() : nullptr;
    if (!input)
        return;
    std::vector<double> X, Y;
    input->gfGetUserPoint(2, X, Y);
    // The points are read from index 1, so two points need three elements. Fewer means that there
    // is nothing to act on yet.
    if (X.size() < 3 || Y.size() < 3)
        return;
    // The mode numbers are the positive forms of the sub modes in the word table, such as 4 for
    // -4.
    switch (intMode) {
    case 4: gsAreaZoomUp(X[1], Y[1], X[2], Y[2]); break;
    case 5: gsAreaZoomDn(X[1], Y[1], X[2], Y[2]); break;
    case 16: gsPanCenter(X[1], Y[1]); break;
    default: break;
    }
}

// ---- zoom and pan ----

// A view beyond a limit (a drawing opened there, a window set from outside)
// may always come back toward it; only a step further out is refused. The
// wheel says a refusal once until a zoom is taken again: one box a notch
// would bury the user.
bool clsDisplay::zoomAllowed(double newX1, double newX2, bool sayOnce)
{
    cadapi::Convert* cv = m_root->clsConvert();
    double wx1, wy1, wx2, wy2;
    cv->gsGetWindowPort(wx1, wy1, wx2, wy2);
    const double base = limitsBase();
    // With a base of 420, a new window 8 wide gives 52.5 and is refused from a view at 40. From a
    // view already at 60 it is allowed, because 52.5 is nearer the limit.
    const double ratio = base / std::fabs(newX2 - newX1);
    const double now = base / std::fabs(wx2 - wx1);
    const char* text = nullptr;
    if (ratio > kZoomInLimit && !(now > kZoomInLimit && ratio < now))
        text = "50倍を超えた拡大はできません";
    else if (ratio < kZoomOutLimit && !(now < kZoomOutLimit && ratio > now))
        text = "0.10倍未満の縮小はできません";
    if (!text) {
        // A zoom that goes through forgets the last refusal, so the next one is spoken again.
        m_refusalSaid.clear();
        return true;
    }
    // Silent, but still a refusal: the caller must not change the window.
    if (sayOnce && m_refusalSaid == text)
        return false;
    // A refusal outside the wheel empties the memory, so the wheel's next refusal is shown even if
    // the text is the same.
    m_refusalSaid = sayOnce ? text : "";
    cadapi::FormHost* owner = m_root->OwnerForm();
    // The form is disabled while the message is open and enabled afterwards, so no further input
    // reaches it in between.
    if (owner)
        owner->setEnabled(false);
    m_root->ui().MsgBox(text, 0, "拡大注意");
    if (owner)
        owner->setEnabled(true);
    return false;
}

void clsDisplay::paintAll()
{
    if (cadapi::FigurePainter* f = m_root->clsOutputFigure())
        f->gsPaintAll();
}

// Scales about the middle of the window: a factor of 2 turns 0..100 into 25..75, and 0.5 turns it
// into -50..150.
void clsDisplay::gsZoomFree(double dblSscale)
{
    if (!m_root)
        return;
    double X1, Y1, X2, Y2;
    m_root->clsConvert()->gsGetWindowPort(X1, Y1, X2, Y2);
    const double cx = X1 + (X2 - X1) / 2, cy = Y1 + (Y2 - Y1) / 2;
    const double hw = (X2 - X1) / dblSscale / 2, hh = (Y2 - Y1) / dblSscale / 2;
    zoomTo(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Keeps the given point at the same relative place in the view. With a window of 0..100, a point
// at 20 and a factor of 2, the new window is 10..60, and 20 is again a fifth of the way in. The
// negated test also turns away a factor that is not a number.
void clsDisplay::gsZoomAt(double dblSscale, double x, double y)
{
    if (!m_root || !(dblSscale > 0))
        return;
    double X1, Y1, X2, Y2;
    m_root->clsConvert()->gsGetWindowPort(X1, Y1, X2, Y2);
    zoomTo(x - (x - X1) / dblSscale, y - (y - Y1) / dblSscale, x + (X2 - x) / dblSscale, y + (Y2 - y) / dblSscale,
           true);
}

void clsDisplay::zoomTo(double X1, double Y1, double X2, double Y2, bool sayOnce)
{
    // Tested ahead of the busy bracket, so that a refusal shows its message without the busy
    // state.
    if (!zoomAllowed(X1, X2, sayOnce))
        return;
    cadapi::BusyBracket busy(m_root);
    m_root->clsConvert()->gsSetWindowPort(X1, Y1, X2, Y2);
    paintAll();
}

// Draws eleven frames between the area and the present window. Growing runs from area to window
// and shrinking runs back; step 5 lies halfway in both cases.
void clsDisplay::zoomAnimation(Rect area, bool growing)
{
    cadapi::PictureBoxHost* box = m_root->pictureBoxHost();
    // Frames make sense on the screen alone; printing or another output skips them, and the zoom
    // itself goes on.
    if (!box || m_root->intOutPutMode() != cadapi::OutScreen)
        return;
    cadapi::Convert* cv = m_root->clsConvert();
    double WX1, WY1, WX2, WY2;
    cv->gsGetWindowPort(WX1, WY1, WX2, WY2);
    WY1 = cv->gfChangePosY(WY1);
    WY2 = cv->gfChangePosY(WY2);
    area.Y1 = cv->gfChangePosY(area.Y1);
    area.Y2 = cv->gfChangePosY(area.Y2);
    if (area.X1 > area.X2)
        std::swap(area.X1, area.X2);
    if (area.Y1 > area.Y2)
        std::swap(area.Y1, area.Y2);
    for (int i = 0; i <= 10; ++i) {
        const int k = growing ? i : 10 - i;
        const double x1 = area.X1 + (WX1 - area.X1) * k / 10, y1 = area.Y1 + (WY1 - area.Y1) * k / 10;
        const double x2 = area.X2 + (WX2 - area.X2) * k / 10, y2 = area.Y2 + (WY2 - area.Y2) * k / 10;
        // The second drawing of the same frame inverts the same pixels again and so removes it,
        // leaving the picture below as it was. Events are processed between the two so that the
        // frame gets shown.
        box->xorFrame(x1, y1, x2, y2);
        m_root->ui().doEvents();
        box->xorFrame(x1, y1, x2, y2);
        m_root->ui().doEvents();
    }
}

void clsDisplay::gsAreaZoomUp(double X1, double Y1, double X2, double Y2)
{
    // An area without width is dropped here because zoomAllowed divides by the width.
    if (!m_root || X1 == X2)
        return;
    if (!zoomAllowed(X1, X2))
        return;
    animatedZoom({X1, Y1, X2, Y2}, {X1, Y1, X2, Y2}, true);
}

void clsDisplay::animatedZoom(Rect area, Rect window, bool growing)
{
    cadapi::BusyBracket busy(m_root);
    // Has to come before the new window is set, since the animation reads the window port as its
    // other end.
    zoomAnimation(area, growing);
    gsSetFreeArea(window.X1, window.Y1, window.X2, window.Y2);
    paintAll();
}

// Enlarges the window so that the present view shrinks to about the size of the dragged area. Each
// side is scaled by its own distance from the area's centre: with a window of 0..100 and an area
// of 40..60, the left edge goes to 50 - 50 * 50 / 10 = -200 and the right one to 300, so the old
// view fills a fifth of the new one, as the area did before.
void clsDisplay::gsAreaZoomDn(double X1, double Y1, double X2, double Y2)
{
    if (!m_root)
        return;
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const double hw = (X2 - X1) / 2, hh = (Y2 - Y1) / 2;
    // The half sizes are divisors below, so a click or a straight line is ignored.
    if (hw == 0 || hh == 0)
        return;
    const double cx = X1 + hw, cy = Y1 + hh;
    double WX1, WY1, WX2, WY2;
    m_root->clsConvert()->gsGetWindowPort(WX1, WY1, WX2, WY2);
    const double nx1 = cx - (cx - WX1) * (cx - WX1) / hw, ny1 = cy - (cy - WY1) * (cy - WY1) / hh;
    const double nx2 = cx + (WX2 - cx) * (WX2 - cx) / hw, ny2 = cy + (WY2 - cy) * (WY2 - cy) / hh;
    if (!zoomAllowed(nx1, nx2))
        return;
    animatedZoom({X1, Y1, X2, Y2}, {nx1, ny1, nx2, ny2}, false);
}

// Sets the window without a limit test and without a repaint; callers do both where they need
// them. An area that cannot be fitted leaves the window unchanged.
void clsDisplay::gsSetFreeArea(double X1, double Y1, double X2, double Y2)
{
    if (!m_root)
        return;
    cadapi::BusyBracket busy(m_root);
    Rect w{};
    if (fittedWindow({X1, Y1, X2, Y2}, w))
        m_root->clsConvert()->gsSetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
}

bool clsDisplay::fittedWindow(Rect area, Rect& window) const
{
    if (area.X1 > area.X2)
        std::swap(area.X1, area.X2);
    if (area.Y1 > area.Y2)
        std::swap(area.Y1, area.Y2);
    double w = area.X2 - area.X1, h = area.Y2 - area.Y1;
    // A single point has no proportions to fit. CB_CompletRangeAll relies on this answer to centre
    // on the point instead.
    if (w == 0 && h == 0)
        return false;
    // A vertical line gets a tiny width so that the quotient below stays finite; the window's real
    // width then comes from the height.
    if (w == 0) {
        area.X2 = area.X1 + 0.0000001;
        w = area.X2 - area.X1;
    }
    const double r = h / w;
    long L, T, R, B;
    m_root->clsConvert()->gsGetViewPort(L, T, R, B);
    const double vw = static_cast<double>(R) - L, vh = static_cast<double>(B) - T;
    if (vw == 0 || vh == 0)
        return false;
    const double vr = vh / vw;
    const double cx = area.X1 + w / 2, cy = area.Y1 + h / 2;
    double width = w, height = h;
    // Just the side that is too short for the view grows, about the centre. In a view of 800 by
    // 600 an area of 100 by 50 becomes 100 by 75, and one of 60 by 90 becomes 120 by 90.
    if (r > vr)
        width = height / vr;
    else
        height = vr * width;
    const double nx1 = cx - width / 2, ny1 = cy - height / 2;
    window = {nx1, ny1, nx1 + width, ny1 + height};
    return true;
}

// The two busy brackets of the zoom to all figures close when the request
// returns, also when a figure's callback fails.
void clsDisplay::gsZoomAll()
{
    if (!m_root)
        return;
    cadapi::BusyBracket outer(m_root);
    // Starts inside out, so that the first range reported replaces all four values and an extent
    // that got no report can be told apart later.
    m_extent = {1E+30, 1E+30, -1E+30, -1E+30};
    m_zoomAllGate = 1;
    cadapi::BusyBracket inner(m_root);
    m_root->gsRequestRangeAll(cadapi::CbDisplay);
}

void clsDisplay::CB_RangeOutAll(bool&, long, long, long, long, short, double dblXMax, double dblYMax, double,
                                double dblXMin, double dblYMin, double)
{
    // Ranges are ignored until a zoom to all has opened the gate and reset the extent.
    if (m_zoomAllGate != 1)
        return;
    m_extent.X1 = std::min(m_extent.X1, dblXMin);
    m_extent.Y1 = std::min(m_extent.Y1, dblYMin);
    m_extent.X2 = std::max(m_extent.X2, dblXMax);
    m_extent.Y2 = std::max(m_extent.Y2, dblYMax);
}

void clsDisplay::CB_CompletRangeAll()
{
    if (m_zoomAllGate != 1 || !m_root)
        return;
    const double dx = m_extent.X2 - m_extent.X1, dy = m_extent.Y2 - m_extent.Y1;
    // Without any report the width is still -2E+30. The window then stays as it is and nothing is
    // painted.
    if (dx < -1E+30)
        return;
    const double cx = m_extent.X1 + dx / 2, cy = m_extent.Y1 + dy / 2;
    // The rates widen the extent about its centre: 0..100 at 1.2 becomes -10..110.
    const double hw = dx * m_zoomAllX / 2, hh = dy * m_zoomAllY / 2;
    m_extent = {cx - hw, cy - hh, cx + hw, cy + hh};
    {
        cadapi::BusyBracket busy(m_root);
        Rect w{};
        // An extent of one point cannot be fitted, so the present zoom is kept and moved over it.
        // Both ways end in withinLimits, which stops at a limit where zoomAllowed would refuse.
        if (fittedWindow(m_extent, w))
            w = withinLimits(w, cx, cy);
        else
            w = withinLimits(atCentre(cx, cy), cx, cy);
        m_root->clsConvert()->gsSetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
    }
    paintAll();
}

// The window shown, moved to have the point in its middle.
clsDisplay::Rect clsDisplay::atCentre(double cx, double cy) const
{
    Rect w{};
    m_root->clsConvert()->gsGetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
    const double hw = (w.X2 - w.X1) / 2, hh = (w.Y2 - w.Y1) / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// The width the zoom limits count from: the paper fitted to the view, at
// the view's scale (a drawing read far smaller than the paper at 1:1 zooms
// about its own size).
double clsDisplay::limitsBase() const
{
    cadapi::Convert* cv = m_root->clsConvert();
    double bx1, by1, bx2, by2;
    cv->gsGetBaseWindowPort(bx1, by1, bx2, by2);
    // With a paper window 42000 wide, a view scale of 50 and a scale rate of 100 the base is
    // 21000.
    return (bx2 - bx1) * cv->dblViewScale() / cv->intScaleRate();
}

clsDisplay::Rect clsDisplay::withinLimits(const Rect& w, double cx, double cy) const
{
    const double base = limitsBase(), width = w.X2 - w.X1, height = w.Y2 - w.Y1;
    // Without a usable base or extent no ratio can be formed, so the window passes unchanged.
    if (!(base > 0) || !(width > 0) || !(height > 0))
        return w;
    // A base of 420 and a width of 4 give 105, beyond 50, so the width becomes 420 / 50 = 8.4.
    const double ratio = base / width;
    double limited = width;
    if (ratio > kZoomInLimit)
        limited = base / kZoomInLimit;
    else if (ratio < kZoomOutLimit)
        limited = base / kZoomOutLimit;
    // The window port takes no side under a unit of the drawing's precision:
    // a drawing smaller still opens at that window, about its centre.
    const double least = std::pow(0.1, m_root->clsConvert()->Precision()) * (1 + 1e-9);
    // In a wide window the height is the shorter side, so the width is raised until the height
    // reaches the unit too: at twice as wide as high and a unit of 0.1, the width must be 0.2.
    limited = std::max(limited, least * std::max(1.0, width / height));
    if (limited == width)
        return w;
    const double hw = limited / 2, hh = limited * height / width / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// Busy: the window moved as `moved` says, then the repaint.
template <class F> void clsDisplay::moveWindow(F&& moved)
{
    if (!m_root)
        return;
    cadapi::BusyBracket busy(m_root);
    cadapi::Convert* cv = m_root->clsConvert();
    Rect w{};
    cv->gsGetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
    // The callback sees the present window and returns the new one. Limits are not asked, as the
    // pans that use this keep the window's size.
    const Rect n = moved(w);
    cv->gsSetWindowPort(n.X1, n.Y1, n.X2, n.Y2);
    paintAll();
}

// The arguments are fractions of the window and not distances: 0.1 moves a window of 0..100 to
// 10..110. Positive Y moves it toward larger world Y.
void clsDisplay::gsPanMove(double dblPanX, double dblPanY)
{
    moveWindow([&](const Rect& w) {
        const double dx = (w.X2 - w.X1) * dblPanX, dy = (w.Y2 - w.Y1) * dblPanY;
        return Rect{w.X1 + dx, w.Y1 + dy, w.X2 + dx, w.Y2 + dy};
    });
}

void clsDisplay::gsPanCenter(double dblXc, double dblYc)
{
    moveWindow([&](const Rect& w) {
        const double hw = (w.X2 - w.X1) / 2, hh = (w.Y2 - w.Y1) / 2;
        return Rect{dblXc - hw, dblYc - hh, dblXc + hw, dblYc + hh};
    });
}

void clsDisplay::gsZoomPaper()
{
    if (!m_root)
        return;
    m_root->clsConvert()->gsSetPaperWindowPort();
    paintAll();
}

void clsDisplay::gsZoomReturn()
{
    if (!m_root)
        return;
    m_root->clsConvert()->gsSetUndoWindowPort();
    paintAll();
}

void clsDisplay::gsRefresh()
{
    if (m_root)
        paintAll();
}

// ---- background ----

void clsDisplay::gsCLS()
{
    if (!m_root || m_root->intOutPutMode() != cadapi::OutScreen)
        return;
    if (cadapi::Input* input = m_root->clsInput())
        input->RB_CLS();
    if (cadapi::OutputDispatcher* out = m_root->clsOutput())
        out->gsCLS();
    drawPaper(nullptr);
    if (m_gridSwitch) {
        Rect w;
        m_root->clsConvert()->gsGetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
        drawGrid(w);
    }
}

// Repaints just a part. The output is not cleared as a whole as in gsCLS, so drawPaper fills the
// ground around the paper within the clip itself.
void clsDisplay::gsCLSWithClip(double X1, double Y1, double X2, double Y2)
{
    if (!m_root || m_root->intOutPutMode() != cadapi::OutScreen)
        return;
    if (cadapi::Input* input = m_root->clsInput())
        input->RB_CLS();
    const Rect clip{X1, Y1, X2, Y2};
    drawPaper(&clip);
    if (m_gridSwitch)
        drawGrid(clip);
}

void clsDisplay::drawPaper(const Rect* clip)
{
    cadapi::OutputDispatcher* out = m_root->clsOutput();
    if (!out)
        return;
    cadapi::BusyBracket busy(m_root);
    cadapi::Convert* cv = m_root->clsConvert();
    const double n = cv->intScaleRate();
    long ax1, ay1, ax2, ay2;
    cv->gsGetPaperArea(ax1, ay1, ax2, ay2);
    // The paper area is in paper units and becomes drawing units by the scale rate: 420 at 100 is
    // 42000.
    const Rect paper{ax1 * n, ay1 * n, ax2 * n, ay2 * n};
    Rect part = paper;
    // How clip and paper lie: 0 apart, 1 clip inside the paper, 2 paper inside the clip, 3
    // overlapping. Touching edges count as overlapping, since the comparisons are strict. Without
    // a clip the whole paper is painted.
    int relation = 2;
    if (clip) {
        const Rect& c = *clip;
        if (paper.X2 < c.X1 || paper.X1 > c.X2 || paper.Y2 < c.Y1 || paper.Y1 > c.Y2)
            relation = 0;
        else if (c.X1 > paper.X1 && c.X2 < paper.X2 && c.Y1 > paper.Y1 && c.Y2 < paper.Y2)
            relation = 1;
        else if (paper.X1 > c.X1 && paper.X2 < c.X2 && paper.Y1 > c.Y1 && paper.Y2 < c.Y2)
            relation = 2;
        else
            relation = 3;
        if (relation == 1)
            part = c;
        else if (relation == 3)
            part = {std::max(paper.X1, c.X1), std::max(paper.Y1, c.Y1), std::min(paper.X2, c.X2),
                    std::min(paper.Y2, c.Y2)};
        // A clip inside the paper shows no ground, so this fill is left out. In the other cases
        // the ground goes first and the paper over it.
        if (relation != 1) {
            cadapi::PictureBoxHost* box = m_root->pictureBoxHost();
            out->gsSetLineColor(box ? box->BackColor() : 0xFFFFFF);
            out->gsFillBoxWithLineColor(c.X1, c.Y1, c.X2, c.Y2);
        }
    }
    if (!clip || relation != 0) {
        out->gsSetLineColor(m_screenColor);
        out->gsFillBoxWithLineColor(part.X1, part.Y1, part.X2, part.Y2);
    }
    // The frame takes the whole paper and not the clipped part; otherwise a partial repaint would
    // draw lines along the clip's edges.
    if (m_paperFrame) {
        out->gsSetLineColor(0);
        out->gsSetLineStyle(2);
        out->gsSetLineWidthFixWidth(1);
        out->gsBoxFixWidth(paper.X1, paper.Y1, paper.X2, paper.Y2);
        // Put back to 0 so that later lines are not drawn in the frame's style.
        out->gsSetLineStyle(0);
    }
}

void clsDisplay::drawGrid(const Rect& r)
{
    cadapi::OutputDispatcher* out = m_root->clsOutput();
    if (!out)
        return;
    cadapi::Convert* cv = m_root->clsConvert();
    const double gx = cv->dblGridX(), gy = cv->dblGridY();
    double WX1, WY1, WX2, WY2;
    cv->gsGetWindowPort(WX1, WY1, WX2, WY2);
    // Beyond 200 grid steps in either direction no grid is drawn. The test uses the whole window
    // even when a part is repainted, so that part and surroundings agree on whether there is a
    // grid.
    if (roundHalfEven(WX2 / gx) - roundHalfEven(WX1 / gx) > 200 ||
        roundHalfEven(WY2 / gy) - roundHalfEven(WY1 / gy) > 200)
        return;
    const double x0 = roundHalfEven(r.X1 / gx) * gx, x1 = roundHalfEven(r.X2 / gx) * gx;
    const double y0 = roundHalfEven(r.Y1 / gy) * gy, y1 = roundHalfEven(r.Y2 / gy) * gy;
    // Counting in whole steps and multiplying below avoids the drift of repeated adding. With a
    // grid of 909 and an area of 0..2000 the edges become 0 and 1818, which is 2 steps and 3
    // points.
    const long columns = toLong(x1 / gx) - toLong(x0 / gx);
    const long rows = toLong(y1 / gy) - toLong(y0 / gy);
    out->gsSetLineColor(0);
    out->gsSetLineWidthFixWidth(1);
    for (long i = 0; i <= rows; ++i)
        for (long j = 0; j <= columns; ++j)
            out->gsPoint(x0 + j * gx, y0 + i * gy);
}

// ---- scroll bars ----

void clsDisplay::gsSetScroll()
{
    if (!m_root)
        return;
    cadapi::Convert* cv = m_root->clsConvert();
    double WX1, WY1, WX2, WY2, PX1, PY1, PX2, PY2;
    cv->gsGetWindowPort(WX1, WY1, WX2, WY2);
    const double ww = WX2 - WX1, wh = WY2 - WY1;
    double cx = WX1 + ww / 2, cy = WY1 + wh / 2;
    const double sx = ww / 10, sy = wh / 10;
    cv->gsGetPaperWindowPort(PX1, PY1, PX2, PY2);
    const double pw = PX2 - PX1, ph = PY2 - PY1;
    // The centre is held so far inside that the view does not pass the paper's edge, which keeps
    // the slider within its range.
    if (WX1 < PX1)
        cx = PX1 + ww / 2;
    if (WX2 > PX2)
        cx = PX2 - ww / 2;
    if (WY1 < PY1)
        cy = PY1 + wh / 2;
    if (WY2 > PY2)
        cy = PY2 - wh / 2;
    // The range counts tenths of the view: a paper 42000 wide and a window of 21000 give 42000 /
    // 2100 = 20. A view as large as the paper gives 0, so there is nothing to scroll, and 32000
    // caps the range at high zoom.
    long maxX = ww >= pw ? 0 : std::min(toLong(pw / sx), 32000L);
    long maxY = wh >= ph ? 0 : std::min(toLong(ph / sy), 32000L);
    const double rangeX = maxX, rangeY = maxY;
    const long valueX = toLong((cx - PX1) * rangeX / pw);
    // Measured from the paper's upper edge, because the bar's zero is at the top while world Y
    // grows upward.
    const long valueY = toLong((PY2 - cy) * rangeY / ph);
    const long smallX = std::max(toLong(rangeX * sx / pw), 1L);
    const long smallY = std::max(toLong(rangeY * sy / ph), 1L);

    const auto write = [](cadapi::ScrollBarHost* bar, long max, long value, long small) {
        if (!bar)
            return;
        // Marks the bar while it is written to, so that a change handler looking at the tag can
        // tell this from the user's scrolling.
        bar->setTag("SetWindow");
        if (bar->Min() != 0)
            bar->setMin(0);
        // The maximum goes before the value, so that the value fits the range when it is set.
        // Equal values are not written again.
        if (bar->Max() != max)
            bar->setMax(max);
        if (bar->SmallChange() != small) {
            bar->setSmallChange(small);
            bar->setLargeChange(small);
        }
        if (bar->Value() != value)
            bar->setValue(value);
        bar->setTag("");
    };
    write(m_root->objHScrollBar(), maxX, valueX, smallX);
    write(m_root->objVScrollBar(), maxY, valueY, smallY);
}

void clsDisplay::gsSetWindowPortWithScroll()
{
    if (!m_root)
        return;
    cadapi::BusyBracket busy(m_root);
    cadapi::Convert* cv = m_root->clsConvert();
    double PX1, PY1, PX2, PY2, WX1, WY1, WX2, WY2;
    cv->gsGetPaperWindowPort(PX1, PY1, PX2, PY2);
    cv->gsGetWindowPort(WX1, WY1, WX2, WY2);
    double cx = WX1 + (WX2 - WX1) / 2, cy = WY1 + (WY2 - WY1) / 2;
    // The reverse of gsSetScroll: value 10 of 20 puts the centre in the middle of the paper. A
    // missing bar or one without a range keeps the present centre, and avoids a division by zero.
    if (cadapi::ScrollBarHost* h = m_root->objHScrollBar(); h && h->Max() - h->Min() != 0)
        cx = PX1 + (PX2 - PX1) * h->Value() / (h->Max() - h->Min());
    if (cadapi::ScrollBarHost* v = m_root->objVScrollBar(); v && v->Max() - v->Min() != 0)
        cy = PY2 - (PY2 - PY1) * v->Value() / (v->Max() - v->Min());
    gsPanCenter(cx, cy);
}

} // namespace cadengine
