/*
 * Keeps the outline of the marked figures as a list of pen points and draws it, moved, turned or
 * scaled, as a preview during a drag. gsSetRBFigure has to come first: it empties the list, notes
 * size and fixed point, and requests the outlines, which the CB_RB methods append. The gsDraw
 * methods map the points while drawing and leave the list as it is, so they can be repeated for
 * each pointer position. The dimension preview at the end works without the list, from the points
 * passed to it.
 */
#include "engine/clsRBFreeFigure.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/EngineObject.h"
#include "api/Input.h"
#include "gdi/PictureBox.h"
#include "geometry/mod_Geometry2D.h"
#include "view/mod_Convert.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <cmath>
#include <optional>

namespace cadengine {

namespace g = mod_Geometry2D;

void clsRBFreeFigure::add(double x, double worldY, short pen)
{
    // Points beyond kMaxPoints are dropped without notice, so a very large selection is previewed
    // in part.
    if (static_cast<long>(m_points.size()) >= kMaxPoints)
        return;
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    // Pen 1 starts a stroke and pen 2 draws to the point. The y is converted on entry, so drawing
    // needs no further conversion.
    m_points.push_back({x, cv ? cv->gfChangePosY(worldY) : worldY, pen});
}

void clsRBFreeFigure::gsSetRBFigure(short t)
{
    // Emptied before the tests below, so an early return leaves no outline of an earlier
    // selection.
    m_points.clear();
    // The paste preview shows the paste buffer, whose outlines come from the
    // editing object.
    cadapi::EditOwner* edit =
        t == 301 && m_root ? dynamic_cast<cadapi::EditOwner*>(m_root->commandOwner(cadapi::SlotEditFigure)) : nullptr;
    cadstore::clsDataBase* db = t == 301 ? (edit ? edit->clsPasteBuffer() : nullptr)
                                         : (m_root ? m_root->clsDataBase() : nullptr);
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    if (!db || !cv)
        return;
    const long n = std::lround(db->FigureMarkCount());
    if (n < 1)
        return;
    double xmax, ymax, zmax, xmin, ymin, zmin;
    db->gfGetAllMarkRangeOfLayer(xmax, ymax, zmax, xmin, ymin, zmin);
    // Several figures get a common box around them, placed first in the list; a single figure is
    // shown by its outline alone.
    if (n > 1)
        CB_RBSetBOX(xmin, ymin, xmax, ymax);
    m_width = xmax - xmin;
    m_height = ymax - ymin;
    m_minX = xmin;
    // The lowest world y, converted, so m_minX and m_minY name the lower left corner in the scale
    // of the stored points.
    m_minY = cv->gfChangePosY(ymin);
    // Chooses the point that stays still while scaling: t = 222 takes the centre, 223 to 226 a
    // corner, 227 to 230 the middle of a side. With t = 223 index 1 gives (xmin, ymin).
    // gsDrawScaleFigure must use the same numbering.
    if (t >= 222 && t <= 230) {
        const double cx = xmin + m_width / 2, cy = ymin + m_height / 2;
        const double rx[9] = {cx, xmin, xmax, xmin, xmax, cx, cx, xmin, xmax};
        const double ry[9] = {cy, ymin, ymin, ymax, ymax, ymax, ymin, cy, cy};
        m_refX = rx[t - 222];
        m_refY = cv->gfChangePosY(ry[t - 222]);
    }
    // edit is set only for the paste preview, so in other modes the request goes to the input
    // object.
    if (edit)
        edit->gsRequestSetRB();
    else if (cadapi::Input* input = m_root->clsInput())
        input->gsRequestSetRB();
}

void clsRBFreeFigure::CB_RBSetMarker(double x, double y) { add(x, y, 1); }

void clsRBFreeFigure::CB_RBSetLine(double Xmin, double Ymin, double Xmax, double Ymax)
{
    add(Xmin, Ymin, 1);
    add(Xmax, Ymax, 2);
}

void clsRBFreeFigure::CB_RBSetBOX(double Xmin, double Ymin, double Xmax, double Ymax)
{
    add(Xmin, Ymin, 1);
    add(Xmax, Ymin, 2);
    add(Xmax, Ymax, 2);
    add(Xmin, Ymax, 2);
    // Repeating the first corner with pen 2 closes the outline, as in the triangle and region
    // below.
    add(Xmin, Ymin, 2);
}

void clsRBFreeFigure::CB_RBSetTriangle(double xa, double ya, double xb, double yb, double xc, double yc)
{
    add(xa, ya, 1);
    add(xb, yb, 2);
    add(xc, yc, 2);
    add(xa, ya, 2);
}

void clsRBFreeFigure::CB_RBSetRegion(double xa, double ya, double xb, double yb, double xc, double yc, double xd,
                                     double yd)
{
    add(xa, ya, 1);
    add(xb, yb, 2);
    add(xc, yc, 2);
    add(xd, yd, 2);
    add(xa, ya, 2);
}

// An ellipse given by its centre and axis ends, in the user scale.
struct clsRBFreeFigure::Ellipse
{
    double xc, yc, rx, ry, phi;
    g::Point2D at(double t) const
    {
        const double r = g::gfDegToRad(t);
        // The sine is subtracted because y runs the other way in the user scale than in the world.
        g::Point2D p{xc + rx * std::cos(r), yc - ry * std::sin(r)};
        return phi != 0 ? g::gfRotatePointAbout(p, {xc, yc}, phi) : p;
    }
};

clsRBFreeFigure::Ellipse clsRBFreeFigure::ellipseOf(double xc, double yc, double xl, double yl, double xs,
                                                     double ys) const
{
    Ellipse el{xc, yc, 0, 0, 0};
    // The axes are worked out in world coordinates; centre and angle are converted afterwards. The
    // reversed y mirrors the angle, so 30 becomes 330, while 0 stays 0 and lets at() skip the
    // rotation.
    g::gfEllipseAxes(xc, yc, xl, yl, xs, ys, el.rx, el.ry, el.phi);
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    el.yc = cv ? cv->gfChangePosY(yc) : yc;
    if (el.phi != 0)
        el.phi = 360 - el.phi;
    return el;
}

void clsRBFreeFigure::put(const g::Point2D& p, short pen)
{
    // For points already in the user scale; going through add would convert their y a second time.
    // The same limit holds.
    if (static_cast<long>(m_points.size()) < kMaxPoints)
        m_points.push_back({p.X, p.Y, pen});
}

void clsRBFreeFigure::CB_RBSetEllipse(double xc, double yc, double xl, double yl, double xs, double ys)
{
    const Ellipse el = ellipseOf(xc, yc, xl, yl, xs, ys);
    // Steps of 10 degrees give 37 points, the last on top of the first, so the curve closes with
    // 36 chords.
    for (int t = 0; t <= 360; t += 10)
        put(el.at(t), static_cast<short>(t == 0 ? 1 : 2));
}

void clsRBFreeFigure::arc(double xc, double yc, double xl, double yl, double xs, double ys, double s, double e,
                          bool sector)
{
    const Ellipse el = ellipseOf(xc, yc, xl, yl, xs, ys);
    const double ts = g::roundHalfEven(g::gfEllipseParamAngle(el.rx, el.ry, s));
    double te = g::roundHalfEven(g::gfEllipseParamAngle(el.rx, el.ry, e));
    // Keeps the end beyond the start when the arc passes zero: 350 to 20 becomes 350 to 380 and is
    // drawn at 350, 360, 370 and 380.
    if (te < ts)
        te += 360;
    put(el.at(ts), 1);
    for (double t = ts; t <= te; t += 10)
        put(el.at(t), 2);
    // The loop can stop short of the end: from 0 to 45 it reaches 40, and this adds the rest.
    put(el.at(te), 2);
    if (sector) {
        put({el.xc, el.yc}, 2);
        put(el.at(ts), 2);
    }
}

void clsRBFreeFigure::CB_RBSetEllipseArc(double xc, double yc, double xl, double yl, double xs, double ys, double s,
                                         double e)
{
    arc(xc, yc, xl, yl, xs, ys, s, e, false);
}

void clsRBFreeFigure::CB_RBSetEllipsePolyArc(double xc, double yc, double xl, double yl, double xs, double ys,
                                             double s, double e)
{
    arc(xc, yc, xl, yl, xs, ys, s, e, true);
}

void clsRBFreeFigure::CB_RBSetPoly(long n, const std::vector<double>& x, const std::vector<double>& y)
{
    // Points count from 1, so the arrays need n + 1 entries; shorter ones are ignored.
    if (n < 1 || static_cast<long>(x.size()) <= n || static_cast<long>(y.size()) <= n)
        return;
    add(x[1], y[1], 1);
    for (long i = 2; i <= n; ++i)
        add(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], 2);
    add(x[1], y[1], 2);
}

