/*
 * Converts between drawing coordinates and device units, and keeps the paper, grid, snap and clip
 * settings that go with them. Each output device has a slot with a view port in device units, a
 * window in drawing units and the factors between the two; the root's output mode selects the
 * slot. Device set-up stores the view port first and fits the window second, because the fit reads
 * the view port's proportions. Changing either one recomputes the factors that gsWoldToDevice
 * applies.
 */
#include "engine/clsConvert.h"

#include "api/CadRoot.h"
#include "api/Display.h"
#include "api/HostObjects.h"
#include "api/Input.h"
#include "api/OutputDispatcher.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"
#include "view/mod_Convert.h"
#include "view/mod_IO.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace cadengine {

namespace {

using mod_Geometry2D::roundHalfEven;

// Rounds to a whole number and raises an overflow error outside the 32-bit range, even where long
// is wider.
long toLong(double v)
{
    const double r = roundHalfEven(v);
    // The finite test is needed for NaN, which compares false against both limits and would
    // otherwise reach the cast.
    if (!std::isfinite(r) || r > std::numeric_limits<std::int32_t>::max() ||
        r < std::numeric_limits<std::int32_t>::min())
        throw vb::Error(vb::ErrOverflow, "clsConvert", "Overflow");
    return static_cast<long>(r);
}

// View port differences are 32-bit, as the drawing engine has always formed them.
long span(long a, long b)
{
    // The subtraction is done in long long so it cannot wrap before the range check where long has
    // 32 bits.
    const long long d = static_cast<long long>(b) - a;
    if (d > std::numeric_limits<std::int32_t>::max() || d < std::numeric_limits<std::int32_t>::min())
        throw vb::Error(vb::ErrOverflow, "clsConvert", "Overflow");
    return static_cast<long>(d);
}

// Gives the multiple of step nearest to v: with a step of 303, 700 / 303 is about 2.31, rounds to
// 2 and gives 606. The step must not be 0, which the grid and snap setters ensure.
float snapValue(float v, double step)
{
    return static_cast<float>(step * roundHalfEven(v / step));
}

} // namespace

clsConvert::clsConvert()
{
    // Unit view ports and windows keep the divisions defined until a real device is set. Slot 0 is
    // left with Device's own defaults.
    for (std::size_t i = 1; i < m_dev.size(); ++i) {
        Device& d = m_dev[i];
        d.vX1 = d.vY1 = 0;
        d.vX2 = d.vY2 = 1;
        d.window = {0, 0, 1, 1};
        d.wordPerDot = 1;
    }
    gsInitialize();
}

// Without a root, slot 1 is used. The mode is checked here because the result indexes m_dev
// directly.
std::size_t clsConvert::device() const
{
    const short mode = m_root ? m_root->intOutPutMode() : 1;
    if (mode < 0 || mode > 4)
        throw vb::Error(vb::ErrSubscript, "clsConvert", "Subscript out of range");
    return static_cast<std::size_t>(mode);
}

void clsConvert::gsInitialize()
{
    // The paper size comes before the scale, since setting the scale refits the window to the
    // paper when a root is attached.
    setPaperType(4);
    setIntScaleRate(100);
    m_unitType = 1;
    m_precision = 1;
    m_gridX = m_gridY = 909;
    m_snap = 0;
    m_snapDivX = m_snapDivY = 3;
    recomputeSnapSteps();
    setClip(0);
}

// Types from 200 up mean the upright form of type v - 200, so 204 looks up type 4 and swaps the
// sides. Fractions of the looked-up size are cut off. The window stays as it is until it is next
// fitted to the paper.
void clsConvert::setPaperType(short v)
{
    m_paperType = v;
    const bool upright = v >= 200;
    double longSide = 0, shortSide = 0;
    mod_Convert::gsGetPaperSize(static_cast<short>(upright ? v - 200 : v), longSide, shortSide);
    if (longSide <= 0) {
        m_paperW = 297;
        m_paperH = 210;
    } else if (upright) {
        m_paperW = static_cast<long>(shortSide);
        m_paperH = static_cast<long>(longSide);
    } else {
        m_paperW = static_cast<long>(longSide);
        m_paperH = static_cast<long>(shortSide);
    }
}

