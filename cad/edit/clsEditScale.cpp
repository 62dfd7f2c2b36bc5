/*
 * Scales points about a base point by separate X and Y factors and keeps the axes of ellipses at
 * right angles under unequal factors. gsSetParameter or gsSetParameterEx fixes base and factors,
 * then gsCalculation gets a figure's nodes one by one. The nodes depend on each other: centre and
 * first axis must arrive before the second axis, and both axes before the angles, because m_arc
 * and m_axis1Node carry them from call to call. Finished text boxes are passed on to clsEditString
 * for their width.
 */
#include "edit/clsEditScale.h"

#include "api/CadRoot.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditString.h"
#include "store/clsDataBase.h"

#include <cmath>

namespace cadedit {

using cad::Point2D;

void clsEditScale::gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Without a marked range the earlier base and factors stay.
    if (!markRange(minX, minY, maxX, maxY))
        return;
    const double w = maxX - minX, h = maxY - minY;
    // A range of no extent scales nothing, whatever the points say.
    if (w == 0 && h == 0) {
        m_sx = m_sy = 1;
        return;
    }
    const double cx = w / 2 + minX, cy = h / 2 + minY;
    const double x1 = pointAt(X, 1), y1 = pointAt(Y, 1), x3 = pointAt(X, 3), y3 = pointAt(Y, 3);
    double dw = 0, dh = 0;
    // Modes 412 to 419 take as base the corner or side that must stay put. In mode 413 that is the
    // right bottom corner: with a range from x 0 to 10 and point 1 at 10, a point 3 at -10 gives
    // dw 20 and factor 2. A point 3 beyond the base gives a negative factor, a mirror image.
    switch (intMode) {
    case 411: m_bx = x1, m_by = y1, dw = x3 - x1, dh = y3 - y1; break;
    case 402: m_bx = cx, m_by = cy, dw = (x3 - x1) * 2, dh = (y1 - y3) * 2; break;
    case 412: m_bx = minX, m_by = minY, dw = x3 - x1, dh = y3 - y1; break;
    case 413: m_bx = maxX, m_by = minY, dw = x1 - x3, dh = y3 - y1; break;
    case 414: m_bx = minX, m_by = maxY, dw = x3 - x1, dh = y1 - y3; break;
    case 415: m_bx = maxX, m_by = maxY, dw = x1 - x3, dh = y1 - y3; break;
    case 416: m_bx = cx, m_by = maxY, dw = w, dh = y1 - y3; break;
    case 417: m_bx = cx, m_by = minY, dw = w, dh = y3 - y1; break;
    case 418: m_bx = minX, m_by = cy, dw = x3 - x1, dh = h; break;
    case 419: m_bx = maxX, m_by = cy, dw = x1 - x3, dh = h; break;
    default: return;
    }
    // A range that is flat in one direction keeps factor 1 there instead of dividing by zero.
    m_sx = w != 0 ? dw / w : 1;
    m_sy = h != 0 ? dh / h : 1;
}

void clsEditScale::gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const
{
    X.resize(std::max<std::size_t>(X.size(), 3));
    Y.resize(std::max<std::size_t>(Y.size(), 3));
    X[1] = m_sx, Y[1] = m_sy, X[2] = m_bx, Y[2] = m_by;
}

void clsEditScale::gsSetParameterEx(double dblXo, double dblYo, double dblSX, double dblSY)
{
    m_bx = dblXo, m_by = dblYo, m_sx = dblSX, m_sy = dblSY;
}

Point2D clsEditScale::scaled(const Point2D& p) const
{
    return {m_bx + (p.X - m_bx) * m_sx, m_by + (p.Y - m_by) * m_sy};
}