void clsRBFreeFigure::CB_RBSetDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                     double y4)
{
    add(x1, y1, 1);
    add(x2, y2, 2);
    add(x4, y4, 1);
    add(x3, y3, 2);
    // The third stroke joins the middles of the two strokes before it.
    add((x1 + x2) / 2, (y1 + y2) / 2, 1);
    add((x4 + x3) / 2, (y4 + y3) / 2, 2);
}

template <class Map> void clsRBFreeFigure::drawList(gdi::PictureBox& pb, Map&& map) const
{
    g::Point2D before{0, 0};
    for (const Point& p : m_points) {
        // Pen 1 points draw nothing but still become the start of the next line, which is how
        // separate strokes stay apart.
        const g::Point2D q = map(g::Point2D{p.x, p.y});
        if (p.pen == 2)
            pb.Line(static_cast<float>(before.X), static_cast<float>(before.Y), static_cast<float>(q.X),
                    static_cast<float>(q.Y));
        before = q;
    }
}

void clsRBFreeFigure::gsDrawMoveFigure(gdi::PictureBox& pb, double dx, double dy) const
{
    drawList(pb, [&](g::Point2D p) { return g::Point2D{p.X + dx, p.Y + dy}; });
}

void clsRBFreeFigure::gsDrawRotateFigure(gdi::PictureBox& pb, double x1, double y1, double x2, double y2) const
{
    // The angle is the direction from the pivot (x1, y1) to the pointer, so a pointer in direction
    // zero shows the figure unturned.
    const double a = g::gfPointAngle({x1, y1}, {x2, y2});
    drawList(pb, [&](g::Point2D p) { return g::gfRotatePointAbout(p, {x1, y1}, a); });
}