void clsConvert::setIntScaleRate(short v)
{
    // A rate below 1 becomes 1, as the paper window is multiplied by it and gsRoundByScale divides
    // by it.
    m_scaleRate = v < 1 ? 1 : v;
    m_viewScale = 0;
    if (m_root)
        gsSetPaperWindowPort();
}

void clsConvert::setDblViewScale(double v)
{
    // Accepts finite values between 0 and the scale rate, both ends excluded; others store 0. At a
    // rate of 100, 50 is kept and 100 becomes 0.
    m_viewScale = v > 0 && v < m_scaleRate && std::isfinite(v) ? v : 0;
}

// A pitch of 0 would divide every clear and snap by zero; a pitch that is not
// a positive number is refused and the grid stays as it was.
void clsConvert::setDblGridX(double v)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(v > 0) || !std::isfinite(v))
        return;
    m_gridX = v;
    recomputeSnapSteps();
}

void clsConvert::setDblGridY(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return;
    m_gridY = v;
    recomputeSnapSteps();
}

void clsConvert::setIntSnapX(short v)
{
    // A divisor of 0 is taken as 1, which makes the snap step equal to the full grid pitch.
    m_snapDivX = v == 0 ? 1 : v;
    recomputeSnapSteps();
}

void clsConvert::setIntSnapY(short v)
{
    m_snapDivY = v == 0 ? 1 : v;
    recomputeSnapSteps();
}

void clsConvert::recomputeSnapSteps()
{
    m_snapStepX = m_snapDivX == 0 ? m_gridX : m_gridX / m_snapDivX;
    m_snapStepY = m_snapDivY == 0 ? m_gridY : m_gridY / m_snapDivY;
}

// A value of -1 keeps the rectangle given to gsSetClip. Other values copy the current device's
// window, if a root is attached; the copy does not follow later window changes.
void clsConvert::setClip(short v)
{
    m_clip = v;
    if (v != -1 && m_root) {
        const Device& d = m_dev[device()];
        m_clipRect = d.window;
    }
}

// Each factor is device units per drawing unit: a view port 500 wide over a window 1000 wide gives
// 0.5. A window without extent gets 1 instead of a division by zero.
void clsConvert::recomputeFactors(Device& d)
{
    const double ww = d.window.X2 - d.window.X1;
    const double wh = d.window.Y2 - d.window.Y1;
    d.factorX = ww == 0 ? 1 : span(d.vX1, d.vX2) / ww;
    d.factorY = wh == 0 ? 1 : span(d.vY1, d.vY2) / wh;
}

// The mode indexes m_dev unchecked, so pass a known device constant or the result of device().
// wordPerDot is not touched here; gsSetWindowPort refreshes it.
void clsConvert::setViewPortOf(short mode, long X1, long Y1, long X2, long Y2)
{
    Device& d = m_dev[static_cast<std::size_t>(mode)];
    d.vX1 = X1;
    d.vY1 = Y1;
    d.vX2 = X2;
    d.vY2 = Y2;
    recomputeFactors(d);
}

// Switches the root to the given mode while setUp runs, so calls that go through device() reach
// that slot. The former mode is put back even when setUp throws, for instance on an overflow.
template <class F> void clsConvert::withDevice(short mode, F&& setUp)
{
    if (!m_root) {
        setUp();
        return;
    }
    const short kept = m_root->intOutPutMode();
    m_root->setIntOutPutMode(mode);
    try {
        setUp();
    } catch (...) {
        m_root->setIntOutPutMode(kept);
        throw;
    }
    m_root->setIntOutPutMode(kept);
}

