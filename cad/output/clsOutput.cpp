/*
 * Turns figures given in world coordinates into calls on one of four output devices, looked up
 * again for each call from the output mode of the root. Plain lines go through msLine, curves
 * become point lists for msStyledPath or gsFillPolygon, and dimensions, markers and database
 * figures are put together from those and gsText. Points are mapped to device coordinates just
 * before the device is called, so code past that step must talk to the device and not to the
 * public drawing methods, which would map again. Until clsRoot has supplied a root, the mode is 0
 * and drawing reaches no device.
 */
#include "output/clsOutput.h"

#include "api/DbReference.h"
#include "api/OutputRoot.h"
#include "geometry/mod_Geometry2D.h"
#include "output/mod_DrawLibrary.h"
#include "vb/Strings.h"
#include "view/mod_Convert.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace cadoutput {

using mod_Geometry2D::Point2D;
namespace geo = mod_Geometry2D;

namespace {

constexpr double kPi = geo::kPi;

// Marker types count from 1, so type 1 reads symbols[0]. A type outside 1 to 16 draws the filled
// disc, the same as type 3.
const char* markerSymbol(short type)
{
    static const char* const symbols[] = {"○", "◎", "●", "×", "△", "▲", "▽", "▼",
                                          "□", "■", "◇", "◆", "☆", "★", "∴", "＋"};
    return type >= 1 && type <= 16 ? symbols[type - 1] : "●";
}

// A number as plain decimal text: no grouping, no trailing zeros.
std::string plainNumber(double v)
{
    // Every dimension of a redraw comes here: written as a stream writes it
    // at fifteen digits, in the classic locale, without building one.
    char buffer[400];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3. The buffer also
    // has room for the fixed form below, where the largest double needs 309 digits before the
    // point.
    std::string t(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr);
    // The general format turns to an exponent for very small and very large values. 0.00005
    // arrives as 5e-05, is rewritten as 0.0000500000 and trimmed to 0.00005.
    if (t.find('e') != std::string::npos) {
        t.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 10).ptr);
        // The fixed form has a decimal point, so this loop stops there at the latest and cannot
        // eat zeros of the whole part: 1e15 keeps all its zeros and loses just the point
        // afterwards.
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.')
            t.pop_back();
    }
    // A tiny negative value such as -1e-12 is cut down to "-0" by the steps above and must not
    // show its sign.
    return t == "-0" ? "0" : t;
}

// Strips plain spaces at both ends and no other white space. A text of spaces alone gives an empty
// string.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

// Item 0 is an empty filler, so the parts are addressed from 1. "a,,b" gives "", "a", "", "b", and
// an empty text still gives two entries. Callers rely on this when they take size() - 1 as the
// number of items.
std::vector<std::string> gsSplitComma(const std::string& text)
{
    std::vector<std::string> items{""};
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// The whole text has to be a number once spaces are trimmed: "12" gives 12, while "12abc", an
// empty text and an overflow such as 1e999 give 0. A caller cannot tell a written 0 from
// unreadable text.
double numberOrZero(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) ? v : 0;
}

clsOutput::clsOutput() = default;

// The body runs while the member devices still exist, so they can be told that the root is gone.
clsOutput::~clsOutput()
{
    gsClass_Terminate();
}

// Passes the root to the four built-in devices as well. Devices set through installDevice are not
// told and need their own link. A null root detaches everything and puts mode() at 0.
void clsOutput::clsRoot(cadapi::OutputRoot* root)
{
    m_root = root;
    m_screen.clsRoot(root);
    m_printer.clsRoot(root);
    m_dc.clsRoot(root);
    m_pdf.clsRoot(root);
}

void clsOutput::gsClass_Terminate()
{
    clsRoot(nullptr);
}

// Replaces the built-in device of one mode; null brings the built-in one back. The pointer is kept
// without being deleted here, so the device must outlive its use. Modes outside 1 to 4 are
// ignored.
void clsOutput::installDevice(short mode, cadapi::OutputDevice* device)
{
    if (mode >= 1 && mode <= 4)
        m_installed[std::size_t(mode)] = device;
}

// Returns 0 without a root. Code that has seen a mode from 1 to 4 may therefore use m_root without
// testing it.
short clsOutput::mode() const
{
    return m_root ? m_root->intOutPutMode() : 0;
}

// Gives null for a mode outside 1 to 4, which callers treat as nothing to draw on. An installed
// device goes before the built-in one.
cadapi::OutputDevice* clsOutput::currentDevice()
{
    const short m = mode();
    if (m < 1 || m > 4)
        return nullptr;
    if (m_installed[std::size_t(m)])
        return m_installed[std::size_t(m)];
    switch (m) {
    case 1: return &m_screen;
    case 2: return &m_printer;
    case 3: return &m_dc;
    default: return &m_pdf;
    }
}

// Maps one point in place. Modes 1 and 2 keep world units and only turn y over; modes 3 and 4
// convert both coordinates. In any other mode the point stays as it is.
void clsOutput::msToDevice(double& x, double& y)
{
    const short m = mode();
    if (m == 1 || m == 2)
        y = m_root->convert().gfChangePosY(y);
    else if (m == 3 || m == 4)
        m_root->convert().gsWoldToDevice(x, y);
}

// Modes 1 and 2 draw in world units, so a length passes unchanged. For the others the origin and a
// point at that distance along x are both mapped and subtracted: with an offset of 50 and a scale
// of 2, a length of 10 maps to 50 and 70, giving 20.
double clsOutput::mfLengthToDevice(double length)
{
    const short m = mode();
    if (m != 3 && m != 4)
        return length;
    // The length itself, whatever the window's offset.
    double x0 = 0, y0 = 0, x1 = length, y1 = 0;
    m_root->convert().gsWoldToDevice(x0, y0);
    m_root->convert().gsWoldToDevice(x1, y1);
    return std::fabs(x1 - x0);
}

