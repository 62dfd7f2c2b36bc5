/*
 * Turns grid rows into a chain of triangles, lays each one against the one before it, and draws
 * the result on a picture box or report page. buildNet fills the net, mfLayoutNet must then set
 * the corner points, and msDrawNet frames and draws them. Indexes of triangles and corners start
 * at 1. Side a runs from corner 1 to 2, b from 2 to 3 and c from 3 to 1, and layout and drawing
 * both depend on this. World y points up, and is mirrored only when drawing.
 */
#include "sheets/area/mod_Mensuration.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace mod_Mensuration {

namespace {

double degToRad(double d)
{
    return d * Pi / 180;
}

double radToDeg(double r)
{
    return r * 180 / Pi;
}

Point rotateVector(const Point& v, double degrees)
{
    const double r = degToRad(degrees);
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// Letters and colours (&H00BBGGRR) of sides c, a, b: the side from vertex k
// to vertex k + 1 with vertex 0 standing for vertex 3.
const char* const SideLetter[3] = {"C", "A", "B"};
const long SideColour[3] = {0xFF0000, 0xFF, 0xFF00};

} // namespace

// One of the letters anywhere in the text is enough.
bool isLinked(const std::string& opposite)
{
    return opposite.find('A') != std::string::npos || opposite.find('B') != std::string::npos ||
           opposite.find('C') != std::string::npos;
}

// A row the reader refuses takes no slot, so net indexes and grid rows can drift apart;
// mfFindNetIndex maps back through GridRow. leftOut is set only when a further readable row turns
// up after the net is full.
long buildNet(Net& net, long rows, const std::function<bool(long, HeronTriangle&)>& read)
{
    net.n = 0;
    net.leftOut = false;
    for (long r = 1; r <= rows; ++r) {
        HeronTriangle t;
        if (!read(r, t))
            continue;
        if (net.n == Capacity) {
            net.leftOut = true;
            break;
        }
        t.Linked = isLinked(t.接辺対);
        net.t[std::size_t(++net.n)] = std::move(t);
    }
    return net.n;
}

// Returns 0 for a row that is not in the net, which is no valid index as the net starts at 1.
long mfFindNetIndex(const Net& net, long row)
{
    for (long i = 1; i <= net.n; ++i)
        if (net.t[std::size_t(i)].GridRow == row)
            return i;
    return 0;
}

int mfSolveTriangle(double a, double b, double c, double x[4], double y[4])
{
    // A side at least as long as the other two together leaves no triangle: the result is -1,
    // corner 3 goes to the origin and corners 1 and 2 keep the caller's values.
    const auto longest = [](double s, double p, double q) { return s > p && s > q && s >= p + q; };
    if (longest(a, b, c) || longest(b, a, c) || longest(c, a, b)) {
        x[3] = 0;
        y[3] = 0;
        return -1;
    }
    x[1] = 0;
    y[1] = 0;
    x[2] = a;
    y[2] = 0;
    // Corner 3 follows from the law of cosines: sides 5, 4, 3 give x = (9 + 25 - 16) / 10 = 1.8
    // and y = sqrt(9 - 3.24) = 2.4. A zero side a would divide by zero, so x is then 0.
    x[3] = a == 0 ? 0 : (c * c + a * a - b * b) / (2 * a);
    const double h = c * c - x[3] * x[3];
    y[3] = h > 0 ? std::sqrt(h) : 0;
    return 0;
}

// Unlike mod_DrawText::mfLength this does not round, so layout errors do not build up along the
// chain from rounding to 7 decimals.
double mfDistance(const Point& p, const Point& q)
{
    return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
}

// The arctangent form divides by zero at exactly 1 and -1, so both are answered directly.
double mfArcCos(double x)
{
    if (x == 1)
        return 0;
    if (x == -1)
        return Pi;
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

// Degrees counter-clockwise from the x axis. The arc cosine covers only the upper half, so a
// falling line is taken from 360: straight down gives 90, then 270. Coinciding points give 0.
double mfDirection(const Point& p, const Point& q)
{
    const double d = mfDistance(p, q);
    const double theta = d == 0 ? 0 : radToDeg(mfArcCos((q.x - p.x) / d));
    return q.y - p.y < 0 ? 360 - theta : theta;
}

Point mfRotateAbout(const Point& v, const Point& c, double degrees)
{
    const Point r = rotateVector({v.x - c.x, v.y - c.y}, degrees);
    return {r.x + c.x, r.y + c.y};
}

// Positive when a, b, c run counter-clockwise: (0,0), (5,0), (1.8,2.4) gives 2.4 * 5 / 2 = 6.
double mfSignedArea(const Point& a, const Point& b, const Point& c)
{
    return ((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// Returns the summed area of the triangles placed. `count` is the index of the last triangle, not
// a number of triangles, and is cut to the net's size; a start outside the net gives 0 and moves
// nothing.
double mfLayoutNet(Net& net, long start, long count)
{
    if (start < 1 || start > net.n)
        return 0;
    count = std::min(count, net.n);
    // The work arrays keep the triangle placed last: its neighbour side is
    // read from them before the next triangle is solved into them.
    double x[4] = {}, y[4] = {};
    HeronTriangle& first = net.t[std::size_t(start)];
    mfSolveTriangle(first.辺a, first.辺b, first.辺c, x, y);
    for (int v = 1; v <= 3; ++v)
        first.Pt[std::size_t(v)] = {x[v], y[v]};
    double total = mfSignedArea(first.Pt[1], first.Pt[2], first.Pt[3]);
    for (long i = start + 1; i <= count; ++i) {
        HeronTriangle& t = net.t[std::size_t(i)];
        // Another text lays the triangle on side a in its own direction.
        int from = 1, to = 2;
        if (t.接辺対 == "A")
            from = 2, to = 1;
        else if (t.接辺対 == "B")
            from = 3, to = 2;
        else if (t.接辺対 == "C")
            from = 1, to = 3;
        const Point p{x[from], y[from]}, q{x[to], y[to]};
        const double phi = mfDirection(p, q) - 360;
        const double l1 = mfDistance(p, q);
        mfSolveTriangle(t.辺a, t.辺b, t.辺c, x, y);
        int own1 = 1, own2 = 2;
        if (t.接辺自 == "B")
            own1 = 2, own2 = 3;
        else if (t.接辺自 == "C")
            own1 = 3, own2 = 1;
        const Point p2{x[own1], y[own1]}, q2{x[own2], y[own2]};
        const double psi = mfDirection(p2, q2);
        const double l2 = mfDistance(p2, q2);
        const bool atStart = t.接点.find("始点") != std::string::npos;
        for (int v = 1; v <= 3; ++v) {
            // Three steps: turn the own side level about its first corner, move that corner onto
            // p, then turn it to the neighbour's direction. The own side now starts at p.
            Point pt = mfRotateAbout({x[v], y[v]}, p2, -psi);
            pt = {pt.x - p2.x + p.x, pt.y - p2.y + p.y};
            pt = mfRotateAbout(pt, p, phi);
            // Slides the triangle along the shared line so that the other ends meet at q instead:
            // with a neighbour side of 5 and an own side of 3 it moves by 2.
            if (atStart) {
                pt.x += (l1 - l2) * std::cos(degToRad(phi));
                pt.y += (l1 - l2) * std::sin(degToRad(phi));
            }
            x[v] = pt.x;
            y[v] = pt.y;
            t.Pt[std::size_t(v)] = pt;
        }
        total += mfSignedArea(t.Pt[1], t.Pt[2], t.Pt[3]);
    }
    return total;
}

// Widens the box about its centre, in one direction only, until it has the frame's proportions. A
// frame of 200 by 100 turns a 10 by 10 box at 0 to 10 into x from -5 to 15. Nothing is cut off,
// and a flat box or a frame without width changes nothing.
void msFitAspect(double frameWidth, double frameHeight, double& x1, double& y1, double& x2,
                 double& y2)
{
    double w = x2 - x1, h = y2 - y1;
    if (w == 0 || h == 0 || frameWidth == 0)
        return;
    const double cx = w / 2 + x1, cy = h / 2 + y1;
    const double ra = frameHeight / frameWidth, rb = h / w;
    if (rb > ra)
        w = (rb / ra) * w;
    else
        h = ra * w;
    x1 = cx - w / 2;
    y1 = cy - h / 2;
    x2 = cx + w / 2;
    y2 = cy + h / 2;
}

// Maps the window kept in the record linearly onto the page rectangle. The tiny substitute for a
// zero extent avoids a division by zero.
double mfWorldToCanvas(const HeronDrawRecord& r, bool isX, double value)
{
    if (isX) {
        const double dx = r.maxX - r.minX == 0 ? 1e-7 : r.maxX - r.minX;
        return (value - r.minX) * (r.right - r.left) / dx + r.left;
    }
    const double dy = r.maxY - r.minY == 0 ? 1e-7 : r.maxY - r.minY;
    return (value - r.minY) * (r.bottom - r.top) / dy + r.top;
}

namespace {

void msDrawTriangle(const Net& net, HeronDrawRecord& r, long j, int mode, long target)
{
    area::NetCanvas& canvas = *r.canvas;
    const HeronTriangle& t = net.t[std::size_t(j)];
    const bool picture = canvas.isPicture();
    Point v[4];
    // Mirrors y inside the visible window, since y grows downwards on the canvas. The picture's
    // scale or the record's window must therefore be set before this runs, as msDrawNet does.
    for (int k = 1; k <= 3; ++k) {
        v[k] = t.Pt[std::size_t(k)];
        v[k].y = picture ? 2 * canvas.ScaleTop() + canvas.ScaleHeight() - v[k].y
                         : r.maxY + r.minY - v[k].y;
    }
    // Corner 3 doubles as corner 0, so the loop below draws side c first, then a and b.
    v[0] = v[3];
    if (picture)
        canvas.setDrawStyle(t.Hidden ? 2 : 0);
    else if (t.Hidden)
        return;
    // Picks the one triangle that gets side colours and letters: the one before the target in mode
    // 1, the target itself in modes 0 and 2 to 5, otherwise none. Modes 3, 4 and 5 also thicken
    // side a, b or c.
    const long lettered = mode == 1                                 ? target - 1
                          : (mode == 0 || (mode >= 2 && mode <= 5)) ? target
                                                                    : -1;
    for (int k = 0; k < 3; ++k) {
        long colour = 0;
        if (j == lettered) {
            colour = SideColour[k];
            const bool wide =
                (k == 0 && mode == 5) || (k == 1 && mode == 3) || (k == 2 && mode == 4);
            if (picture) {
                canvas.setDrawWidth(wide ? 3 : 1);
                canvas.setFontSize(10);
                // Print writes at the current position, so it is first moved to the middle of the
                // side.
                canvas.setCurrent((v[k + 1].x - v[k].x) / 2 + v[k].x,
                                  (v[k + 1].y - v[k].y) / 2 + v[k].y);
                canvas.Print(SideLetter[k]);
            }
        }
        if (picture) {
            canvas.Line(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y, colour);
        } else {
            canvas.DrawLine(std::nearbyint(mfWorldToCanvas(r, true, v[k].x)),
                            std::nearbyint(mfWorldToCanvas(r, false, v[k].y)),
                            std::nearbyint(mfWorldToCanvas(r, true, v[k + 1].x)),
                            std::nearbyint(mfWorldToCanvas(r, false, v[k + 1].y)));
        }
    }
    if (picture) {
        mod_DrawText::gsDrawFitText(canvas, v[3], v[1], v[2], t.位置, 8, 8, 1);
        return;
    }
    Point m[4];
    for (int k = 1; k <= 3; ++k)
        m[k] = {mfWorldToCanvas(r, true, v[k].x), mfWorldToCanvas(r, false, v[k].y)};
    // The label box allows 8 pixels per character: three characters ask for 24 by 16.
    const double chars = QString::fromStdString(t.位置).size();
    mod_DrawText::gsDrawFitText(canvas, m[3], m[1], m[2], t.位置, 8 * chars, 16, 2);
}

} // namespace

void msDrawNet(const Net& net, HeronDrawRecord& r, int mode, long first, long last, long target)
{
    area::NetCanvas& canvas = *r.canvas;
    // Clearing comes before the early returns, so a request with nothing to draw leaves an empty
    // picture and not the previous net.
    if (canvas.isPicture())
        canvas.Cls();
    last = std::min(last, net.n);
    if (last < 1 || first < 1)
        return;
    if (mode == 0 && target == 1)
        return;
    double minX = 1e10, minY = 1e10, maxX = -1e10, maxY = -1e10;
    for (long j = first; j <= last; ++j)
        for (int k = 1; k <= 3; ++k) {
            const Point& p = net.t[std::size_t(j)].Pt[std::size_t(k)];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    double w = std::fabs(maxX - minX), h = std::fabs(maxY - minY);
    if (w == 0 || h == 0)
        return;
    const double cx = w / 2 + minX, cy = h / 2 + minY;
    // Leaves a quarter of the net's size free on each side: 0 to 10 becomes -2.5 to 12.5.
    w *= 1.5;
    h *= 1.5;
    double x1 = cx - w / 2, y1 = cy - h / 2, x2 = cx + w / 2, y2 = cy + h / 2;
    msFitAspect(r.right - r.left, r.bottom - r.top, x1, y1, x2, y2);
    // A picture box scales by itself, while for a report the window is stored in the caller's
    // record for mfWorldToCanvas.
    if (canvas.isPicture()) {
        canvas.Scale(x1, y1, x2, y2);
    } else {
        r.minX = x1;
        r.minY = y1;
        r.maxX = x2;
        r.maxY = y2;
    }
    // Mode 1 skips unlinked triangles except the first, though these still counted towards the
    // frame above.
    for (long j = first; j <= last; ++j)
        if (mode != 1 || j == 1 || net.t[std::size_t(j)].Linked)
            msDrawTriangle(net, r, j, mode, target);
}

// For a picture the twips sizes matter only as proportions in msFitAspect; the drawing itself uses
// the box's scale.
void msDrawNetOnPicture(const Net& net, area::NetCanvas& picture, int mode, long first, long last,
                        long target)
{
    HeronDrawRecord r;
    r.canvas = &picture;
    r.right = picture.widthTwips();
    r.bottom = picture.heightTwips();
    msDrawNet(net, r, mode, first, last, target);
}

// The same numbering as in frmHeronType: neighbour B, own side C and 始点 give 6 + 3 + 2 = 11. Text
// that is neither B nor C counts as side A.
long mfEncodeHeronType(const Attachment& a)
{
    const auto side = [](const std::string& s) { return s == "B" ? 1 : s == "C" ? 2 : 0; };
    return 6 * side(a.接辺対) + 3 * (a.接点 == "始点" ? 1 : 0) + side(a.接辺自);
}

// Reverses the encoding: 11 / 6 = 1 is B, and remainder 5 gives C and 始点. Parts out of range keep
// the Attachment's initial values.
Attachment mfDecodeHeronType(long code)
{
    static const char* const sides[3] = {"A", "B", "C"};
    const long neighbour = code / 6;
    Attachment a;
    if (neighbour >= 0 && neighbour <= 2)
        a.接辺対 = sides[neighbour];
    const long r = code - 6 * neighbour;
    if (r >= 0 && r <= 5) {
        a.接辺自 = sides[r % 3];
        a.接点 = r < 3 ? "終点" : "始点";
    }
    return a;
}

} // namespace mod_Mensuration
