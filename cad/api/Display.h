#pragma once

// The display control: zoom, pan, scroll, redraw, the empty sheet on the
// screen (paper, frame, grid) and the "Disp" command group. Receiver 4 of
// the root's figure requests (the zoom to all figures).

#include "api/EngineObject.h"
#include "api/OutputRoot.h"
#include "store/CallbackReceiver.h"

namespace cadapi {

class Display : public EngineObject, public CommandOwner, public DisplayService, public cadstore::CallbackReceiver
{
public:
    virtual void gsInitialize() = 0;

    virtual long ScreenColor() const = 0;
    virtual void setScreenColor(long v) = 0;
    virtual bool GridSwitch() const = 0;
    virtual void setGridSwitch(bool v) = 0;
    virtual bool PaperFrameSwitch() const = 0;
    virtual void setPaperFrameSwitch(bool v) = 0;
    virtual double ZoomAllXRate() const = 0;
    virtual void setZoomAllXRate(double v) = 0;
    virtual double ZoomAllYRate() const = 0;
    virtual void setZoomAllYRate(double v) = 0;

    virtual void gsSetWindowPortWithScroll() = 0;
    virtual void gsSetScroll() = 0;
    virtual void gsAreaZoomUp(double X1, double Y1, double X2, double Y2) = 0;
    virtual void gsAreaZoomDn(double X1, double Y1, double X2, double Y2) = 0;
    virtual void gsZoomReturn() = 0;
    virtual void gsZoomUp() = 0;
    virtual void gsZoomDn() = 0;
    virtual void gsZoomFree(double dblSscale) = 0;
    // Zooms by the factor keeping the world point (x, y) where it is shown.
    virtual void gsZoomAt(double dblSscale, double x, double y) = 0;
    virtual void gsZoomAll() = 0;
    virtual void gsSetFreeArea(double X1, double Y1, double X2, double Y2) = 0;
    virtual void gsRefresh() = 0;
    virtual void gsZoomPaper() = 0;
    virtual void gsPanMove(double dblPanX, double dblPanY) = 0;
    virtual void gsPanCenter(double dblXc, double dblYc) = 0;
};

} // namespace cadapi