// Length unit for dash patterns, in the units the device draws in, so it can be used on points
// already mapped.
double clsOutput::dashUnit()
{
    if (!m_root)
        return 0;
    return mfLengthToDevice(m_root->convert().intScaleRate());
}

// Fills the caller's area and returns a pointer to it, or null when the mode has no window. The
// result is valid only as long as the caller's variable.
const mod_DrawLibrary::VisibleArea* clsOutput::visibleArea(mod_DrawLibrary::VisibleArea& area)
{
    const mod_DrawLibrary::VisibleArea* visible = nullptr;
    const short m = mode();
    if (m == 1 || m == 2) {
        m_root->convert().gsGetWindowPort(area.xmin, area.ymin, area.xmax, area.ymax);
        visible = &area;
    } else if (m == 3 || m == 4) {
        long x1, y1, x2, y2;
        m_root->convert().gsGetViewPort(x1, y1, x2, y2);
        // The view port corners may come in either order, as y often runs the other way, so each
        // pair is sorted first.
        area = {double(std::min(x1, x2)), double(std::min(y1, y2)), double(std::max(x1, x2)),
                double(std::max(y1, y2))};
        visible = &area;
    }
    if (visible) {
        // A margin of one unit, so pieces ending just outside are kept.
        const double u = dashUnit() * 2;
        area.xmin = std::min(area.xmin, area.xmax) - u;
        area.xmax = std::max(area.xmin + u, area.xmax) + u;
        area.ymin = std::min(area.ymin, area.ymax) - u;
        area.ymax = std::max(area.ymin + u, area.ymax) + u;
    }
    return visible;
}

// Takes end points already in device coordinates. The area lives on this stack frame, which is
// enough because its pointer is used just for the call.
void clsOutput::styledLine(cadapi::OutputDevice& device, double xs, double ys, double xe, double ye)
{
    // Dashes are cut only where the device can show them, so a line of any
    // length is drawn to its end without a bound on its pieces.
    mod_DrawLibrary::VisibleArea area{};
    mod_DrawLibrary::gsDrawStyleLine(device, dashUnit(), xs, ys, xe, ye, visibleArea(area));
}

// Draws a polyline given as 1-based world points with one dash pattern running through all its
// corners. gsPolyLine, by contrast, starts the pattern again at each segment.
void clsOutput::msStyledPath(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    cadapi::OutputDevice* d = currentDevice();
    if (!d || count < 2)
        return;
    // Mode 4 gets separate lines, which msLine sends straight to the device without cutting
    // dashes. This must come before the mapping below, since gsPolyLine expects world points.
    if (mode() == 4) {
        gsPolyLine(count, x, y);
        return;
    }
    // Slot 0 is unused, so count points need count + 1 entries. The test has to come before the
    // copy, whose iterators would otherwise run past the end.
    if (x.size() <= std::size_t(count) || y.size() <= std::size_t(count))
        throw std::out_of_range("clsOutput::msStyledPath");
    // Shifts the points to start at 0 and works on copies, so the caller's points stay in world
    // coordinates.
    std::vector<double> dx(x.begin() + 1, x.begin() + count + 1), dy(y.begin() + 1, y.begin() + count + 1);
    const short m = mode();
    if (m == 1 || m == 2) {
        // The window is the same for every point: an arc's hundred points
        // turn over without asking the conversion for each.
        double x1, y1, x2, y2;
        m_root->convert().gsGetWindowPort(x1, y1, x2, y2);
        // Turns y over within the window: with y1 = 10 and y2 = 110, a point at 30 goes to 90.
        for (double& py : dy)
            py = y2 - py + y1;
    } else {
        for (std::size_t i = 0; i < dx.size(); ++i)
            msToDevice(dx[i], dy[i]);
    }
    mod_DrawLibrary::VisibleArea area{};
    mod_DrawLibrary::gsDrawStylePath(*d, dashUnit(), dx, dy, visibleArea(area));
}

void clsOutput::gsCLS()
{
    if (cadapi::OutputDevice* d = currentDevice())
        d->gsCLS();
}

// The coordinates are by-value copies, so mapping them does not touch the caller's variables.
void clsOutput::gsPoint(double x, double y)
{
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return;
    msToDevice(x, y);
    d->gsPoint(x, y);
}

// Takes world coordinates and maps both ends. A nonzero fixed hands the line to the device whole;
// zero has it cut into dashes here.
void clsOutput::msLine(short fixed, double xs, double ys, double xe, double ye)
{
    // A line without length is dropped. gsPolygon and msBox count on this when a closing side or
    // the height of a flat box is zero.
    if (xs == xe && ys == ye)
        return;
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return;
    msToDevice(xs, ys);
    msToDevice(xe, ye);
    // In mode 4 the dashes are not cut here; the device gets the full line and the line style it
    // was given.
    if (mode() == 4)
        fixed = 1;
    if (fixed)
        d->gsLine(xs, ys, xe, ye);
    else
        styledLine(*d, xs, ys, xe, ye);
}

void clsOutput::gsLine(double xs, double ys, double xe, double ye)
{
    msLine(0, xs, ys, xe, ye);
}

void clsOutput::gsLineFixWidth(double xs, double ys, double xe, double ye)
{
    msLine(1, xs, ys, xe, ye);
}

// The sides are four separate lines, each starting its own dash pattern. A box without height
// still draws, as two lines on top of each other.
void clsOutput::msBox(short fixed, double xs, double ys, double xe, double ye)
{
    if (xs == xe && ys == ye)
        return;
    msLine(fixed, xs, ys, xe, ys);
    msLine(fixed, xe, ys, xe, ye);
    msLine(fixed, xe, ye, xs, ye);
    msLine(fixed, xs, ye, xs, ys);
}

void clsOutput::gsBox(double xs, double ys, double xe, double ye)
{
    msBox(0, xs, ys, xe, ye);
}

