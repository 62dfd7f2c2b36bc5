/*
 * Reflects points in place: gsSetParameter fixes the axis and mode first, then gsCalculation
 * changes each coordinate pair and passes it to writeBack.
 */
#include "edit/clsEditMirror.h"

namespace cadedit {

using cad::Point2D;

void clsEditMirror::gsSetParameter(short intMode, std::vector<double>&, std::vector<double>&)
{
    markCentre(m_bx, m_by);
    // Any other mode becomes -1, for which mirrored returns the point unchanged.
    m_mode = intMode == 302 || intMode == 303 ? intMode : -1;
}

void clsEditMirror::gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const
{
    X.resize(std::max<std::size_t>(X.size(), 2));
    Y.resize(std::max<std::size_t>(Y.size(), 2));
    X[1] = m_bx, Y[1] = m_by;
}

Point2D clsEditMirror::mirrored(const Point2D& p) const
{
    // With m_bx at 10, an X of 13 becomes 2 * 10 - 13 = 7.
    if (m_mode == 302)
        return {2 * m_bx - p.X, p.Y};
    if (m_mode == 303)
        return {p.X, 2 * m_by - p.Y};
    return p;
}

void clsEditMirror::gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey,
                                  short& intMark, double& dblX, double& dblY, double& dblZ, bool&)
{
    if (intNumType == PointCoordinates) {
        // Recorded before and after the reflection, so the old position must be taken before dblX
        // and dblY are overwritten.
        m_arc.record(intNID, 0, dblX, dblY);
        const Point2D p = mirrored({dblX, dblY});
        dblX = p.X, dblY = p.Y;
        m_arc.record(intNID, 1, dblX, dblY);
    } else if (intNumType == PointAngles) {
        if (m_arc.axesSeen())
            m_arc.newAngles(dblX, dblY, m_mode != -1, [this](const Point2D& p) { return mirrored(p); });
    } else {
        return;
    }
    writeBack(lngNumAdd, strKey, intMark, dblX, dblY, dblZ);
}

} // namespace cadedit
