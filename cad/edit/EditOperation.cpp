/*
 * Edit operations look up their target store on each use, then read the marked range from it or
 * write points back to it. ArcTracker keeps a figure's centre and axis points for two states,
 * before and after the edit. From these it turns an old arc angle into a point on the old ellipse,
 * lets the caller's map move it, and measures its direction again from the new first axis. The
 * centre has to be recorded before its axis points, because recording it clears them.
 */
#include "edit/EditOperation.h"

#include "api/CadRoot.h"
#include "edit/clsEditFigure.h"
#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"

#include <cmath>

namespace cadedit {

using cad::Point2D;
namespace geo = mod_Geometry2D;

double pointAt(const std::vector<double>& v, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < v.size() ? v[static_cast<std::size_t>(index)] : 0.0;
}

const cadstore::NidSet& coordinateNids()
{
    static const cadstore::NidSet set = [] {
        cadstore::NidSet s;
        for (size_t nid = 0; nid < s.size(); ++nid)
            s[nid] = clsEditFigure::gfNIDCheck(short(nid)) == PointCoordinates;
        return s;
    }();
    return set;
}

cadstore::clsDataBase* EditOperation::targetStore() const
{
    if (!m_root)
        return nullptr;
    if (m_tagetDB == 2) {
        // An owner of another type casts to null; writeBack then does nothing and markRange
        // returns false.
        auto* owner = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
        return owner ? owner->clsPasteBuffer() : nullptr;
    }
    return m_root->clsDataBase();
}

void EditOperation::writeBack(long lngNumAdd, const std::string& strKey, short intMark, double x, double y,
                              double z) const
{
    if (cadstore::clsDataBase* db = targetStore())
        db->gfRenewNumberData(lngNumAdd, strKey, intMark, x, y, z);
}

bool EditOperation::markRange(double& minX, double& minY, double& maxX, double& maxY) const
{
    cadstore::clsDataBase* db = targetStore();
    if (!db)
        return false;
    double maxZ = 0, minZ = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The maxima come first in this call, so x2 and y2 are the upper corner. The caller's
    // variables stay untouched on failure.
    if (db->gfGetAllMarkRangeOfLayer(x2, y2, maxZ, x1, y1, minZ) < 0)
        return false;
    minX = x1, minY = y1, maxX = x2, maxY = y2;
    return true;
}

void EditOperation::markCentre(double& cx, double& cy) const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!markRange(minX, minY, maxX, maxY))
        return;
    cx = minX + (maxX - minX) / 2;
    cy = minY + (maxY - minY) / 2;
}

// ---- arcs ----

namespace {

// Direction from a to b in degrees 0 to 360. The arc tangent keeps full
// precision near the axes, where the arc cosine loses half the digits.
double direction(const Point2D& a, const Point2D& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    if (dx == 0 && dy == 0)
        return 0;
    double deg = std::atan2(dy, dx) * 180.0 / geo::kPi;
    if (deg < 0)
        deg += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
    return deg >= 360 ? deg - 360 : deg;
}

double distance(const Point2D& a, const Point2D& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

} // namespace

void ArcTracker::record(short nid, int state, double x, double y)
{
    const Point2D p{x, y};
    switch (nid) {
    case 2011:
        m_centre[state] = p;
        // Without this reset, axis points of the previous figure would still satisfy axesSeen.
        m_axis1[state] = m_axis2[state] = {kUnseen, kUnseen};
        break;
    case 2013: m_axis1[state] = p; break;
    case 2014: m_axis2[state] = p; break;
    default: break;
    }
}

bool ArcTracker::axesSeen() const
{
    const auto seen = [](const Point2D& p) { return p.X != kUnseen || p.Y != kUnseen; };
    return (seen(m_axis1[0]) || seen(m_axis2[0])) && (seen(m_axis1[1]) || seen(m_axis2[1]));
}

Point2D ArcTracker::pointBefore(double angle) const
{
    const double r1 = distance(m_centre[0], m_axis1[0]), r2 = distance(m_centre[0], m_axis2[0]);
    return geo::gfEllipsePoint(m_centre[0], r1, r2, direction(m_centre[0], m_axis1[0]), angle);
}

double ArcTracker::angleAfter(const Point2D& p) const
{
    // Both directions lie from 0 to below 360, so one added turn is enough: 10 - 350 = -340
    // becomes 20.
    double a = direction(m_centre[1], p) - direction(m_centre[1], m_axis1[1]);
    if (a < 0)
        a += 360;
    return a >= 360 ? a - 360 : a;
}

void ArcTracker::finish(double& start, double& end, double a, double b, bool reversed)
{
    // A whole turn maps both ends onto one point; it stays a whole turn.
    const double span = end - start;
    const bool whole = span != 0 && std::fmod(std::fabs(span), 360.0) == 0;
    double s = reversed ? b : a, e = reversed ? a : b;
    if (whole)
        e = s + 360;
    // Both ends shift together, which keeps the span: a whole turn mapped to 30 becomes 30 to 390,
    // then -330 to 30.
    if (s > 360 || e > 360) {
        s -= 360;
        e -= 360;
    }
    start = s;
    end = e;
}

} // namespace cadedit