void clsOutput::gsBoxFixWidth(double xs, double ys, double xe, double ye)
{
    msBox(1, xs, ys, xe, ye);
}

// Shared body of the two filled boxes; the member pointer picks the device call and still reaches
// the override of the actual device. The corners are mapped but not sorted: in modes 1 and 2 a box
// with ys below ye reaches the device with ys above ye.
void clsOutput::msFilledBox(void (cadapi::OutputDevice::*fill)(double, double, double, double), double xs,
                            double ys, double xe, double ye)
{
    if (xs == xe && ys == ye)
        return;
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return;
    msToDevice(xs, ys);
    msToDevice(xe, ye);
    (d->*fill)(xs, ys, xe, ye);
}

void clsOutput::gsFillBox(double xs, double ys, double xe, double ye)
{
    msFilledBox(&cadapi::OutputDevice::gsFillBox, xs, ys, xe, ye);
}

void clsOutput::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    msFilledBox(&cadapi::OutputDevice::gsFillBoxWithLineColor, xs, ys, xe, ye);
}

void clsOutput::gsFillBoxWithLineColor_API(double xs, double ys, double xe, double ye)
{
    gsFillBoxWithLineColor(xs, ys, xe, ye);
}

// Points count from 1, so three points give two lines. An array shorter than count throws when the
// missing point is reached, after the earlier segments were drawn.
void clsOutput::gsPolyLine(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    for (long i = 1; i < count; ++i)
        gsLine(x.at(std::size_t(i)), y.at(std::size_t(i)), x.at(std::size_t(i + 1)), y.at(std::size_t(i + 1)));
}

// Adds the side from the last point back to the first. If the caller has already repeated the
// first point, that side has no length and msLine drops it.
void clsOutput::gsPolygon(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    gsPolyLine(count, x, y);
    if (count >= 1)
        gsLine(x.at(std::size_t(count)), y.at(std::size_t(count)), x.at(1), y.at(1));
}

// Maps the caller's arrays in place: afterwards x and y hold device coordinates and must not be
// drawn again as world points. Callers in this file therefore pass vectors built for the one call.
void clsOutput::gsFillPolygon(long count, std::vector<double>& x, std::vector<double>& y)
{
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return;
    for (long i = 1; i <= count; ++i)
        msToDevice(x.at(std::size_t(i)), y.at(std::size_t(i)));
    d->gsFillPolygon(count, x, y);
    // The edge goes through styledLine because the points are already mapped; gsLine would map
    // them a second time. The first loop used at(), so these unchecked indexes are within range.
    for (long i = 1; i < count; ++i)
        styledLine(*d, x[std::size_t(i)], y[std::size_t(i)], x[std::size_t(i + 1)], y[std::size_t(i + 1)]);
    if (count >= 2)
        styledLine(*d, x[1], y[1], x[std::size_t(count)], y[std::size_t(count)]);
}

void clsOutput::gsTriangle(double xa, double ya, double xb, double yb, double xc, double yc)
{
    gsLine(xa, ya, xb, yb);
    gsLine(xb, yb, xc, yc);
    gsLine(xc, yc, xa, ya);
}

void clsOutput::gsFillTriangle(double xa, double ya, double xb, double yb, double xc, double yc)
{
    // The leading 0 fills the unused slot 0 of the 1-based arrays.
    std::vector<double> x{0, xa, xb, xc}, y{0, ya, yb, yc};
    gsFillPolygon(3, x, y);
}

void clsOutput::gsQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd)
{
    gsLine(xa, ya, xb, yb);
    gsLine(xb, yb, xc, yc);
    gsLine(xc, yc, xd, yd);
    gsLine(xd, yd, xa, ya);
}

void clsOutput::gsFillQuadrangle(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                                 double yd)
{
    std::vector<double> x{0, xa, xb, xc, xd}, y{0, ya, yb, yc, yd};
    gsFillPolygon(4, x, y);
}

// Only the centre is mapped. The radius goes on in world units, and the device has to scale it to
// its own.
void clsOutput::gsFillCircleWithLineColor(double x, double y, double r)
{
    msToDevice(x, y);
    if (cadapi::OutputDevice* d = currentDevice())
        d->gsFillCircleWithLineColor(x, y, r);
}

// Flattens the ellipse into a 1-based point list; perDot sets how fine the chords are. The whole
// ellipse is asked for with s and e both 0. Without a root the value 1 just keeps the call going,
// as msStyledPath then finds no device.
void clsOutput::msEllipseOutline(double xc, double yc, double xr, double yr, double rotate, double s, double e,
                                 short closed)
{
    long count = 0;
    std::vector<double> x, y;
    const double perDot = m_root ? m_root->convert().dblWordPerDot() : 1;
    geo::gsEllipseToPolyline(xc, yc, xr, yr, s, e, rotate, closed, perDot, count, x, y);
    // One dash pattern along the whole outline: its chords are a dot or two
    // long, and each would start a dash of its own.
    msStyledPath(count, x, y);
}

// Fills the area with the closed flag set. gsFillPolygon overwrites x and y with device
// coordinates, which is why the outline that follows works out its own points.
void clsOutput::msEllipseFill(double xc, double yc, double xr, double yr, double rotate, double s, double e)
{
    long count = 0;
    std::vector<double> x, y;
    const double perDot = m_root ? m_root->convert().dblWordPerDot() : 1;
    geo::gsEllipseToPolyline(xc, yc, xr, yr, s, e, rotate, 1, perDot, count, x, y);
    gsFillPolygon(count, x, y);
}

// Circles and arcs are ellipses with two equal radii and no rotation, so the test for a zero
// radius sits in the ellipse methods alone.
void clsOutput::gsCircle(double xc, double yc, double r)
{
    gsEllipse(xc, yc, r, r, 0);
}

void clsOutput::gsFillCircle(double xc, double yc, double r)
{
    gsFillEllipse(xc, yc, r, r, 0);
}

