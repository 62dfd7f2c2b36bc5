/*
 * Works out a shift from two points, reads it back, and adds it to figure points as they are
 * handed in one at a time. gsSetParameter has to store the shift before gsCalculation uses it. The
 * rounding method computes a separate distance and leaves the stored shift alone, while
 * gsRunMarkFigureMove passes a finished shift to the figure editor as a list of points.
 */
#include "edit/clsEditMove.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "edit/clsEditFigure.h"

namespace cadedit {

void clsEditMove::gsSetParameter(short, std::vector<double>& X, std::vector<double>& Y)
{
    m_moveX = pointAt(X, 2) - pointAt(X, 1);
    m_moveY = pointAt(Y, 2) - pointAt(Y, 1);
}

void clsEditMove::gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const
{
    // Slot 0 is left alone, since points count from 1; a longer list keeps its size.
    X.resize(std::max<std::size_t>(X.size(), 2));
    Y.resize(std::max<std::size_t>(Y.size(), 2));
    X[1] = m_moveX;
    Y[1] = m_moveY;
}

void clsEditMove::gsCalculation(short intNumType, long& lngNumAdd, short&, std::string& strKey, short& intMark,
                                double& dblX, double& dblY, double& dblZ, bool&)
{
    // Other kinds of number pass through unchanged, because a shift alters positions only.
    if (intNumType != PointCoordinates)
        return;
    dblX += m_moveX;
    dblY += m_moveY;
    writeBack(lngNumAdd, strKey, intMark, dblX, dblY, dblZ);
}

void clsEditMove::gsGetRoundMoveDistance(short intRound, double MinX, double MinY, double MaxX, double MaxY,
                                         double& dblMoveX, double& dblMoveY) const
{
    dblMoveX = dblMoveY = 0;
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    if (!cv)
        return;
    // Reference point and the axes that take part.
    double rx = 0, ry = 0;
    bool useX = true, useY = true;
    const double cx = (MaxX - MinX) / 2 + MinX, cy = (MaxY - MinY) / 2 + MinY;
    switch (intRound) {
    case 71: rx = MinX, ry = MaxY; break;
    case 72: rx = MinX, useY = false; break;
    case 73: rx = MinX, ry = MinY; break;
    case 74: ry = MaxY, useX = false; break;
    case 75: rx = cx, ry = cy; break;
    case 76: ry = MinY, useX = false; break;
    case 77: rx = MaxX, ry = MaxY; break;
    case 78: rx = MaxX, useY = false; break;
    case 79: rx = MaxX, ry = MinY; break;
    default: return;
    }
    // The snap pitch equals the grid pitch while the point is rounded.
    const short snapX = cv->intSnapX(), snapY = cv->intSnapY();
    cv->setIntSnapX(1);
    cv->setIntSnapY(1);
    float sx = useX ? static_cast<float>(rx) : 0.0f, sy = useY ? static_cast<float>(ry) : 0.0f;
    cv->gfSnap(sx, sy);
    // The converter belongs to the root, so the former pitches must be back before anything else
    // snaps.
    cv->setIntSnapX(snapX);
    cv->setIntSnapY(snapY);
    // A left edge at 12.5 that snaps to 12 gives -0.5.
    if (useX)
        dblMoveX = static_cast<double>(sx) - rx;
    if (useY)
        dblMoveY = static_cast<double>(sy) - ry;
}

void clsEditMove::gsRunMarkFigureMove(double X, double Y, double dX, double dY)
{
    if (!m_root)
        return;
    auto* owner = dynamic_cast<clsEditFigure*>(m_root->commandOwner(cadapi::SlotEditFigure));
    if (!owner)
        return;
    // Slot 0 is filler. With X 10 and dX 5 the list is 0, 10, 15, 15, so point 2 less point 1 is
    // the shift.
    std::vector<double> xs{0, X, X + dX, X + dX}, ys{0, Y, Y + dY, Y + dY};
    owner->gfEditMoveRun(102, xs, ys);
    m_root->setSaveCheck(true);
}

} // namespace cadedit
