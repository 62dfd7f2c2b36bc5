#pragma once

// The mirror operation: turns the marked figures over about the vertical
// (302) or horizontal (303) line through the centre of their range; arcs
// get their angles worked out again, start and end changing roles.

#include "edit/EditOperation.h"

namespace cadedit {

class clsEditMirror : public EditOperation
{
public:
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) override;
    void gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const;
    void gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey, short& intMark,
                       double& dblX, double& dblY, double& dblZ, bool& blnFlag) override;

private:
    cad::Point2D mirrored(const cad::Point2D& p) const;

    double m_bx = 0, m_by = 0;
    short m_mode = -1;
    ArcTracker m_arc;
};

} // namespace cadedit