void clsOutput::gsArc(double xc, double yc, double r, double sAngle, double eAngle)
{
    gsEllipseArc(xc, yc, r, r, 0, sAngle, eAngle);
}

void clsOutput::gsShutArc(double xc, double yc, double r, double sAngle, double eAngle)
{
    gsEllipseShutArc(xc, yc, r, r, 0, sAngle, eAngle);
}

void clsOutput::gsFillShutArc(double xc, double yc, double r, double sAngle, double eAngle)
{
    gsFillEllipseShutArc(xc, yc, r, r, 0, sAngle, eAngle);
}

// Declares r1, r2 and rot and fills them from the centre and two further points. It uses the
// parameter names xc, yc, xRx, yRx, xRy and yRy literally, so a method using it must keep those
// names and can use it once in a scope.
#define VELKAN_AXES                                                                                             \
    double r1 = 0, r2 = 0, rot = 0;                                                                             \
    geo::gfEllipseAxes(xc, yc, xRx, yRx, xRy, yRy, r1, r2, rot)

void clsOutput::gsExCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    VELKAN_AXES;
    gsEllipse(xc, yc, r1, r2, rot);
}

void clsOutput::gsExFillCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    VELKAN_AXES;
    gsFillEllipse(xc, yc, r1, r2, rot);
}

void clsOutput::gsExArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                        double eAngle)
{
    VELKAN_AXES;
    gsEllipseArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

void clsOutput::gsEXShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double sAngle,
                            double eAngle)
{
    VELKAN_AXES;
    gsEllipseShutArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

void clsOutput::gsEXFillShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                double sAngle, double eAngle)
{
    VELKAN_AXES;
    gsFillEllipseShutArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

void clsOutput::gsEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    VELKAN_AXES;
    gsEllipse(xc, yc, r1, r2, rot);
}

void clsOutput::gsEXFillEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    VELKAN_AXES;
    gsFillEllipse(xc, yc, r1, r2, rot);
}

void clsOutput::gsEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                               double sAngle, double eAngle)
{
    VELKAN_AXES;
    gsEllipseArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

void clsOutput::gsEXEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                   double sAngle, double eAngle)
{
    VELKAN_AXES;
    gsEllipseShutArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

void clsOutput::gsEXFillEllipseShutArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy,
                                       double sAngle, double eAngle)
{
    VELKAN_AXES;
    gsFillEllipseShutArc(xc, yc, r1, r2, rot, sAngle, eAngle);
}

#undef VELKAN_AXES

// Nothing is drawn only when both radii are zero; an ellipse with one zero radius still goes on.
void clsOutput::gsEllipse(double xc, double yc, double xr, double yr, double rotate)
{
    if (xr == 0 && yr == 0)
        return;
    msEllipseOutline(xc, yc, xr, yr, rotate, 0, 0, 0);
}

void clsOutput::gsEllipseArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                             double eAngle)
{
    if (xr == 0 && yr == 0)
        return;
    msEllipseOutline(xc, yc, xr, yr, rotate, sAngle, eAngle, 0);
}

void clsOutput::gsEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                                 double eAngle)
{
    if (xr == 0 && yr == 0)
        return;
    msEllipseOutline(xc, yc, xr, yr, rotate, sAngle, eAngle, 1);
}

// The fill comes first so that the outline lies on top of it.
void clsOutput::gsFillEllipse(double xc, double yc, double xr, double yr, double rotate)
{
    if (xr == 0 && yr == 0)
        return;
    msEllipseFill(xc, yc, xr, yr, rotate, 0, 0);
    msEllipseOutline(xc, yc, xr, yr, rotate, 0, 0, 0);
}

void clsOutput::gsFillEllipseShutArc(double xc, double yc, double xr, double yr, double rotate, double sAngle,
                                     double eAngle)
{
    if (xr == 0 && yr == 0)
        return;
    msEllipseFill(xc, yc, xr, yr, rotate, sAngle, eAngle);
    msEllipseOutline(xc, yc, xr, yr, rotate, sAngle, eAngle, 1);
}

// The corners run round the box: 1 to 2 is the direction of the text, and 3 lies beyond 2. The
// device gets the first corner, width, height, rotation and slant instead of four points. Angles
// come from the world points, sizes from the mapped ones.
void clsOutput::gsText(const std::string& text, short intFontSize, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4)
{
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return;
    // Copies in world coordinates, taken before x1 to y3 are mapped below. Angles taken after the
    // mapping would be reversed where y is turned over.
    const Point2D p1{x1, y1}, p2{x2, y2}, p3{x3, y3}, p4{x4, y4};
    // A negative signed area means the corners run round the other way, so the text is mirrored.
    const short mirror = geo::gfTriangleArea(p1, p2, p3) < 0 ? 1 : 0;
    const double rotation = geo::gfNormalizeAngle(std::round(geo::gfPointAngle(p1, p2) * 1e9) / 1e9);
    // The angles carry the last bits of their arithmetic; an upright box must
    // not come out slanted by a hundredth of a degree when they are cut.
    const auto clean = [](double a) { return std::round(a * 1e9) / 1e9; };
    // The slant is how far the side from 1 to 4 leans from the perpendicular. A box turned by 30
    // degrees has that side at 120, giving 30 + 90 - 120 = 0; with the side at 110 the slant is
    // 10.
    const double slant = geo::gfNormalizeAngle(clean(rotation + 90 - geo::gfPointAngle(p1, p4)));
    msToDevice(x1, y1);
    msToDevice(x2, y2);
    msToDevice(x3, y3);
    const double width = geo::gfDistance({x1, y1}, {x2, y2});
    const double height = geo::gfDistance({x3, y3}, {x2, y2});
    // A lean to the other side arrives as an angle just below 360 and is passed on as a small
    // negative one: 350 becomes -10.
    d->gsText(text, intFontSize, x1, y1, width, height, rotation, slant > 180 ? slant - 360 : slant, mirror);
}

