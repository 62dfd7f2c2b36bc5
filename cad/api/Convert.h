#pragma once

// The drawing's coordinate system: paper, scale, unit, grid and snap, and per
// output device the view port (device rectangle) and the window port (world
// rectangle shown). World coordinates are millimetres, X right, Y up. Every
// per-device member works on the device that the root's intOutPutMode names
// at the time of the call.

#include "api/EngineObject.h"
#include "api/OutputRoot.h"

namespace cadapi {

class PictureBoxHost;

// The output side reaches it as a ConvertService.
class Convert : public EngineObject, public ConvertService
{
public:
    virtual void gsInitialize() = 0;

    virtual short PaperType() const = 0;
    virtual void setPaperType(short v) = 0;
    // Also makes the view's scale the paper's.
    virtual void setIntScaleRate(short v) = 0;
    // A view scale below intScaleRate (0 < v); any other value makes it the
    // paper's.
    virtual void setDblViewScale(double v) = 0;
    virtual void setUnitType(short v) = 0;
    virtual void setPrecision(short v) = 0;
    // A pitch of 0 or below is refused (the grid stays as it was).
    virtual double dblGridX() const = 0;
    virtual void setDblGridX(double v) = 0;
    virtual double dblGridY() const = 0;
    virtual void setDblGridY(double v) = 0;
    virtual short Snap() const = 0;
    virtual void setSnap(short v) = 0;
    // Divisions per grid step; 0 is stored as 1.
    virtual short intSnapX() const = 0;
    virtual void setIntSnapX(short v) = 0;
    virtual short intSnapY() const = 0;
    virtual void setIntSnapY(short v) = 0;
    virtual void setDblWordPerDot(double v) = 0;
    virtual short Clip() const = 0;

    // Device set-up: each leaves intOutPutMode as it found it.
    virtual void gsSetPictureboxDevice(PictureBoxHost* box) = 0;

    virtual void gsSetUndoWindowPort() = 0;
    virtual void gsSetViewPortOfPaper() = 0;
    virtual void gsSetPaperWindowPort() = 0;
    virtual void gsGetBaseWindowPort(double& X1, double& Y1, double& X2, double& Y2) const = 0;
    virtual void gsGetBaseWindowPort2(double& X1, double& Y1, double& X2, double& Y2) const = 0;
    virtual void gsResizeWindowPort() = 0;

    virtual void gfSnapDevice(float& X, float& Y) const = 0;
    virtual void gfSnap(float& X, float& Y) const = 0;
    virtual void gfSnapToGrid(float& X, float& Y) const = 0;
    virtual void gsRoundByScale(double& X, double& Y) const = 0;
    virtual void gsAutoGrid() = 0;
};

} // namespace cadapi
