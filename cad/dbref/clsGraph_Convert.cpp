/*
 * Turns window coordinates into drawing coordinates by a scale and an offset per axis, followed by
 * a rotation. Setting the window or the viewport recalculates both scales; until one of them is
 * set the scales are 0, so forward conversions give the viewport's lower corner and reverse ones
 * raise an error.
 */
#include "dbref/clsGraph_Convert.h"

#include "dbref/GraphStatus.h"
#include "geometry/mod_Geometry2D.h"

#include <cmath>

namespace caddbref {

void clsGraph_Convert::gsSetWindow(double dblXMin, double dblYMin, double dblXMax, double dblYMax)
{
    m_winXmin = dblXMin;
    m_winYmin = dblYMin;
    m_winXmax = dblXMax;
    m_winYmax = dblYMax;
    msCalcScale();
}

void clsGraph_Convert::gsSetViewPort(double dblXMin, double dblYMin, double dblXMax, double dblYMax)
{
    m_viewXmin = dblXMin;
    m_viewYmin = dblYMin;
    m_viewXmax = dblXMax;
    m_viewYmax = dblYMax;
    msCalcScale();
}

void clsGraph_Convert::gsSetRotationOrigin(double dblX, double dblY, double dblAngle)
{
    // The origin is in drawing units, since the rotation follows the scaling.
    m_rotateX = dblX;
    m_rotateY = dblY;
    m_angle = dblAngle;
}

// A window without extent takes the viewport's, so the scale is 1.
void clsGraph_Convert::msCalcScale()
{
    const double vx = m_viewXmax - m_viewXmin;
    const double vy = m_viewYmax - m_viewYmin;
    double wx = m_winXmax - m_winXmin;
    double wy = m_winYmax - m_winYmin;
    if (wx == 0) {
        // The window's own limits are overwritten, so a later change of viewport scales from these
        // values and does not adopt the new ones.
        m_winXmin = m_viewXmin;
        m_winXmax = m_viewXmax;
        wx = m_winXmax - m_winXmin;
    }
    if (wy == 0) {
        m_winYmin = m_viewYmin;
        m_winYmax = m_viewYmax;
        wy = m_winYmax - m_winYmin;
    }
    // A viewport from 100 to 300 over a window from 0 to 50 gives 200 / 50 = 4, so x = 10 maps to
    // 140. The extent is still 0 here only if the viewport has none either.
    m_scaleX = wx == 0 ? 1 : vx / wx;
    m_scaleY = wy == 0 ? 1 : vy / wy;
}

double clsGraph_Convert::gfWVConvertX(double x) const
{
    return finiteOrOverflow((x - m_winXmin) * m_scaleX + m_viewXmin);
}

double clsGraph_Convert::gfWVConvertY(double y) const
{
    return finiteOrOverflow((y - m_winYmin) * m_scaleY + m_viewYmin);
}

double clsGraph_Convert::gfWVRevConvertX(double x) const
{
    if (m_scaleX == 0)
        throw vb::Error(vb::ErrDivByZero);
    return finiteOrOverflow((x - m_viewXmin) / m_scaleX + m_winXmin);
}

double clsGraph_Convert::gfWVRevConvertY(double y) const
{
    if (m_scaleY == 0)
        throw vb::Error(vb::ErrDivByZero);
    return finiteOrOverflow((y - m_viewYmin) / m_scaleY + m_winYmin);
}

double clsGraph_Convert::gfVWLengthConvertX(double d) const
{
    if (m_scaleX == 0)
        throw vb::Error(vb::ErrDivByZero);
    // A length takes no offset: at a scale of 4, 8 drawing units are 2 window units.
    return finiteOrOverflow(d / m_scaleX);
}

double clsGraph_Convert::gfVWLengthConvertY(double d) const
{
    if (m_scaleY == 0)
        throw vb::Error(vb::ErrDivByZero);
    return finiteOrOverflow(d / m_scaleY);
}

void clsGraph_Convert::gsWVConvert(double& x, double& y) const
{
    x = gfWVConvertX(x);
    // If this conversion raises, x has already been replaced.
    y = gfWVConvertY(y);
}

void clsGraph_Convert::gsSetCoordinateByWorld(double& dblX, double& dblY) const
{
    // Angles smaller than 0.1 either way count as upright and leave the point unchanged.
    if (std::fabs(m_angle) >= 0.1)
        mod_Geometry2D::gsRotatePointXY(m_rotateX, m_rotateY, m_angle, dblX, dblY);
}

// Works in place, so a point passed in twice is scaled and turned twice.
void clsGraph_Convert::gsSetCoordinate(double& dblX, double& dblY) const
{
    gsWVConvert(dblX, dblY);
    gsSetCoordinateByWorld(dblX, dblY);
}

} // namespace caddbref