// Line width ------------------------------------------------------------------

void clsOutput::msApplyLineWidth(long width, bool scaled)
{
    // The width is a step from 1 to 10, and values outside are pulled to the nearest end, whether
    // scaled or not.
    long w = std::clamp(width, 1L, 10L);
    if (scaled && m_root) {
        // A step is 0.2 mm of the paper; on the screen, of the paper at the
        // view's scale, so a drawing far smaller than the paper at 1:1 keeps
        // lines thinner than its figures.
        cadapi::ConvertService& cv = m_root->convert();
        // Mode 4 keeps the step itself. Elsewhere the step becomes dots: at scale 100 with 10
        // world units per dot the factor is 100 * 0.2 / 10 = 2, so step 3 gives 6 dots.
        double factor = 1;
        if (mode() != 4)
            factor = (mode() == 1 ? cv.dblViewScale() : cv.intScaleRate()) * 0.2 / cv.dblWordPerDot();
        // A small factor can round the width to 0; the lower bound keeps such a line visible at 1.
        w = std::max(1L, long(std::nearbyint(double(w) * factor)));
    }
    if (cadapi::OutputDevice* d = currentDevice())
        d->gsSetLineWidth(w);
}

void clsOutput::gsSetLineWidth(long width)
{
    msApplyLineWidth(width, true);
}

void clsOutput::gsSetLineWidthFixWidth(long width)
{
    msApplyLineWidth(width, false);
}

// Returns what the device holds, which after gsSetLineWidth is the scaled width and not the step
// asked for. No device gives 0, and a device that throws gives 1.
short clsOutput::gfGetLineWidth()
{
    cadapi::OutputDevice* d = currentDevice();
    if (!d)
        return 0;
    try {
        return short(d->LineWidth());
    } catch (...) {
        return 1;
    }
}

// Setters ---------------------------------------------------------------------

void clsOutput::gsSetLineColor(long colour)
{
    // Remembered here even when no device is active, since gsMarker draws its symbol in this
    // colour.
    m_lastLineColor = colour;
    forward(&cadapi::OutputDevice::gsSetLineColor, colour);
}

void clsOutput::gsSetLineStyle(long style)
{
    forward(&cadapi::OutputDevice::gsSetLineStyle, style);
}

void clsOutput::gsSetPaintForeColor(long colour)
{
    forward(&cadapi::OutputDevice::gsSetPaintForeColor, colour);
}

void clsOutput::gsSetPaintBackColor(long colour)
{
    forward(&cadapi::OutputDevice::gsSetPaintBackColor, colour);
}

void clsOutput::gsSetPaintStyle(long style)
{
    // Fill styles are translated before the device sees them, while line styles go through as
    // given.
    forward(&cadapi::OutputDevice::gsSetPaintStyle, mod_Convert::gfConvertFillStyle(style));
}

void clsOutput::gsSetFontColor(long colour)
{
    // A negative colour means no change: the device and the remembered colour both keep their
    // value.
    if (colour < 0)
        return;
    m_lastFontColor = colour;
    forward(&cadapi::OutputDevice::gsSetFontColor, colour);
}

void clsOutput::gsSetFontName(const std::string& name)
{
    forward(&cadapi::OutputDevice::gsSetFontName, name);
}

void clsOutput::gsSetFontBold(short flag)
{
    forward(&cadapi::OutputDevice::gsSetFontBold, flag);
}

void clsOutput::gsSetFontItalic(short flag)
{
    forward(&cadapi::OutputDevice::gsSetFontItalic, flag);
}

void clsOutput::gsSetFontUnderLine(short flag)
{
    forward(&cadapi::OutputDevice::gsSetFontUnderLine, flag);
}

void clsOutput::gsSetFontStrikethru(short flag)
{
    forward(&cadapi::OutputDevice::gsSetFontStrikethru, flag);
}

// The corners go to the device as given, without the mapping that drawing coordinates get.
void clsOutput::gsSetScaleArea(double x1, double y1, double x2, double y2)
{
    if (cadapi::OutputDevice* d = currentDevice())
        d->gsSetScaleArea(x1, y1, x2, y2);
}

// Composite figures -----------------------------------------------------------

void clsOutput::gsMarker(short type, short size, double x, double y, double angle)
{
    if (!currentDevice() || !m_root)
        return;
    double px1, py1, px2, py2;
    m_root->convert().gsGetPaperWindowPort(px1, py1, px2, py2);
    // Half the side of the marker box, based on the paper width. Size 1 gives 1/256 of it, and
    // each further size adds half as much again: a width of 512 and size 3 give 4, so a box of 8
    // by 8.
    const double h = std::fabs(px2 - px1) / 256 * ((size - 1) / 2.0 + 1);
    // Shifts the centre by half a dot in all modes but 4.
    if (mode() != 4) {
        const double half = m_root->convert().dblWordPerDot() / 2;
        x += half;
        y -= half;
    }
    // Corners in the order gsText expects: lower left, lower right, upper right, upper left.
    // Another order would mirror or turn the symbol.
    double cx[4] = {x - h, x + h, x + h, x - h};
    double cy[4] = {y - h, y - h, y + h, y + h};
    if (std::fabs(angle) > 0.1)
        for (int i = 0; i < 4; ++i)
            geo::gsRotatePointXY(x, y, angle, cx[i], cy[i]);
    // The marker is drawn as text and would take the font colour, so the line colour stands in for
    // it during the call. The old colour is put back so that later texts are unaffected.
    const long keep = m_lastFontColor;
    gsSetFontColor(m_lastLineColor);
    gsText(markerSymbol(type), 0, cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3]);
    gsSetFontColor(keep);
}