bool clsEditScale::scaledAxes(Point2D& a1, Point2D& a2) const
{
    const Point2D c = m_arc.centre(0), e1 = m_arc.axis1(0), e2 = m_arc.axis2(0);
    // The second axis point gives its length r2 alone; its direction is taken as a quarter turn
    // from the first axis.
    const double r1 = std::hypot(e1.X - c.X, e1.Y - c.Y), r2 = std::hypot(e2.X - c.X, e2.Y - c.Y);
    if (r1 == 0 || r2 == 0)
        return false;
    // The ellipse is c + R(t)(r1 cos s, r2 sin s); scaled, its matrix is
    // M = F R(t) diag(r1, r2), whose columns are the scaled axis vectors.
    const double ux = (e1.X - c.X) / r1, uy = (e1.Y - c.Y) / r1;
    const double m11 = m_sx * ux * r1, m21 = m_sy * uy * r1;
    const double m12 = -m_sx * uy * r2, m22 = m_sy * ux * r2;
    const double dot = m11 * m12 + m21 * m22;
    const double n1 = std::hypot(m11, m21), n2 = std::hypot(m12, m22);
    // The limit is relative to the lengths, so the figure's size does not matter. A circle of
    // radius 1 with its first axis at 45 degrees, scaled by 2 and 1, has dot -1.5 and goes on; a =
    // 4, b = 0, d = 1 then give half axes 2 and 1.
    if (std::fabs(dot) <= 1e-12 * n1 * n2)
        return false;
    // Axes of the scaled ellipse: the eigenvectors of M M^T, the half axes
    // the roots of its eigenvalues.
    const double a = m11 * m11 + m12 * m12, b = m11 * m21 + m12 * m22, d = m21 * m21 + m22 * m22;
    const double mean = (a + d) / 2, radius = std::hypot((a - d) / 2, b);
    // Rounding can push mean - radius just below zero, where the root would give no number.
    const double big = std::sqrt(mean + radius), small = std::sqrt(std::max(0.0, mean - radius));
    const double phi = 0.5 * std::atan2(2 * b, a - d);
    const Point2D major{std::cos(phi), std::sin(phi)}, minor{-std::sin(phi), std::cos(phi)};
    // The new first axis is the one nearest the scaled first axis point.
    struct Choice
    {
        Point2D dir;
        double len, other;
    };
    const Choice choices[4] = {{major, big, small},
                               {{-major.X, -major.Y}, big, small},
                               {minor, small, big},
                               {{-minor.X, -minor.Y}, small, big}};
    const Choice* best = &choices[0];
    for (const Choice& ch : choices)
        if (ch.dir.X * m11 + ch.dir.Y * m21 > best->dir.X * m11 + best->dir.Y * m21)
            best = &ch;
    const Point2D nc = scaled(c);
    a1 = {nc.X + best->dir.X * best->len, nc.Y + best->dir.Y * best->len};
    // The second axis is set a quarter turn counter-clockwise from the first, also when a factor
    // is negative.
    a2 = {nc.X - best->dir.Y * best->other, nc.Y + best->dir.X * best->other};
    return true;
}

void clsEditScale::gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey,
                                 short& intMark, double& dblX, double& dblY, double& dblZ, bool&)
{
    switch (intNumType) {
    case PointCoordinates: {
        // Set 0 holds the points before scaling, which scaledAxes reads, and set 1 those after.
        m_arc.record(intNID, 0, dblX, dblY);
        const Point2D p = scaled({dblX, dblY});
        dblX = p.X, dblY = p.Y;
        m_arc.record(intNID, 1, dblX, dblY);
        if (intNID == 2013)
            m_axis1Node = {lngNumAdd, strKey, intMark, dblZ};
        Point2D a1, a2;
        // The first axis node has already been written with its plainly scaled point, so it is
        // written again from m_axis1Node; the second axis leaves by the common writeBack below.
        if (intNID == 2014 && m_arc.axis1(0).X != ArcTracker::kUnseen && scaledAxes(a1, a2)) {
            m_arc.setAfterAxes(a1, a2);
            writeBack(m_axis1Node.address, m_axis1Node.key, m_axis1Node.mark, a1.X, a1.Y, m_axis1Node.z);
            dblX = a2.X, dblY = a2.Y;
        }
        break;
    }
    case PointLengths:
        dblX *= m_sx;
        dblY *= m_sy;
        break;
    case PointAngles:
        // Factors of opposite sign mirror the figure. Angles that come before both axes are seen
        // go back unchanged.
        if (m_arc.axesSeen())
            m_arc.newAngles(dblX, dblY, m_sx * m_sy < 0, [this](const Point2D& p) { return scaled(p); });
        break;
    default: return;
    }
    writeBack(lngNumAdd, strKey, intMark, dblX, dblY, dblZ);
    fitTextBox(intNID, lngNumAdd);
}

// A text whose size follows its box height gets its width fitted to the
// string at the new height, once its last corner is written.
void clsEditScale::fitTextBox(short nid, long lngNumAdd) const
{
    if (m_tagetDB == 2 || (nid != 3005 && nid != 6005) || !m_root)
        return;
    auto* owner = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    const cadstore::clsNumber* n = m_root->dataBase().Number(lngNumAdd);
    if (owner && owner->clsEditString() && n)
        owner->clsEditString()->gsNormalFontSizeRevision(n->Parent);
}

} // namespace cadedit