void clsRBFreeFigure::gsDrawScaleFigure(gdi::PictureBox& pb, short t, double x1, double y1, double x2,
                                        double y2) const
{
    // A selection without height or width would divide by zero below, so a plain line along the
    // other direction stands for it.
    if (m_height == 0) {
        pb.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y1));
        return;
    }
    if (m_width == 0) {
        pb.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x1), static_cast<float>(y2));
        return;
    }
    double dx, dy;
    switch (t) {
    // dx and dy are the new full size, measured from the fixed point. From the centre the pointer
    // covers half of it, hence the doubling; the signs follow the side the pointer is on. Modes
    // 227 to 230 keep one size, giving factor 1.
    case 222: dx = 2 * (x2 - x1), dy = 2 * (y2 - y1); break;
    case 223: dx = x2 - x1, dy = y1 - y2; break;
    case 224: dx = x1 - x2, dy = y1 - y2; break;
    case 225: dx = x2 - x1, dy = y2 - y1; break;
    case 226: dx = x1 - x2, dy = y2 - y1; break;
    case 227: dx = m_width, dy = y2 - y1; break;
    case 228: dx = m_width, dy = y1 - y2; break;
    case 229: dx = x2 - x1, dy = m_height; break;
    case 230: dx = x1 - x2, dy = m_height; break;
    default: return;
    }
    // A width of 50 dragged to 100 gives factor 2; a drag past the fixed point makes it negative
    // and mirrors the figure.
    const g::Point2D f{dx / m_width, dy / m_height};
    const g::Point2D ref{m_refX, m_refY};
    drawList(pb, [&](g::Point2D p) { return g::gfScalePointAbout(p, ref, f); });
}

void clsRBFreeFigure::gsDrawPasteFigure(gdi::PictureBox& pb, double x1, double y1, double x2, double y2) const
{
    if (m_width == 0 || m_height == 0)
        return;
    double dx = x2 - x1, dy = y1 - y2;
    g::Point2D f{1, 1};
    // Two equal points mean original size. If just one distance is zero, a tiny value replaces it
    // so that the factor does not become exactly 0.
    if (dx != 0 || dy != 0) {
        if (dx == 0)
            dx = 0.000001;
        if (dy == 0)
            dy = 0.000001;
        f = {dx / m_width, dy / m_height};
    }
    // The lower left corner is first moved onto (x1, y1) and scaling is done about that point, so
    // the corner stays where the paste began.
    const double ox = x1 - m_minX, oy = y1 - m_minY;
    drawList(pb, [&](g::Point2D p) { return g::gfScalePointAbout({p.X + ox, p.Y + oy}, {x1, y1}, f); });
}

} // namespace cadengine

