/*
 * Holds the numbers that tie drawing coordinates to an output: paper, scale, grid and snap once
 * for the whole drawing, and view port, window and factors once per output device. The root's
 * current output mode picks the device record at the moment of a call, so the same call gives
 * another answer after a mode switch, and the root has to be set before such calls. Simple
 * settings are kept inline, while those that other values derive from have setters with a body
 * elsewhere.
 */
#pragma once

// The drawing's coordinate system: paper, scale, unit, grid and snap, and per
// output device the view port and the window port with their scale factors.
// Every per-device member works on the device the root's intOutPutMode names
// at the time of the call.

#include "api/Convert.h"

#include <array>

namespace cadengine {

class clsConvert : public cadapi::Convert
{
public:
    clsConvert();

    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    void gsInitialize() override;

    short PaperType() const override { return m_paperType; }
    void setPaperType(short v) override;
    short intScaleRate() const override { return m_scaleRate; }
    void setIntScaleRate(short v) override;
    // Zero or a negative value means that no view scale of its own is set, and the paper's scale
    // rate stands in. With m_viewScale 0 and a rate of 100 the answer is 100, which makes the
    // quotient of the two in clsDisplay::limitsBase exactly 1.
    double dblViewScale() const override { return m_viewScale > 0 ? m_viewScale : m_scaleRate; }
    void setDblViewScale(double v) override;
    short UnitType() const override { return m_unitType; }
    void setUnitType(short v) override { m_unitType = v; }
    short Precision() const override { return m_precision; }
    // Kept as given. clsDisplay::withinLimits raises 0.1 to this power to get the smallest window
    // side, so 1 stands for 0.1 and 3 for 0.001.
    void setPrecision(short v) override { m_precision = v; }
    double dblGridX() const override { return m_gridX; }
    void setDblGridX(double v) override;
    double dblGridY() const override { return m_gridY; }
    void setDblGridY(double v) override;
    short Snap() const override { return m_snap; }
    void setSnap(short v) override { m_snap = v; }
    short intSnapX() const override { return m_snapDivX; }
    void setIntSnapX(short v) override;
    short intSnapY() const override { return m_snapDivY; }
    void setIntSnapY(short v) override;
    double dblWordPerDot() const override { return m_dev[device()].wordPerDot; }
    void setDblWordPerDot(double v) override { m_dev[device()].wordPerDot = v; }
    short Clip() const override { return m_clip; }
    void setClip(short v) override;

    void gsSetPictureboxDevice(cadapi::PictureBoxHost* box) override;
    void gsSetPrinterDevice() override;
    void gsSetMetafileDevice() override;
    void gsSetPDFDevice() override;

    void gsSetViewPort(long X1, long Y1, long X2, long Y2) override;
    void gsGetViewPort(long& X1, long& Y1, long& X2, long& Y2) override;
    void gsSetUndoWindowPort() override;
    void gsSetWindowPort(double X1, double Y1, double X2, double Y2) override;
    void gsGetWindowPort(double& X1, double& Y1, double& X2, double& Y2) override;
    long gfGetRangeAndTestClip(long lngFigAd, double& XMin, double& YMin, double& XMax, double& YMax) override;
    void gsSetClip(double XMin, double YMin, double XMax, double YMax) override;
    void gsSetViewPortOfPaper() override;
    void gsGetPaperArea(long& X1, long& Y1, long& X2, long& Y2) override;
    void gsSetPaperWindowPort() override;
    void gsGetPaperWindowPort(double& X1, double& Y1, double& X2, double& Y2) override;
    void gsGetBaseWindowPort(double& X1, double& Y1, double& X2, double& Y2) const override;
    void gsGetBaseWindowPort2(double& X1, double& Y1, double& X2, double& Y2) const override;
    void gsResizeWindowPort() override;

    void gsWoldToDevice(double& X, double& Y) override;
    // clsInput calls this both to turn a device Y into a world Y and to turn it back, so it has to
    // remain its own inverse, as a mirroring about a fixed line is.
    double gfChangePosY(double Y) override;
    void gfSnapDevice(float& X, float& Y) const override;
    void gfSnap(float& X, float& Y) const override;
    void gfSnapToGrid(float& X, float& Y) const override;
    void gsRoundByScale(double& X, double& Y) const override;
    void gsAutoGrid() override;

private:
    struct Rect
    {
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    // Until a view port is set the corners are all zero, so the view has no size;
    // clsDisplay::fittedWindow tests for that before it divides by the width.
    struct Device
    {
        long vX1 = 0, vY1 = 0, vX2 = 0, vY2 = 0;
        Rect window;
        Rect previous;
        double factorX = 0, factorY = 0;
        double wordPerDot = 1;
    };

    // The slot of the current device; a selector outside 0..4 raises error 9.
    std::size_t device() const;
    void paperWindow(double& X1, double& Y1, double& X2, double& Y2) const;
    void recomputeSnapSteps();
    void recomputeFactors(Device& d);
    void setViewPortOf(short mode, long X1, long Y1, long X2, long Y2);
    // Sets up one device's view port (and paper window) with intOutPutMode
    // switched to it for the duration.
    template <class F> void withDevice(short mode, F&& setUp);

    // Borrowed: gsClass_Terminate clears the pointer and deletes nothing.
    cadapi::CadRoot* m_root = nullptr;
    short m_paperType = 4;
    short m_scaleRate = 100;
    double m_viewScale = 0; // 0: the paper's
    short m_unitType = 1;
    short m_precision = 1;
    double m_gridX = 909, m_gridY = 909;
    short m_snap = 0;
    short m_snapDivX = 3, m_snapDivY = 3;
    // Derived from grid and division, and to be kept in step with them: 909 / 3 = 303.
    double m_snapStepX = 303, m_snapStepY = 303;
    short m_clip = 0;
    long m_paperW = 297, m_paperH = 210;
    Rect m_clipRect;
    std::array<Device, 5> m_dev;
};

} // namespace cadengine