void clsOutput::msDrawArrowHead(double tx, double ty, double angle)
{
    // 32-bit arithmetic: scales beyond 1:4095 draw like any other.
    const double length = double(m_root ? m_root->convert().intScaleRate() : 1) * 8.0 / 3.0;
    // The tip is at (tx, ty), and the angle points from it back along the line. Both rear corners
    // lie one length from the tip, 20 degrees to either side: at scale 3 the length is 8, so they
    // sit about 7.5 behind the tip and 2.7 off the line.
    const Point2D tip{tx, ty};
    const double c = std::cos(20 * kPi / 180), s = std::sin(20 * kPi / 180);
    const Point2D p1 = geo::gfRotatePointAbout({tx + length * c, ty + length * s}, tip, angle);
    const Point2D p3 = geo::gfRotatePointAbout({tx + length * c, ty - length * s}, tip, angle);
    gsLine(p1.X, p1.Y, tip.X, tip.Y);
    gsLine(tip.X, tip.Y, p3.X, p3.Y);
    gsLine(p3.X, p3.Y, p1.X, p1.Y);
}

// The radius is half the scale, rounded to a whole number with halves going to the even one: scale
// 100 gives 50 and scale 5 gives 2.
void clsOutput::msDrawEndDot(double x, double y)
{
    const double r = std::nearbyint(double(m_root ? m_root->convert().intScaleRate() : 1) * 0.5);
    gsFillCircleWithLineColor(x, y, r);
}

// Type 0 ends the line with an arrow head, type 1 with a dot, and any other type leaves the end
// bare. The unnamed argument has no effect.
void clsOutput::gsDimension(double xs, double ys, double xe, double ye, short sType, short eType, double pos,
                            double, double away)
{
    const double direction = geo::gfPointAngle({xs, ys}, {xe, ye});
    gsLine(xs, ys, xe, ye);
    if (sType == 0)
        msDrawArrowHead(xs, ys, direction);
    else if (sType == 1)
        msDrawEndDot(xs, ys);
    // The head at the far end needs the direction back into the line, hence the half turn.
    if (eType == 0)
        msDrawArrowHead(xe, ye, direction + 180);
    else if (eType == 1)
        msDrawEndDot(xe, ye);
    msDimensionText(xs, ys, xe, ye, pos, away);
}

// Writes the measured length beside the line, in a box built level around the midpoint and then
// turned to the angle of the line.
void clsOutput::msDimensionText(double xs, double ys, double xe, double ye, double pos, double away)
{
    if (!m_root || (xs == xe && ys == ye))
        return;
    Point2D a{xs, ys}, b{xe, ye};
    // Orders the ends so that the text runs from left to right. On a vertical line a becomes the
    // upper end.
    if (b.X < a.X || (b.X == a.X && b.Y > a.Y))
        std::swap(a, b);
    cadapi::ConvertService& conv = m_root->convert();
    const double length = geo::gfDistance(a, b);
    // The drawn length is changed to the chosen unit first, then multiplied by m_dblScale, and
    // rounded last, so the rounding applies to the number shown.
    const double value = mod_Convert::gfRoundByPrecision(mod_Convert::gfConvertUnit(length, conv.UnitType())
                                                             * m_dblScale,
                                                         conv.Precision());
    const std::string text = plainNumber(value) + mod_Convert::gfGetUnitName(conv.UnitType());
    // Text height, width and gap all follow the scale. At scale 100 a text of six characters is
    // 400 high and 6 * 400 * 2 / 3 = 1600 wide, and an away of 5 leaves a gap of 200.
    const double H = double(conv.intScaleRate()) * 4;
    const double W = double(vb::Len(text)) * H * 2 / 3;
    const double G = away / 10 * H;
    const Point2D mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    const double L = mid.X - W / 2;
    const long code = long(std::nearbyint(pos));
    // T is the upper edge of the box before it is turned. Code 0 puts the text below the line by
    // the gap, 1 centres it on the line, and -1 leaves the text out.
    double T;
    switch (code) {
    case -1: return;
    case 0: T = mid.Y - G; break;
    case 1: T = mid.Y + H / 2; break;
    default: T = mid.Y + H + G; break; // 2, and any other position above the line
    }
    double angle = geo::gfPointAngle(a, b);
    // From the upper to the lower end the angle is 270; taking off 180 leaves 90, so the text on a
    // vertical line reads upwards.
    if (a.X == b.X)
        angle -= 180;
    Point2D box[4] = {{L, T - H}, {L + W, T - H}, {L + W, T}, {L, T}};
    for (Point2D& p : box)
        p = geo::gfRotatePointAbout(p, mid, angle);
    gsText(text, 0, box[0].X, box[0].Y, box[1].X, box[1].Y, box[2].X, box[2].Y, box[3].X, box[3].Y);
}

void clsOutput::gsDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         short sType, short eType, double pos, double out, double away)
{
    // Places the dimension line back from points 2 and 4 towards 1 and 3. With out = 5 it sits a
    // quarter of the way along each side line, and with 0 it joins points 2 and 4 themselves.
    const double f = out / 20;
    const double ax = x2 + (x1 - x2) * f, ay = y2 + (y1 - y2) * f;
    const double bx = x4 + (x3 - x4) * f, by = y4 + (y3 - y4) * f;
    gsDimension(ax, ay, bx, by, sType, eType, pos, f, away);
    gsLine(x1, y1, x2, y2);
    gsLine(x3, y3, x4, y4);
}

