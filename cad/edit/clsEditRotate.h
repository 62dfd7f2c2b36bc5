#pragma once

// The rotate operation: turns every coordinate point of the marked figures
// about a centre by an angle (degrees, counter-clockwise). Arc angles count
// from the first axis, which turns with the figure, so they stay.

#include "edit/EditOperation.h"

namespace cadedit {

class clsEditRotate : public EditOperation
{
public:
    // 202, 203, 204: 90, -90, 180 about the marked range's centre; 205:
    // about point 1 towards point 3.
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) override;
    void gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const;
    void gsSetParameterEx(double dblXo, double dblYo, double dblAngle);
    void gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey, short& intMark,
                       double& dblX, double& dblY, double& dblZ, bool& blnFlag) override;
    // Turns the drawing's marked figures by a whole angle about the centre of
    // their range as one edit with its undo step; the range after the turn
    // comes back in the four values.
    void gsRunMarkFigureRotate(short intRotate, double& MinX, double& MinY, double& MaxX, double& MaxY);

private:
    double m_cx = 0, m_cy = 0, m_angle = 0;
};

} // namespace cadedit
