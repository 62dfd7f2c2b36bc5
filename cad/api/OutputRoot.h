#pragma once

// What the output side of the engine (the dispatcher, its devices, the
// stored-figure drawer, metafiles, print and PDF pages) uses of the engine
// root and of the coordinate and display objects. The root implements these;
// tests use a small stand-in.

#include <functional>
#include <string>

namespace cadstore {
class clsDataBase;
class MessageSink;
} // namespace cadstore

namespace gdi {
class PictureBox;
}

namespace cadapi {

class OutputDispatcher;
class FigurePainter;

// The coordinate object, for the device selected by the root's output mode.
class ConvertService
{
public:
    virtual ~ConvertService() = default;
    virtual short intScaleRate() const = 0;
    // The scale the screen draws the drawing at: intScaleRate, or for a
    // drawing read smaller than the paper holds at 1:1, the enlarging scale
    // (below 1) that fits it; line widths on the screen and the zoom limits
    // take it, paper and files keep intScaleRate.
    virtual double dblViewScale() const { return intScaleRate(); }
    virtual double dblWordPerDot() const = 0;
    virtual short UnitType() const = 0;
    virtual short Precision() const = 0;
    // World to device units (metafile and PDF); no flip of Y.
    virtual void gsWoldToDevice(double& x, double& y) = 0;
    // Window Y2 - y + window Y1 of the current device (screen and printer).
    virtual double gfChangePosY(double y) = 0;
    virtual void gsGetPaperWindowPort(double& x1, double& y1, double& x2, double& y2) = 0;
    virtual void gsGetPaperArea(long& x1, long& y1, long& x2, long& y2) = 0;
    virtual void gsGetViewPort(long& x1, long& y1, long& x2, long& y2) = 0;
    virtual void gsSetViewPort(long x1, long y1, long x2, long y2) = 0;
    virtual void gsGetWindowPort(double& x1, double& y1, double& x2, double& y2) = 0;
    virtual void gsSetWindowPort(double x1, double y1, double x2, double y2) = 0;
    // Clip switch: any value but -1 makes the current window the clip area.
    virtual void setClip(short value) = 0;
    virtual void gsSetClip(double xmin, double ymin, double xmax, double ymax) = 0;
    // 1 when the figure's range meets the clip area, -1 when not or no figure.
    virtual long gfGetRangeAndTestClip(long lngFigAd, double& xmin, double& ymin, double& xmax, double& ymax) = 0;
    virtual void gsSetPrinterDevice() = 0;
    virtual void gsSetMetafileDevice() = 0;
    virtual void gsSetPDFDevice() = 0;
};

// The display control's clearing of the view.
class DisplayService
{
public:
    virtual ~DisplayService() = default;
    virtual void gsCLS() = 0;
    virtual void gsCLSWithClip(double xmin, double ymin, double xmax, double ymax) = 0;
};

class OutputRoot
{
public:
    virtual ~OutputRoot() = default;

    // 1 screen, 2 printer, 3 metafile device context, 4 PDF.
    virtual short intOutPutMode() const = 0;
    virtual void setIntOutPutMode(short mode) = 0;

    virtual ConvertService& convert() = 0;
    virtual DisplayService& display() = 0;
    virtual cadstore::clsDataBase& dataBase() = 0;
    virtual OutputDispatcher& output() = 0;
    virtual FigurePainter& outputFigure() = 0;
    // The control's picture box; none while the control has no surface.
    virtual gdi::PictureBox* PictureBox() = 0;
    virtual cadstore::MessageSink& messages() = 0;

    // Busy brackets; they nest.
    virtual void gsDuringProcess() = 0;
    virtual void gsProcessEnd() = 0;
    virtual void gsDuringProcessWithMesAndBarAuto(const std::string& text, long value) = 0;
    virtual void gsCheckProgressForFigureCount(long& counter) = 0;
    virtual void gsProcessEndWithMes() = 0;

    // Figure requests to a callback receiver class (1 is the figure drawer).
    virtual void gsRequestFigureAll(short receiverClass) = 0;
    virtual void gsRequestFigureMark(short receiverClass) = 0;
    // The marked walk for a receiver that needs only the first figures: it
    // may end once `more` answers false.
    virtual void gsRequestFigureMarkWhile(short receiverClass, const std::function<bool()>& more)
    {
        (void)more;
        gsRequestFigureMark(receiverClass);
    }
    virtual void gsRequestFigureNoMark(short receiverClass) = 0;
    virtual void gsRequestFigureSameKey(short receiverClass, const std::string& strKey) = 0;
};

} // namespace cadapi