void clsConvert::gsSetPictureboxDevice(cadapi::PictureBoxHost* box)
{
    if (!box)
        return;
    withDevice(cadapi::OutScreen, [&] {
        setViewPortOf(cadapi::OutScreen, toLong(box->Left()), toLong(box->Top()),
                      toLong(box->Left() + box->Width()), toLong(box->Top() + box->Height()));
    });
}

void clsConvert::gsSetPrinterDevice()
{
    withDevice(cadapi::OutPrinter, [&] {
        // Without a printer page the old view port stays and just the window is refitted.
        if (cadapi::PrinterPage* p = m_root ? m_root->objPrinter() : nullptr)
            setViewPortOf(cadapi::OutPrinter, 0, 0, toLong(p->pageWidthTwips()), toLong(p->pageHeightTwips()));
        gsSetPaperWindowPort();
    });
}

void clsConvert::gsSetMetafileDevice()
{
    withDevice(cadapi::OutMetafile, [&] {
        // The view port must be in place before gsSetPaperWindowPort, which takes its height to
        // width ratio from it.
        setViewPortOf(cadapi::OutMetafile, 0, 0, toLong(m_paperW * mod_IO::kTwipsPerMillimetre),
                      toLong(m_paperH * mod_IO::kTwipsPerMillimetre));
        gsSetPaperWindowPort();
    });
}

void clsConvert::gsSetPDFDevice()
{
    withDevice(cadapi::OutPdf, [&] {
        setViewPortOf(cadapi::OutPdf, 0, 0, toLong(m_paperW * mod_IO::kPointsPerMillimetre),
                      toLong(m_paperH * mod_IO::kPointsPerMillimetre));
        gsSetPaperWindowPort();
    });
}

void clsConvert::gsSetViewPort(long X1, long Y1, long X2, long Y2)
{
    setViewPortOf(static_cast<short>(device()), X1, Y1, X2, Y2);
}

void clsConvert::gsGetViewPort(long& X1, long& Y1, long& X2, long& Y2)
{
    const Device& d = m_dev[device()];
    X1 = d.vX1;
    Y1 = d.vY1;
    X2 = d.vX2;
    Y2 = d.vY2;
}

// There is one level of undo. gsSetWindowPort saves the window being replaced, so a second call
// returns to where the first began.
void clsConvert::gsSetUndoWindowPort()
{
    const Rect p = m_dev[device()].previous;
    gsSetWindowPort(p.X1, p.Y1, p.X2, p.Y2);
}

void clsConvert::gsSetWindowPort(double X1, double Y1, double X2, double Y2)
{
    // The smallest accepted side is 0.1 to the power of the precision, so 0.1 at precision 1. A
    // smaller window is ignored without an error, and the undo window survives.
    const double minimum = std::pow(0.1, m_precision);
    if (std::fabs(X2 - X1) < minimum || std::fabs(Y2 - Y1) < minimum)
        return;
    const std::size_t m = device();
    Device& d = m_dev[m];
    d.previous = d.window;
    d.window = {X1, Y1, X2, Y2};
    if (m_root) {
        if (cadapi::OutputDispatcher* out = m_root->clsOutput())
            out->gsSetScaleArea(X1, Y1, X2, Y2);
        if (m == cadapi::OutScreen && m_root->objHScrollBar() && m_root->objVScrollBar())
            if (cadapi::Display* disp = m_root->clsDisplay())
                disp->gsSetScroll();
    }
    // Drawing units per dot: a window 30000 wide on a view port of 15000 with 15 twips to the
    // pixel gives 30. PDF units count as dots themselves. A view port of zero width keeps the
    // former value.
    const long vw = span(d.vX1, d.vX2);
    if (vw != 0) {
        const double a = m == cadapi::OutPdf ? 1.0 : static_cast<double>(mod_IO::gfPixelToTwipsX(1));
        d.wordPerDot = (d.window.X2 - d.window.X1) * a / vw;
    }
    recomputeFactors(d);
}

