#pragma once

// The scale operation: enlarges or reduces the marked figures about a base
// point by one factor in X and one in Y, found from the marked range and
// the input points by the scale mode. Circle-type figures keep the shape
// the scale gives them: when unequal factors turn a tilted ellipse, its
// axis points become the axes of the scaled ellipse, and arc angles are
// worked out again from the new axes.

#include "edit/EditOperation.h"

namespace cadedit {

class clsEditScale : public EditOperation
{
public:
    void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) override;
    void gsGetParameter(std::vector<double>& X, std::vector<double>& Y) const;
    void gsSetParameterEx(double dblXo, double dblYo, double dblSX, double dblSY);
    void gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey, short& intMark,
                       double& dblX, double& dblY, double& dblZ, bool& blnFlag) override;

private:
    cad::Point2D scaled(const cad::Point2D& p) const;
    // With both axis points of the figure known, the axes of the scaled
    // ellipse; false when the scaled axes are still at right angles.
    bool scaledAxes(cad::Point2D& a1, cad::Point2D& a2) const;
    void fitTextBox(short nid, long lngNumAdd) const;

    double m_bx = 0, m_by = 0, m_sx = 0, m_sy = 0;
    ArcTracker m_arc;
    // The first axis node of the figure, written again once the second is known.
    struct Node
    {
        long address = 0;
        std::string key;
        short mark = 0;
        double z = 0;
    } m_axis1Node;
};

} // namespace cadedit