// The picture is placed by its first corner, size and angle, taken from corners 1 to 3. The fourth
// corner is not used.
void clsOutput::gsPictureFile(const std::string& path, double x1, double y1, double x2, double y2, double x3,
                              double y3, double, double)
{
    const Point2D p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
    double w = geo::gfDistance(p1, p2);
    const double d = geo::gfPointAngle(p1, p2);
    double h = geo::gfDistance(p3, p2);
    const double side = geo::gfTriangleArea(p1, p2, p3);
    double rotation = d;
    short mirror = side < 0 ? 1 : 0;
    // An angle within about half a degree of 180 is sent as rotation 0 with its own mirror codes:
    // 2 when the corners run round in reverse, 3 when they do not.
    if (std::fabs(std::nearbyint(std::trunc(d * 100) / 100)) == 180) {
        rotation = 0;
        mirror = side < 0 ? 2 : 3;
    }
    double x = x1, y = y1;
    msToDevice(x, y);
    w = mfLengthToDevice(w);
    h = mfLengthToDevice(h);
    cadapi::OutputDevice* device = currentDevice();
    if (!device)
        return;
    // Comes after the device test, so a call that draws nothing does not enter the busy state. It
    // is a named local and so lasts until the device call is over.
    cadapi::BusyBracket busy(m_root);
    device->gsPictureFile(path, x, y, w, h, rotation, mirror);
}

// Database-reference figures --------------------------------------------------

void clsOutput::msGreyBox(const double c[8])
{
    // These settings are not put back: whatever is drawn next starts with line colour 0, width
    // step 1 and the grey fill.
    gsSetLineColor(0);
    gsSetLineWidth(1);
    gsSetLineStyle(0);
    gsSetPaintForeColor(225 | (225 << 8) | (225 << 16));
    gsSetPaintStyle(1);
    // The first corner is repeated as point 5. The points are copied into new vectors because
    // gsFillPolygon overwrites them, while callers go on using c in world coordinates.
    std::vector<double> x{0, c[0], c[2], c[4], c[6], c[0]}, y{0, c[1], c[3], c[5], c[7], c[1]};
    gsFillPolygon(5, x, y);
}

namespace {

// Shrinks the height of a box about its middle line and keeps its length. A side from 0 to 10 with
// f = 0.5 has its middle at 5 and runs from 2.5 to 7.5 afterwards.
void shrinkBox(double c[8], double f)
{
    const double theta = geo::gfVectorAngle({c[0], c[1]}, {c[2], c[3]});
    auto side = [&](double& ax, double& ay, double& dx, double& dy) {
        const double mx = (ax + dx) / 2, my = (ay + dy) / 2;
        const double half = geo::gfDistance({ax, ay}, {dx, dy}) / 2 * f;
        // The new ends are set square to the direction from corner 1 to 2, so a slanted box comes
        // out upright. Corners 1 and 2 go to the side at -90 degrees, whichever side they were on.
        const double down = (theta - 90) * kPi / 180, up = (theta + 90) * kPi / 180;
        ax = mx + half * std::cos(down);
        ay = my + half * std::sin(down);
        dx = mx + half * std::cos(up);
        dy = my + half * std::sin(up);
    };
    // Corners 1 and 4 form one side, 2 and 3 the other. The direction was worked out beforehand,
    // as the first call already moves corner 1.
    side(c[0], c[1], c[6], c[7]);
    side(c[2], c[3], c[4], c[5]);
}

} // namespace

