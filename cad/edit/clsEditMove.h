#pragma once

// The move operation: adds one distance to every coordinate point of the
// marked figures. The distance comes from two input points, from the
// numeric move window, or per figure from the alignment words; grid
// rounding finds the distance that puts a reference point of a range on
// the snap grid.

#include "edit/EditOperation.h"

namespace cadedit {

class clsEditMove : public EditOperation
{
public:
    // Distance = point 2 - point 1.
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) override;
    void gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const;
    void gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey, short& intMark,
                       double& dblX, double& dblY, double& dblZ, bool& blnFlag) override;
    // The distance that puts the reference point of code 71-79 of the range
    // on the snap grid at grid pitch; 0 on axes the code leaves alone.
    void gsGetRoundMoveDistance(short intRound, double MinX, double MinY, double MaxX, double MaxY,
                                double& dblMoveX, double& dblMoveY) const;
    // Moves the marked figures of the drawing by (dX, dY) as one edit with
    // its undo step; the distance stays in double precision.
    void gsRunMarkFigureMove(double X, double Y, double dX, double dY);

private:
    double m_moveX = 0, m_moveY = 0;
};

} // namespace cadedit
