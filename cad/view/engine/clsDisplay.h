#pragma once

// The display control: the "Disp" command group, zoom, pan and scroll
// through the coordinate system's window port, the empty sheet on the screen
// (paper, frame, grid) and the scroll bars. Receiver 4 of the root's figure
// requests: the zoom to all figures collects the ranges reported to it.

#include "api/Display.h"

#include <string>

namespace cadengine {

class clsDisplay : public cadapi::Display
{
public:
    clsDisplay();

    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    void gsInitialize() override;

    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    void gsSetCursor(short intMode) override;
    void gsUserInputAppointment(short intMode) override;

    long ScreenColor() const override { return m_screenColor; }
    void setScreenColor(long v) override { m_screenColor = v; }
    bool GridSwitch() const override { return m_gridSwitch; }
    void setGridSwitch(bool v) override { m_gridSwitch = v; }
    bool PaperFrameSwitch() const override { return m_paperFrame; }
    void setPaperFrameSwitch(bool v) override { m_paperFrame = v; }
    double ZoomAllXRate() const override { return m_zoomAllX; }
    void setZoomAllXRate(double v) override { m_zoomAllX = v; }
    double ZoomAllYRate() const override { return m_zoomAllY; }
    void setZoomAllYRate(double v) override { m_zoomAllY = v; }

    void gsSetWindowPortWithScroll() override;
    void gsSetScroll() override;
    void gsCLS() override;
    void gsCLSWithClip(double X1, double Y1, double X2, double Y2) override;
    void gsAreaZoomUp(double X1, double Y1, double X2, double Y2) override;
    void gsAreaZoomDn(double X1, double Y1, double X2, double Y2) override;
    void gsZoomReturn() override;
    void gsZoomUp() override { gsZoomFree(2.0); }
    void gsZoomDn() override { gsZoomFree(0.5); }
    void gsZoomFree(double dblSscale) override;
    void gsZoomAt(double dblSscale, double x, double y) override;
    void gsZoomAll() override;
    void gsSetFreeArea(double X1, double Y1, double X2, double Y2) override;
    void gsRefresh() override;
    void gsZoomPaper() override;
    void gsPanMove(double dblPanX, double dblPanY) override;
    void gsPanCenter(double dblXc, double dblYc) override;

    void CB_RangeOutAll(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intFID,
                        double dblXMax, double dblYMax, double dblZMax, double dblXMin, double dblYMin,
                        double dblZMin) override;
    void CB_CompletRangeAll() override;

    // Looks up a one-word command: its caption, and when blnSend is set runs
    // it. Answers 0 (or the grid switch for "DispGetGridSwitch") or -1.
    long mfSingle(const std::string& word, bool blnSend, std::string& caption);

private:
    struct Rect
    {
        double X1, Y1, X2, Y2;
    };
    // The window becomes the rectangle, unless the zoom limits refuse it.
    void zoomTo(double X1, double Y1, double X2, double Y2, bool sayOnce = false);
    // False (after the message) when a window of that width is more than 50
    // times or less than a tenth of the paper fitted to the view and no
    // nearer the limit than the window shown.
    bool zoomAllowed(double newX1, double newX2, bool sayOnce = false);
    // The window showing the area whole in the view's proportions; false
    // for an area of no extent or a view of no size.
    bool fittedWindow(Rect area, Rect& window) const;
    // A fit to all figures that would pass a zoom limit stops at the limit
    // with the figures' centre in the middle of the view.
    Rect withinLimits(const Rect& w, double cx, double cy) const;
    double limitsBase() const;
    Rect atCentre(double cx, double cy) const;
    void zoomAnimation(Rect area, bool growing);
    // Busy: the frames between area and view, the new window, the repaint.
    void animatedZoom(Rect area, Rect window, bool growing);
    void paintAll();
    template <class F> void moveWindow(F&& moved);
    void drawPaper(const Rect* clip);
    void drawGrid(const Rect& r);

    cadapi::CadRoot* m_root = nullptr;
    long m_screenColor = 0xFFFFFF;
    bool m_gridSwitch = true;
    bool m_paperFrame = true;
    double m_zoomAllX = 1.2, m_zoomAllY = 1.2;
    short m_zoomAllGate = -1;
    Rect m_extent{0, 0, 0, 0};
    // The refusal the wheel has said since the last zoom taken.
    std::string m_refusalSaid;
};

} // namespace cadengine