// The grey box goes first because its fill would cover the diagonals and the caption.
void clsOutput::msPlaceholder(const std::string& caption, double c[8])
{
    msGreyBox(c);
    gsLine(c[0], c[1], c[4], c[5]);
    gsLine(c[2], c[3], c[6], c[7]);
    double s[8];
    // shrinkBox changes its argument, so the caption strip, a tenth of the height, is worked out
    // on a copy.
    std::copy(c, c + 8, s);
    shrinkBox(s, 0.1);
    gsText(caption, -1, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

void clsOutput::msDBValueText(long code, short fit, const std::string& text, double c[8])
{
    // The layout form shows a row of X instead of the value, one for each height that fits into
    // the width: a box of 60 by 10 gives six. The limits of 1 and 64 keep a flat or very long box
    // from giving no text or a huge one.
    if (m_intDbTextFormat != 0) {
        const double height = geo::gfDistance({c[2], c[3]}, {c[4], c[5]});
        double ratio = height > 0 ? geo::gfDistance({c[0], c[1]}, {c[2], c[3]}) / height : 1;
        ratio = std::clamp(ratio, 1.0, 64.0);
        const std::string xs(std::size_t(std::nearbyint(ratio)), 'X');
        msGreyBox(c);
        gsText(xs, fit, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        return;
    }
    // Negative codes also get here from gsDBFile. They show the layout form above but write no
    // value.
    if (code < 1)
        return;
    gsText(trimmed(text), fit, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Describes a database figure in three strips of text inside its frame: source names, type and
// options, and keys. The strips are stacked along y, so they follow an unrotated box.
void clsOutput::msDBDescription(const std::string& file, const std::string& table, const std::string& field,
                                const std::vector<std::string>& ref, const std::vector<std::string>& first,
                                const std::vector<std::string>& second, const double c[8])
{
    gsSetLineStyle(1);
    gsQuadrangle(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    // A third of the height, measured between corners 2 and 3. A box from y 100 to 130 gets strips
    // at 100, 110 and 120.
    const double D = std::fabs(c[5] - c[3]) / 3;
    auto strip = [&](int k, const std::string& text) {
        const double y0 = c[1] + D * k, y1 = c[1] + D * (k + 1);
        gsText(text, -3, c[0], y0, c[2], y0, c[4], y1, c[6], y1);
    };
    strip(0, file + " , " + table + " , " + field);

    static const char* const types[] = {"型:項目", "型:タイトル", "型:グラフ", "型:総括-項目", "型:総括-タイトル",
                                        "型:総括-グラフ", "型:総括-項目-固定", "型:総括-ﾀｲﾄﾙ-固定",
                                        "型:項目-固定", "型:タイトル-固定"};
    static const char* const narrowings[] = {"絞込み:事業", "絞込み:事業・工事", "絞込み:管理", "絞込み:管理・項目",
                                             "絞込み:管理・行", "絞込み:管理・項目・行"};
    // Leaves out the filler in slot 0. The list has to come from gsSplitComma, since an empty
    // vector would make this wrap round to a huge count.
    const std::size_t n = ref.size() - 1;
    // Item 1 that is no number counts as 0, here as everywhere else.
    const long type = long(numberOrZero(n >= 1 ? ref[1] : ""));
    std::string line;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i > 1)
            line += " , ";
        const std::string& item = ref[i];
        if (i == 1) {
            line += type >= 0 && type <= 9 ? types[type] : "型:" + item;
        } else if (i == 2) {
            const long v = long(numberOrZero(item));
            // A name is used only when the item is written exactly as a whole number from 0 to 5.
            // "3" is named, but "03", "3.0" and an empty item are shown as they are.
            line += trimmed(item) == std::to_string(v) && v >= 0 && v <= 5 ? narrowings[v] : "絞込み:" + item;
        } else if (i == 3) {
            // The meaning of item 3 depends on the type in item 1: for type 2 it picks the kind of
            // graph, for the others it is shown as a scale.
            if (type == 2) {
                const std::string g = trimmed(item);
                line += std::string("グラフ:") + (g == "0" ? "折れ線グラフ" : g == "10" ? "分布グラフ"
                                                                 : g == "12" ? "混合分布グラフ" : item);
            } else {
                line += "倍率:" + item;
            }
        } else if (i == 4) {
            const std::string a = trimmed(item);
            line += a == "1" ? "左" : a == "2" ? "右" : "中央";
        } else {
            line += item;
        }
    }
    if (n < 4)
        line += " ,揃無 ";
    strip(1, line);

    std::string keys = "第一:" + (first.size() > 1 ? first[1] : std::string());
    // The second key part is added only when the text had exactly two parts, which with the filler
    // makes three entries. With more parts just the first is shown.
    if (first.size() == 3)
        keys += "," + first[2];
    keys += " , 第二" + (second.size() > 1 ? second[1] : std::string());
    if (second.size() == 3)
        keys += "," + second[2];
    strip(2, keys);
}

// Draws one database figure. The description form goes first, then the type in item 1 sorts it
// into background, graph or value. Backgrounds and graphs are left to the database reference, or
// get a placeholder in the layout form; with neither, nothing appears.
void clsOutput::gsDBFile(const std::string& strFileName, const std::string& strTableName,
                         const std::string& strFieldName, const std::string& strRefType,
                         const std::string& strFirstNo, const std::string& strSecondNo, double xa, double ya,
                         double xb, double yb, double xc, double yc, double xd, double yd)
{
    const std::vector<std::string> ref = gsSplitComma(strRefType);
    const std::vector<std::string> first = gsSplitComma(strFirstNo);
    const std::vector<std::string> second = gsSplitComma(strSecondNo);
    double c[8] = {xa, ya, xb, yb, xc, yc, xd, yd};
    if (m_dbReference && m_dbReference->intDispType() == 1) {
        msDBDescription(strFileName, strTableName, strFieldName, ref, first, second, c);
        return;
    }
    const long type = long(numberOrZero(ref.size() > 1 ? ref[1] : ""));
    const double angle = geo::gfPointAngle({xa, ya}, {xb, yb});
    if (type == 1 || type == 4 || type == 7 || type == 9) {
        if (m_intDbTextFormat != 0)
            msPlaceholder("背景", c);
        else if (m_dbReference)
            m_dbReference->gsFontBackDraw(strFileName, strTableName, strFieldName, ref, first, second, c, angle);
        return;
    }
    if (type == 2 || type == 5) {
        if (m_intDbTextFormat != 0)
            msPlaceholder("グラフ", c);
        else if (m_dbReference)
            m_dbReference->gfPlotGraph(strFileName, strTableName, strFieldName, ref, first, second, c, angle);
        return;
    }
    // Values.
    const std::size_t items = ref.size() - 1;
    // Fit used when item 4 is missing: texts and numbers differ, and numbers start with the same
    // code that an item 4 of 2 selects.
    short textFit = -1, numberFit = -201;
    if (items > 2) {
        // Item 3 is a percentage for the height of the box. 50 halves it, while 100 and above, or
        // 1 and below, leave it alone; unreadable text counts as 0 and does so too.
        const double f = numberOrZero(ref[3]) / 100;
        if (f > 0.01 && f < 1)
            shrinkBox(c, f);
    }
    if (items > 3) {
        const double a = numberOrZero(ref[4]);
        // An item 4, once present, rules texts and numbers alike. msDBDescription names 1 as left,
        // 2 as right and anything else as centred.
        textFit = numberFit = a == 1 ? -101 : a == 2 ? -201 : -1;
    }
    std::string text;
    // Stays 0 when there is neither a database reference nor the layout form, and the switch below
    // then draws nothing.
    long code = 0;
    if (m_dbReference)
        m_dbReference->gfReadDatabase(m_intDbTextFormat != 0, strFileName, strTableName, strFieldName, ref,
                                      first.size() > 1 ? first[1] : "", second.size() > 1 ? second[1] : "", text,
                                      c[0], c[1], c[4], c[5], angle, code);
    else if (m_intDbTextFormat != 0)
        code = 1; // the layout form shows its placeholder without a database
    // Codes 1 and 2 differ only in the fit they use, text or number. The sign is passed on, so
    // that msDBValueText can hold back the value of a negative one. Code 11 shows something in the
    // layout form alone.
    switch (code) {
    case 1: case -1: msDBValueText(code, textFit, text, c); break;
    case 2: case -2: msDBValueText(code, numberFit, text, c); break;
    case 11: case -11:
        if (m_intDbTextFormat != 0)
            msPlaceholder("略図", c);
        break;
    default: return;
    }
    // msDimensionText multiplies its lengths by this factor. A value figure that gets this far
    // sets it back to 1; the earlier returns leave it as it is.
    m_dblScale = 1.0;
}

} // namespace cadoutput