namespace cadengine {

namespace {

void segment(gdi::PictureBox& pb, const g::Point2D& a, const g::Point2D& b, std::optional<long> colour = {})
{
    pb.Line(a.X, a.Y, b.X, b.Y, colour);
}

} // namespace

void clsRBFreeFigure::gsDrawerFigure(gdi::PictureBox& pb, double& x1, double& y1, double& x2, double& y2, double x3,
                                     double y3, long lngCnt) const
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    // User units per dot, so the circles keep a radius of 2 dots at any zoom.
    const double w = cv ? cv->dblWordPerDot() : 1;
    // Where the points stand: the first filled, the second open.
    constexpr long kCyan = 0xFFFF00;
    const int drawStyle = pb.DrawStyle;
    const long fillColor = pb.FillColor;
    pb.DrawStyle = 0;
    pb.FillColor = kCyan;
    pb.FillStyle = 0;
    pb.Circle(x1, y1, 2 * w, kCyan);
    pb.FillStyle = 1;
    pb.FillColor = fillColor;
    pb.Circle(x2, y2, 2 * w, kCyan);
    // DrawStyle and FillColor get their earlier values back; FillStyle is left at 1.
    pb.DrawStyle = drawStyle;
    if (lngCnt <= 1) {
        segment(pb, {x1, y1}, {x2, y2});
        return;
    }
    const g::Point2D p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
    // Length and direction from point 2 to point 3 are used from both points, the same shift that
    // gsSetDrawer stores.
    const double d = g::gfDistance(p2, p3), a = g::gfVectorAngleRad(p2, p3);
    segment(pb, p1, g::gfPolarPoint(p1, d, a));
    segment(pb, p2, g::gfPolarPoint(p2, d, a));
    // The dimension line stands back from the pointer by the overshoot of
    // the extension lines past it.
    const cadapi::Atribute* attributes = m_root ? m_root->clsAtribute() : nullptr;
    // A Dimension_dOut of 2 gives k = 0.1: with point 2 at y 0 and point 3 at y 20 the line stands
    // at y 18.
    const double k = (attributes ? attributes->Dimension_dOut() : 0) * 0.5 / 10;
    const double nx2 = x3 - (x3 - x2) * k, ny2 = y3 - (y3 - y2) * k;
    const double nx1 = nx2 - (x2 - x1), ny1 = ny2 - (y2 - y1);
    // The parameters are references, so the caller receives the ends of the dimension line; with
    // lngCnt up to 1 they come back unchanged.
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    segment(pb, {x1, y1}, {x2, y2});
    msDrawValueBox(pb, {x1, y1}, {x2, y2});
}

// The box the value will take on the dimension line, its top edge red.
void clsRBFreeFigure::msDrawValueBox(gdi::PictureBox& pb, g::Point2D l, g::Point2D r) const
{
    // Puts the left end first, or on a vertical line the end with the larger y, so the box turns
    // the same way whichever end was entered first.
    if (l.X > r.X || (l.X == r.X && l.Y < r.Y))
        std::swap(l, r);
    if (l.X == r.X && l.Y == r.Y)
        return;
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    const cadapi::Atribute* attributes = m_root ? m_root->clsAtribute() : nullptr;
    if (!cv)
        return;
    const double value =
        mod_Convert::gfRoundByPrecision(mod_Convert::gfConvertUnit(g::gfDistance(l, r), cv->UnitType()), cv->Precision());
    const std::string text = vb::CStr(vb::Variant(value)) + mod_Convert::gfGetUnitName(cv->UnitType());
    const double w = cv->dblWordPerDot();
    // Estimated at 15 dots high and 10 dots per character: a value of 5 characters takes 50 by 15
    // dots. The gap counts in tenths of the height, so 4 means 6 dots.
    const double h = 15 * w, b = 10 * w * double(vb::Len(text));
    const double gap = (attributes ? attributes->Dimension_dAway() : 0) / 10.0 * h;
    const g::Point2D m{(l.X + r.X) / 2, (l.Y + r.Y) / 2};
    const double x0 = m.X - b / 2;
    double y0 = 0;
    // Position 0 and 2 put the box on either side of the line at the gap, 1 centres it on the
    // line, -1 shows none.
    switch (attributes ? attributes->Dimension_dPos() : 0) {
    case -1: return;
    case 0: y0 = m.Y + gap; break;
    case 1: y0 = m.Y - h / 2; break;
    case 2: y0 = m.Y - h - gap; break;
    default: break;
    }
    const double turn = g::gfPointAngle(l, r);
    // The box is laid out level and then turned about the middle of the line, so it follows a
    // slanting dimension.
    const auto corner = [&](double x, double y) { return g::gfRotatePointAbout({x, y}, m, turn); };
    const g::Point2D c1 = corner(x0, y0), c2 = corner(x0, y0 + h), c3 = corner(x0 + b, y0 + h),
                     c4 = corner(x0 + b, y0);
    segment(pb, c2, c3, 255);
    segment(pb, c3, c4);
    segment(pb, c4, c1);
    segment(pb, c1, c2);
}

} // namespace cadengine
