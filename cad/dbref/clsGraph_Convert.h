#pragma once

// Maps a chart's window (row or block index across, value or count up) onto
// its viewport in drawing units and turns the result about the chart's
// rotation origin. Conversions that cannot be made raise vb::Error (11 for
// a scale of 0, 6 for an overflow).

namespace cadapi {
class OutputRoot;
}

namespace caddbref {

class clsGraph;

class clsGraph_Convert
{
public:
    void gsClass_Terminate() { m_root = nullptr; }
    void setClsRoot(cadapi::OutputRoot* root) { m_root = root; }
    void setClsGraphRoot(clsGraph* owner) { m_owner = owner; }

    // The extents; setting one only stores it (the scales stay).
    double dblViewXmin() const { return m_viewXmin; }
    double dblViewYmin() const { return m_viewYmin; }
    double dblViewXmax() const { return m_viewXmax; }
    double dblViewYmax() const { return m_viewYmax; }
    double dblWindowXmin() const { return m_winXmin; }
    double dblWindowYmin() const { return m_winYmin; }
    double dblWindowXmax() const { return m_winXmax; }
    double dblWindowYmax() const { return m_winYmax; }
    void setDblViewXmin(double v) { m_viewXmin = v; }
    void setDblViewYmin(double v) { m_viewYmin = v; }
    void setDblViewXmax(double v) { m_viewXmax = v; }
    void setDblViewYmax(double v) { m_viewYmax = v; }
    void setDblWindowXmin(double v) { m_winXmin = v; }
    void setDblWindowYmin(double v) { m_winYmin = v; }
    void setDblWindowXmax(double v) { m_winXmax = v; }
    void setDblWindowYmax(double v) { m_winYmax = v; }
    double dblRotateAngle() const { return m_angle; }

    void gsSetWindow(double dblXMin, double dblYMin, double dblXMax, double dblYMax);
    void gsSetViewPort(double dblXMin, double dblYMin, double dblXMax, double dblYMax);
    void gsSetRotationOrigin(double dblX, double dblY, double dblAngle);

    // Window point to drawing point, in place (scaled, then turned).
    void gsSetCoordinate(double& dblX, double& dblY) const;
    // Turns a drawing point about the rotation origin, in place.
    void gsSetCoordinateByWorld(double& dblX, double& dblY) const;
    void gsWVConvert(double& x, double& y) const;
    double gfWVConvertX(double x) const;
    double gfWVConvertY(double y) const;
    double gfWVRevConvertX(double x) const;
    double gfWVRevConvertY(double y) const;
    double gfVWLengthConvertX(double d) const;
    double gfVWLengthConvertY(double d) const;

private:
    void msCalcScale();

    cadapi::OutputRoot* m_root = nullptr;
    clsGraph* m_owner = nullptr;
    double m_viewXmin = 0, m_viewXmax = 1, m_viewYmin = 0, m_viewYmax = 1;
    double m_winXmin = 0, m_winYmin = 0, m_winXmax = 1, m_winYmax = 1;
    double m_scaleX = 0, m_scaleY = 0;
    double m_rotateX = 0, m_rotateY = 0, m_angle = 0;
};

} // namespace caddbref