void clsConvert::gsGetWindowPort(double& X1, double& Y1, double& X2, double& Y2)
{
    const Rect& w = m_dev[device()].window;
    X1 = w.X1;
    Y1 = w.Y1;
    X2 = w.X2;
    Y2 = w.Y2;
}

// Returns 1 when the figure's extent meets the clip rectangle and -1 when it does not or the
// figure cannot be read. Touching edges count as meeting. The extent is filled in even for a
// figure outside, but left alone when there is no figure.
long clsConvert::gfGetRangeAndTestClip(long lngFigAd, double& XMin, double& YMin, double& XMax, double& YMax)
{
    cadstore::clsDataBase* db = m_root ? m_root->clsDataBase() : nullptr;
    const cadstore::clsFigure* f = nullptr;
    try {
        f = db ? db->Figure(lngFigAd) : nullptr;
    } catch (const vb::Error&) {
        return -1;
    }
    if (!f)
        return -1;
    XMin = f->Xmin;
    YMin = f->Ymin;
    XMax = f->Xmax;
    YMax = f->Ymax;
    const Rect& c = m_clipRect;
    return (XMax >= c.X1 && c.X2 >= XMin && YMax >= c.Y1 && c.Y2 >= YMin) ? 1 : -1;
}

void clsConvert::gsSetClip(double XMin, double YMin, double XMax, double YMax)
{
    // Marks the rectangle as set by the caller, the state in which setClip(-1) leaves it alone.
    m_clip = -1;
    m_clipRect = {XMin, YMin, XMax, YMax};
}

void clsConvert::gsSetViewPortOfPaper()
{
    gsSetViewPort(0, 0, m_paperW, m_paperH);
}

void clsConvert::gsGetPaperArea(long& X1, long& Y1, long& X2, long& Y2)
{
    X1 = 0;
    Y1 = 0;
    X2 = m_paperW;
    Y2 = m_paperH;
}

void clsConvert::gsSetPaperWindowPort()
{
    double X1, Y1, X2, Y2;
    gsGetBaseWindowPort(X1, Y1, X2, Y2);
    gsSetWindowPort(X1, Y1, X2, Y2);
}

void clsConvert::gsGetPaperWindowPort(double& X1, double& Y1, double& X2, double& Y2)
{
    paperWindow(X1, Y1, X2, Y2);
}

void clsConvert::paperWindow(double& X1, double& Y1, double& X2, double& Y2) const
{
    X1 = 0;
    Y1 = 0;
    // Paper size times scale: 297 at a rate of 100 gives 29700. The cast comes first so the
    // product is formed in floating point.
    X2 = static_cast<double>(m_paperW) * m_scaleRate;
    Y2 = static_cast<double>(m_paperH) * m_scaleRate;
}

// Widens the paper window about its centre until it has the view port's proportions, so the whole
// paper fits undistorted. Paper of 29700 by 21000 on a square view port keeps its width and gets a
// height of 29700, running from -4350 to 25350.
void clsConvert::gsGetBaseWindowPort(double& X1, double& Y1, double& X2, double& Y2) const
{
    paperWindow(X1, Y1, X2, Y2);
    const double w = X2 - X1 == 0 ? 1 : X2 - X1;
    const double h = Y2 - Y1 == 0 ? 1 : Y2 - Y1;
    const double cx = X1 + w / 2, cy = Y1 + h / 2;
    const Device& d = m_dev[m_root ? device() : 1];
    const long vw = span(d.vX1, d.vX2);
    // Without a width there is no ratio to fit, so the plain paper window is returned.
    if (vw == 0)
        return;
    const double r = static_cast<double>(span(d.vY1, d.vY2)) / vw;
    double width = X2 - X1, height = Y2 - Y1;
    if (h / w > r)
        width = height / r;
    else
        height = r * width;
    X1 = cx - width / 2;
    Y1 = cy - height / 2;
    X2 = X1 + width;
    Y2 = Y1 + height;
}

