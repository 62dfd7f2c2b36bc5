/*
 * Turns points about a stored centre by a stored angle in degrees. gsSetParameter or
 * gsSetParameterEx sets centre and angle first; gsCalculation then takes the points one at a time
 * and hands the turned ones to writeBack. gsRunMarkFigureRotate turns nothing itself but has the
 * clsEditFigure command owner run mode 205.
 */
#include "edit/clsEditRotate.h"

#include "api/CadRoot.h"
#include "edit/clsEditFigure.h"
#include "geometry/mod_Geometry2D.h"

#include <cmath>

namespace cadedit {

namespace geo = mod_Geometry2D;

void clsEditRotate::gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y)
{
    switch (intMode) {
    case 202: markCentre(m_cx, m_cy), m_angle = 90; break;
    case 203: markCentre(m_cx, m_cy), m_angle = -90; break;
    case 204: markCentre(m_cx, m_cy), m_angle = 180; break;
    case 205: {
        // Point 1 is the centre and the direction to point 3 the angle, brought into 0 to 360: a
        // direction straight down gives -90 from atan2 and is kept as 270. Coinciding points give
        // 0.
        m_cx = pointAt(X, 1), m_cy = pointAt(Y, 1);
        const double dx = pointAt(X, 3) - m_cx, dy = pointAt(Y, 3) - m_cy;
        double a = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx) * 180.0 / geo::kPi;
        m_angle = a < 0 ? a + 360 : a;
        break;
    }
    default: break;
    }
}

void clsEditRotate::gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const
{
    X.resize(std::max<std::size_t>(X.size(), 3));
    Y.resize(std::max<std::size_t>(Y.size(), 3));
    X[1] = m_cx, Y[1] = m_cy, X[2] = m_angle;
}

void clsEditRotate::gsSetParameterEx(double dblXo, double dblYo, double dblAngle)
{
    m_cx = dblXo, m_cy = dblYo, m_angle = dblAngle;
}

void clsEditRotate::gsCalculation(short intNumType, long& lngNumAdd, short&, std::string& strKey, short& intMark,
                                  double& dblX, double& dblY, double& dblZ, bool&)
{
    if (intNumType != PointCoordinates)
        return;
    const double a = m_angle * geo::kPi / 180.0, c = std::cos(a), s = std::sin(a);
    // About (0, 0) by 90 degrees, (1, 0) becomes (0, 1).
    const double dx = dblX - m_cx, dy = dblY - m_cy;
    dblX = m_cx + dx * c - dy * s;
    dblY = m_cy + dx * s + dy * c;
    writeBack(lngNumAdd, strKey, intMark, dblX, dblY, dblZ);
}

void clsEditRotate::gsRunMarkFigureRotate(short intRotate, double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    double cx = 0, cy = 0;
    if (markRange(MinX, MinY, MaxX, MaxY)) {
        cx = MinX + (MaxX - MinX) / 2;
        cy = MinY + (MaxY - MinY) / 2;
    }
    auto* owner = m_root ? dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure)) : nullptr;
    if (!owner)
        return;
    // The direction point one unit away, kept in double precision.
    const double a = intRotate * geo::kPi / 180.0;
    // Element 0 is unused since points count from 1; mode 205 reads points 1 and 3, so point 3
    // carries the direction.
    std::vector<double> xs{0, cx, cx + std::cos(a), cx + std::cos(a)}, ys{0, cy, cy + std::sin(a), cy + std::sin(a)};
    owner->gfEditRotateRun(205, xs, ys);
    m_root->setSaveCheck(true);
    markRange(MinX, MinY, MaxX, MaxY);
}

} // namespace cadedit
