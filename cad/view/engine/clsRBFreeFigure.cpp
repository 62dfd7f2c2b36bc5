#include "engine/clsRBFreeFigure.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/EngineObject.h"
#include "api/Input.h"
#include "gdi/PictureBox.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"

#include <cmath>

namespace cadengine {

namespace g = mod_Geometry2D;

void clsRBFreeFigure::add(double x, double worldY, short pen)
{
    if (static_cast<long>(m_points.size()) >= kMaxPoints)
        return;
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    m_points.push_back({x, cv ? cv->gfChangePosY(worldY) : worldY, pen});
}

void clsRBFreeFigure::gsSetRBFigure(short t)
{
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
    if (n > 1)
        CB_RBSetBOX(xmin, ymin, xmax, ymax);
    m_width = xmax - xmin;
    m_height = ymax - ymin;
    m_minX = xmin;
    m_minY = cv->gfChangePosY(ymin);
    if (t >= 222 && t <= 230) {
        const double cx = xmin + m_width / 2, cy = ymin + m_height / 2;
        const double rx[9] = {cx, xmin, xmax, xmin, xmax, cx, cx, xmin, xmax};
        const double ry[9] = {cy, ymin, ymin, ymax, ymax, ymax, ymin, cy, cy};
        m_refX = rx[t - 222];
        m_refY = cv->gfChangePosY(ry[t - 222]);
    }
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
        g::Point2D p{xc + rx * std::cos(r), yc - ry * std::sin(r)};
        return phi != 0 ? g::gfRotatePointAbout(p, {xc, yc}, phi) : p;
    }
};

clsRBFreeFigure::Ellipse clsRBFreeFigure::ellipseOf(double xc, double yc, double xl, double yl, double xs,
                                                     double ys) const
{
    Ellipse el{xc, yc, 0, 0, 0};
    g::gfEllipseAxes(xc, yc, xl, yl, xs, ys, el.rx, el.ry, el.phi);
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    el.yc = cv ? cv->gfChangePosY(yc) : yc;
    if (el.phi != 0)
        el.phi = 360 - el.phi;
    return el;
}

void clsRBFreeFigure::put(const g::Point2D& p, short pen)
{
    if (static_cast<long>(m_points.size()) < kMaxPoints)
        m_points.push_back({p.X, p.Y, pen});
}

void clsRBFreeFigure::CB_RBSetEllipse(double xc, double yc, double xl, double yl, double xs, double ys)
{
    const Ellipse el = ellipseOf(xc, yc, xl, yl, xs, ys);
    for (int t = 0; t <= 360; t += 10)
        put(el.at(t), static_cast<short>(t == 0 ? 1 : 2));
}

void clsRBFreeFigure::arc(double xc, double yc, double xl, double yl, double xs, double ys, double s, double e,
                          bool sector)
{
    const Ellipse el = ellipseOf(xc, yc, xl, yl, xs, ys);
    const double ts = g::roundHalfEven(g::gfEllipseParamAngle(el.rx, el.ry, s));
    double te = g::roundHalfEven(g::gfEllipseParamAngle(el.rx, el.ry, e));
    if (te < ts)
        te += 360;
    put(el.at(ts), 1);
    for (double t = ts; t <= te; t += 10)
        put(el.at(t), 2);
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
    add((x1 + x2) / 2, (y1 + y2) / 2, 1);
    add((x4 + x3) / 2, (y4 + y3) / 2, 2);
}

template <class Map> void clsRBFreeFigure::drawList(gdi::PictureBox& pb, Map&& map) const
{
    g::Point2D before{0, 0};
    for (const Point& p : m_points) {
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
    const double a = g::gfPointAngle({x1, y1}, {x2, y2});
    drawList(pb, [&](g::Point2D p) { return g::gfRotatePointAbout(p, {x1, y1}, a); });
}

void clsRBFreeFigure::gsDrawScaleFigure(gdi::PictureBox& pb, short t, double x1, double y1, double x2,
                                        double y2) const
{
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
    if (dx != 0 || dy != 0) {
        if (dx == 0)
            dx = 0.000001;
        if (dy == 0)
            dy = 0.000001;
        f = {dx / m_width, dy / m_height};
    }
    const double ox = x1 - m_minX, oy = y1 - m_minY;
    drawList(pb, [&](g::Point2D p) { return g::gfScalePointAbout({p.X + ox, p.Y + oy}, {x1, y1}, f); });
}

} // namespace cadengine