void clsConvert::gsGetBaseWindowPort2(double& X1, double& Y1, double& X2, double& Y2) const
{
    paperWindow(X1, Y1, X2, Y2);
}

void clsConvert::gsResizeWindowPort()
{
    cadapi::PictureBoxHost* box = m_root ? m_root->pictureBoxHost() : nullptr;
    if (!box)
        return;
    Device& d = m_dev[device()];
    // Read the old size before setViewPortOf, which overwrites it through the same slot.
    const long oldW = span(d.vX1, d.vX2), oldH = span(d.vY1, d.vY2);
    if (oldW == 0 || oldH == 0)
        return;
    const double newW = box->Width(), newH = box->Height();
    setViewPortOf(static_cast<short>(device()), toLong(box->Left()), toLong(box->Top()),
                  toLong(box->Left() + newW), toLong(box->Top() + newH));
    // The window grows in step with the box from a fixed first corner, so the scale stays the
    // same: a box going from 1000 to 1500 wide turns a window of 0 to 2000 into 0 to 3000.
    const double rw = newW / oldW, rh = newH / oldH;
    const Rect w = d.window;
    gsSetWindowPort(w.X1, w.Y1, w.X1 + (w.X2 - w.X1) * rw, w.Y1 + (w.Y2 - w.Y1) * rh);
}

void clsConvert::gsWoldToDevice(double& X, double& Y)
{
    const Device& d = m_dev[device()];
    // With a window from 100 to 1100 on a view port from 0 to 500, 300 becomes (300 - 100) * 0.5 =
    // 100.
    X = (X - d.window.X1) * d.factorX + d.vX1;
    Y = (Y - d.window.Y1) * d.factorY + d.vY1;
}

double clsConvert::gfChangePosY(double Y)
{
    const Rect& w = m_dev[device()].window;
    // Mirrors Y within the window: between 0 and 21000, 5000 becomes 16000. Applying it twice
    // gives the start value.
    return w.Y2 - Y + w.Y1;
}

void clsConvert::gfSnapDevice(float& X, float& Y) const
{
    const Rect& w = m_dev[device()].window;
    X = snapValue(X, m_snapStepX);
    const double h = w.Y1 + w.Y2;
    // Y is mirrored, snapped and mirrored back, so steps count from the opposite edge. For a
    // window of 0 to 1000 and a step of 300, 350 mirrors to 650, snaps to 600 and returns 400,
    // where gfSnap would give 300.
    Y = static_cast<float>(h - m_snapStepY * roundHalfEven((h - Y) / m_snapStepY));
}

void clsConvert::gfSnap(float& X, float& Y) const
{
    X = snapValue(X, m_snapStepX);
    Y = snapValue(Y, m_snapStepY);
}

// Uses the full grid pitch, not the divided snap step: with a pitch of 909, 700 goes to 909.
void clsConvert::gfSnapToGrid(float& X, float& Y) const
{
    X = snapValue(X, m_gridX);
    Y = snapValue(Y, m_gridY);
}

// Rounds down to a multiple of 1 / scale rate. At 100, 1.239 becomes 1.23 and -1.231 becomes
// -1.24. A value whose product is not finite is left unchanged.
void clsConvert::gsRoundByScale(double& X, double& Y) const
{
    const double n = m_scaleRate;
    for (double* v : {&X, &Y}) {
        const double p = *v * n;
        if (std::isfinite(p))
            *v = std::floor(p) / n;
    }
}

void clsConvert::gsAutoGrid()
{
    // Ties the pitch to the scale; a rate of 100 gives 909, the pitch gsInitialize sets. The snap
    // steps derive from the pitch and must be recomputed after it.
    m_gridX = m_scaleRate * 9.09;
    m_gridY = m_gridX;
    recomputeSnapSteps();
}

} // namespace cadengine
