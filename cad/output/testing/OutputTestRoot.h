/*
 * Hosts the output classes in a test: it owns a drawing store, a picture box, the output
 * dispatcher and the figure painter, and answers the services they ask for. A request for figures
 * goes to the store, whose paint events come back to this same object and are passed to the
 * painter as attributes first and geometry second. The current output mode picks one pair of view
 * port and window, and the coordinate methods work on that pair alone. The mode therefore has to
 * be set before a device is prepared or a position is converted. Busy counts, message texts and a
 * figure that throws on demand are open to the test as public members.
 */
#pragma once

// A small engine root for the output side, until the control's root joins:
// the paper's coordinate system for the four devices, a busy counter, a
// message recorder, hidden layers, and the walk that turns the store's
// figure events into the figure callbacks of receiver 1.

#include "api/OutputRoot.h"
#include "gdi/PictureBox.h"
#include "gdi/PrintJob.h"
#include "output/OutputPages.h"
#include "output/clsOutput.h"
#include "output/clsOutputFigure.h"
#include "store/clsDataBase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadoutput::testing {

// One object plays all the roles, so the service accessors simply return it. The constructor hands
// its address to the store, the dispatcher and the painter. The unique_ptr member and the declared
// destructor leave the class neither copyable nor movable, which keeps that address valid for its
// lifetime.
class OutputTestRoot : public cadapi::OutputRoot,
                       public cadapi::ConvertService,
                       public cadapi::DisplayService,
                       public cadstore::MessageSink,
                       public cadstore::DataBaseEvents
{
public:
    // A drawing on paper paperW x paperH mm at 1:scale, shown in a picture
    // box of boxW x boxH pixels.
    OutputTestRoot(int boxW, int boxH, double paperW = 297, double paperH = 210, short scale = 100)
        : m_paperW(paperW), m_paperH(paperH), m_scale(scale), m_box(boxW, boxH)
    {
        // The message sink is passed in when the store is built, and the listener is added right
        // after, before a test can put figures in.
        cadstore::DataBaseServices services;
        services.messages = this;
        m_db = std::make_unique<cadstore::clsDataBase>(services);
        m_db->addListener(this);
        // Both classes get their root before the first window is set below, because in mode 1
        // gsSetWindowPort already calls out.
        out.clsRoot(this);
        figure.clsRoot(this);
        // The screen's view port counts 15 units to a pixel, so a box of 800 x 600 pixels becomes
        // 12000 x 9000. dblWordPerDot uses the same 15 to get back to pixels.
        m_view[1] = {0, 0, long(boxW) * 15, long(boxH) * 15};
        setMode(1, [&] { gsSetPaperWindowPort(); });
    }
    ~OutputTestRoot() override
    {
        // The dispatcher is shut down and the listener removed while the members are still alive.
        // Afterwards members go in reverse order of declaration, so the store is destroyed before
        // figure and out.
        out.gsClass_Terminate();
        m_db->removeListener(this);
    }

    clsOutput out;
    clsOutputFigure figure;
    // Texts in order of arrival; the other two arguments of showMessage are not kept.
    std::vector<std::string> messages_;
    // Layer numbers whose figures the paint handlers skip; neither attributes nor geometry reach
    // the painter for them.
    std::set<long> hiddenLayers;
    int busy = 0;
    // The highest value busy has reached. It is never reset here, so a test can tell nested
    // processes from successive ones after busy has returned to 0.
    int maxBusy = 0;
    // Throws from the figure callback of this figure address (a broken figure).
    long throwAtFigure = 0;

    cadstore::clsDataBase& db() { return *m_db; }
    gdi::PictureBox& box() { return m_box; }

    // OutputRoot
    short intOutPutMode() const override { return m_mode; }
    // Switching the mode only selects another slot of ports; nothing is recalculated, and each
    // slot keeps what was last set in it.
    void setIntOutPutMode(short mode) override { m_mode = mode; }
    cadapi::ConvertService& convert() override { return *this; }
    cadapi::DisplayService& display() override { return *this; }
    cadstore::clsDataBase& dataBase() override { return *m_db; }
    cadapi::OutputDispatcher& output() override { return out; }
    cadapi::FigurePainter& outputFigure() override { return figure; }
    gdi::PictureBox* PictureBox() override { return &m_box; }
    cadstore::MessageSink& messages() override { return *this; }
    // The count is raised inside the comparison, so the peak includes the process just begun: from
    // 1 with a peak of 1, both become 2.
    void gsDuringProcess() override { maxBusy = std::max(maxBusy, ++busy); }
    void gsProcessEnd() override { --busy; }
    // Counts like a plain process, so it needs gsProcessEnd or gsProcessEndWithMes once to balance
    // it.
    void gsDuringProcessWithMesAndBarAuto(const std::string&, long) override { gsDuringProcess(); }
    void gsCheckProgressForFigureCount(long&) override {}
    void gsProcessEndWithMes() override { --busy; }
    void gsRequestFigureAll(short) override { m_db->gsOutputAllFigure(); }
    void gsRequestFigureMark(short) override { m_db->gsOutputMarkFigure(); }
    void gsRequestFigureNoMark(short) override { m_db->gsOutputNoMarkFigure(); }
    void gsRequestFigureSameKey(short, const std::string& key) override
    {
        // The flag goes up before the store is asked, so that it is already set when the figure
        // callbacks arrive.
        figure.setEmphasisFlag(true);
        m_db->gsOutputSameFigureKey(key);
    }

    // MessageSink
    void showMessage(const std::string& text, const std::string&, int) override { messages_.push_back(text); }

    // DisplayService
    void gsCLS() override
    {
        double x1, y1, x2, y2;
        // The scale area is set again from the current slot's window before clearing, so the
        // device and the conversions here agree on the same extent.
        gsGetWindowPort(x1, y1, x2, y2);
        out.gsSetScaleArea(x1, y1, x2, y2);
        out.gsCLS();
    }
    // The rectangle is not used and the scale area stays as it was.
    void gsCLSWithClip(double, double, double, double) override { out.gsCLS(); }

    // ConvertService
    short intScaleRate() const override { return m_scale; }
    // World units per dot, taken from the widths alone. A window 29700 wide on a view port of
    // 12000 gives 2.475 per view unit, times 15 makes 37.125 per pixel. Mode 4 counts its view
    // units as dots, hence the factor 1. A view port without width answers 1 instead of dividing
    // by zero.
    double dblWordPerDot() const override
    {
        const Port& v = m_view[slot()];
        const WPort& w = m_window[slot()];
        const double a = m_mode == 4 ? 1 : 15;
        return v.x2 == v.x1 ? 1 : (w.x2 - w.x1) / double(v.x2 - v.x1) * a;
    }
    short UnitType() const override { return m_unit; }
    short Precision() const override { return m_precision; }
    // Maps a point in place from the window to the view port without turning Y over. With the
    // window -637.5 to 21637.5 on a height of 9000, y = 10500 becomes 4500. A caller that wants Y
    // upward passes it through gfChangePosY first.
    void gsWoldToDevice(double& x, double& y) override
    {
        const Port& v = m_view[slot()];
        const WPort& w = m_window[slot()];
        x = (x - w.x1) * factorX() + v.x1;
        y = (y - w.y1) * factorY() + v.y1;
    }
    // Mirrors Y within the window, still in world units: in a window from -637.5 to 21637.5, y = 0
    // becomes 21000. Applying it twice gives the first value back.
    double gfChangePosY(double y) override
    {
        const WPort& w = m_window[slot()];
        return w.y2 - y + w.y1;
    }
    // The paper's extent in world units, millimetres times the scale: 297 x 210 at 1:100 gives
    // 29700 x 21000.
    void gsGetPaperWindowPort(double& x1, double& y1, double& x2, double& y2) override
    {
        x1 = 0;
        y1 = 0;
        x2 = m_paperW * m_scale;
        y2 = m_paperH * m_scale;
    }
    // The paper in whole millimetres, unscaled; fractions are cut off.
    void gsGetPaperArea(long& x1, long& y1, long& x2, long& y2) override
    {
        x1 = 0;
        y1 = 0;
        x2 = long(m_paperW);
        y2 = long(m_paperH);
    }
    void gsGetViewPort(long& x1, long& y1, long& x2, long& y2) override
    {
        const Port& v = m_view[slot()];
        x1 = v.x1, y1 = v.y1, x2 = v.x2, y2 = v.y2;
    }
    void gsSetViewPort(long x1, long y1, long x2, long y2) override { m_view[slot()] = {x1, y1, x2, y2}; }
    void gsGetWindowPort(double& x1, double& y1, double& x2, double& y2) override
    {
        const WPort& w = m_window[slot()];
        x1 = w.x1, y1 = w.y1, x2 = w.x2, y2 = w.y2;
    }
    void gsSetWindowPort(double x1, double y1, double x2, double y2) override
    {
        m_window[slot()] = {x1, y1, x2, y2};
        // Only modes 1 and 2 pass the window on as the scale area of the output; for the others it
        // serves the conversions alone.
        if (m_mode == 1 || m_mode == 2)
            out.gsSetScaleArea(x1, y1, x2, y2);
    }
    void setClip(short value) override
    {
        // A value of -1 leaves the clip as it is; any other value takes the current slot's window.
        if (value != -1)
            m_clip = m_window[slot()];
    }
    void gsSetClip(double xmin, double ymin, double xmax, double ymax) override { m_clip = {xmin, ymin, xmax, ymax}; }
    // Answers -1 for an unknown address or a figure wholly outside the clip, else 1. For an
    // unknown address the four range values stay untouched; otherwise they are filled in even when
    // the answer is -1.
    long gfGetRangeAndTestClip(long ad, double& xmin, double& ymin, double& xmax, double& ymax) override
    {
        const cadstore::clsFigure* f = m_db->Figure(ad);
        if (!f)
            return -1;
        xmin = f->Xmin, ymin = f->Ymin, xmax = f->Xmax, ymax = f->Ymax;
        // The clip's corners may come in either order, so they are sorted first. The comparisons
        // are strict: a figure that merely touches the clip's edge counts as inside.
        const double cx1 = std::min(m_clip.x1, m_clip.x2), cx2 = std::max(m_clip.x1, m_clip.x2);
        const double cy1 = std::min(m_clip.y1, m_clip.y2), cy2 = std::max(m_clip.y1, m_clip.y2);
        return xmax < cx1 || xmin > cx2 || ymax < cy1 || ymin > cy2 ? -1 : 1;
    }
    void gsSetPrinterDevice() override
    {
        gdi::PrintJob* job = gdi::PrintJob::current();
        // The page size comes from the running print job; without one the view port is 1 x 1,
        // which still gives a valid window. Slot 2 is written directly, while the window fitting
        // below works on the current slot, so mode 2 must already be set.
        m_view[2] = {0, 0, job ? job->pageWidthTwips() : 1, job ? job->pageHeightTwips() : 1};
        gsSetPaperWindowPort();
    }
    void gsSetMetafileDevice() override
    {
        // The size is cut to whole units: 297 mm gives 16839.9 and is stored as 16839. Mode 3 must
        // be current for the window to be fitted to this port.
        m_view[3] = {0, 0, long(m_paperW * 56.7), long(m_paperH * 56.7)};
        gsSetPaperWindowPort();
    }
    void gsSetPDFDevice() override
    {
        // Here 297 mm gives 841.698, stored as 841. Mode 4 must be current for the same reason as
        // with the other devices.
        m_view[4] = {0, 0, long(m_paperW * 2.834), long(m_paperH * 2.834)};
        gsSetPaperWindowPort();
    }

    // The paper's window fitted to the current view port, centred.
    void gsSetPaperWindowPort()
    {
        double x1, y1, x2, y2;
        gsGetPaperWindowPort(x1, y1, x2, y2);
        const Port& v = m_view[slot()];
        const double vw = double(v.x2 - v.x1), vh = double(std::labs(v.y2 - v.y1));
        // A view port without extent skips the fitting, and the bare paper becomes the window.
        if (vw > 0 && vh > 0) {
            // The larger ratio wins so that the whole paper fits. For 29700 x 21000 on 12000 x
            // 9000 the ratios are 2.475 and 2.333; with 2.475 the width fills exactly and the
            // height grows to 22275, from -637.5 to 21637.5 around the centre.
            const double scale = std::max((x2 - x1) / vw, (y2 - y1) / vh);
            const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
            x1 = cx - vw * scale / 2;
            x2 = cx + vw * scale / 2;
            y1 = cy - vh * scale / 2;
            y2 = cy + vh * scale / 2;
        }
        gsSetWindowPort(x1, y1, x2, y2);
    }
    // Runs a step with another mode selected and then puts the former mode back, so a test can
    // prepare or read one device's ports without leaving the current one.
    void setMode(short mode, const std::function<void()>& step)
    {
        const short keep = m_mode;
        m_mode = mode;
        step();
        m_mode = keep;
    }
    void setUnit(short unit, short precision)
    {
        m_unit = unit;
        m_precision = precision;
    }

    // Store events to figure callbacks -------------------------------------
    void PaintMarker(const cadstore::FigurePos& p, const cadstore::PointBlock& b, const cadstore::LineAttr& a,
                     bool& f) override
    {
        // The handlers below share this pattern: vector sends the attributes and answers whether
        // the geometry may follow. The first point's mark goes along with both calls.
        if (vector(p, b.Mark, a, f))
            figure.CB_Marker(f, p.Layer, p.Level, p.Place, p.FigAdd, b.Mark, b.x, b.Y);
    }
    void PaintLine(const cadstore::FigurePos& p, const cadstore::PointBlock& s, const cadstore::PointBlock& e,
                   const cadstore::LineAttr& a, bool& f) override
    {
        if (vector(p, s.Mark, a, f))
            figure.CB_Line(f, p.Layer, p.Level, p.Place, p.FigAdd, s.Mark, s.x, s.Y, e.x, e.Y);
    }
    void PaintPolyLine(const cadstore::FigurePos& p, const cadstore::PointList& l, const cadstore::LineAttr& a,
                       bool& f) override
    {
        // Point lists start at index 1, so the mark of the first point is read there.
        if (vector(p, l.Mark.at(1), a, f))
            figure.CB_PolyLine(f, p.Layer, p.Level, p.Place, p.FigAdd, l.Mark.at(1), l.Cnt, l.x, l.Y);
    }
    void PaintPolygon(const cadstore::FigurePos& p, const cadstore::PointList& l, const cadstore::LineAttr& a,
                      bool& f) override
    {
        if (vector(p, l.Mark.at(1), a, f))
            figure.CB_Polygon(f, p.Layer, p.Level, p.Place, p.FigAdd, l.Mark.at(1), l.Cnt, l.x, l.Y, fill(p));
    }
    void PaintTriangle(const cadstore::FigurePos& p, const cadstore::PointBlock& a, const cadstore::PointBlock& b,
                       const cadstore::PointBlock& c, const cadstore::LineAttr& at, bool& f) override
    {
        if (vector(p, a.Mark, at, f))
            figure.CB_Triangle(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, a.x, a.Y, b.x, b.Y, c.x, c.Y, fill(p));
    }
    void PaintRect(const cadstore::FigurePos& p, const cadstore::PointBlock& a, const cadstore::PointBlock& b,
                   const cadstore::PointBlock& c, const cadstore::PointBlock& d, const cadstore::LineAttr& at,
                   bool& f) override
    {
        if (vector(p, a.Mark, at, f))
            figure.CB_Quadrangle(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, a.x, a.Y, b.x, b.Y, c.x, c.Y, d.x,
                                 d.Y, fill(p));
    }
    void PaintCircle(const cadstore::FigurePos& p, const cadstore::PointBlock& c, const cadstore::PointBlock& l,
                     const cadstore::PointBlock& s, const cadstore::LineAttr& a, bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXCircle(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y, fill(p));
    }
    void PaintEllipse(const cadstore::FigurePos& p, const cadstore::PointBlock& c, const cadstore::PointBlock& l,
                      const cadstore::PointBlock& s, const cadstore::LineAttr& a, bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXEllipse(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y, fill(p));
    }
    void PaintEllipseArc(const cadstore::FigurePos& p, const cadstore::PointBlock& c, const cadstore::PointBlock& l,
                         const cadstore::PointBlock& s, const cadstore::AnglePoint& g, const cadstore::LineAttr& a,
                         bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXEllipseArc(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y,
                                   g.Sangle, g.Eangle);
    }
    void PaintArc(const cadstore::FigurePos& p, const cadstore::PointBlock& c, const cadstore::PointBlock& l,
                  const cadstore::PointBlock& s, const cadstore::AnglePoint& g, const cadstore::LineAttr& a,
                  bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXArc(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle,
                            g.Eangle);
    }
    void PaintShutArc(const cadstore::FigurePos& p, const cadstore::PointBlock& c, const cadstore::PointBlock& l,
                      const cadstore::PointBlock& s, const cadstore::AnglePoint& g, const cadstore::LineAttr& a,
                      bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXShutArc(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y,
                                g.Sangle, g.Eangle, fill(p));
    }
    void PaintShutEllipseArc(const cadstore::FigurePos& p, const cadstore::PointBlock& c,
                             const cadstore::PointBlock& l, const cadstore::PointBlock& s,
                             const cadstore::AnglePoint& g, const cadstore::LineAttr& a, bool& f) override
    {
        if (vector(p, c.Mark, a, f))
            figure.CB_EXEllipseShutArc(f, p.Layer, p.Level, p.Place, p.FigAdd, c.Mark, c.x, c.Y, l.x, l.Y, s.x, s.Y,
                                       g.Sangle, g.Eangle, fill(p));
    }
    void PaintText(const cadstore::FigurePos& p, const std::string& text, const cadstore::PointBlock& a,
                   const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                   const cadstore::FontAttr& fa, bool& f) override
    {
        // A text needs no line attributes, so the layer test and the break are made here rather
        // than through vector. The font goes out before the text that uses it.
        if (!shown(p))
            return;
        figure.CB_FontAtribute(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, fa.FontName, fa.FontColor,
                               fa.FontBold, fa.FontItalic, fa.FontUnderLine, fa.FontStrikethru, fa.FontSize);
        breakAt(p);
        figure.CB_Text(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, text, fa.FontSize, a.x, a.Y, b.x, b.Y, c.x,
                       c.Y, d.x, d.Y);
    }
    void PaintDimension(const cadstore::FigurePos& p, const cadstore::PointBlock& s, const cadstore::PointBlock& e,
                        const cadstore::PointBlock& at, const cadstore::PointBlock& ps, const cadstore::LineAttr& a,
                        bool& f) override
    {
        if (!vector(p, s.Mark, a, f))
            return;
        // A dimension's value needs a font as well as line attributes, so both are sent before the
        // figure.
        dimensionFont(p, s.Mark, a, f);
        figure.CB_Dimension(f, p.Layer, p.Level, p.Place, p.FigAdd, s.Mark, s.x, s.Y, e.x, e.Y, at.x, at.Y, ps.x,
                            ps.Y, ps.Z);
    }
    void PaintDrawer(const cadstore::FigurePos& p, const cadstore::PointBlock& ss, const cadstore::PointBlock& se,
                     const cadstore::PointBlock& es, const cadstore::PointBlock& ee, const cadstore::PointBlock& at,
                     const cadstore::PointBlock& ps, const cadstore::LineAttr& a, bool& f) override
    {
        if (!vector(p, ss.Mark, a, f))
            return;
        dimensionFont(p, ss.Mark, a, f);
        // The four line points go out with 0 for their third coordinate; only ps keeps its own Z.
        figure.CB_Drawer(f, p.Layer, p.Level, p.Place, p.FigAdd, ss.Mark, ss.x, ss.Y, 0, se.x, se.Y, 0, es.x, es.Y,
                         0, ee.x, ee.Y, 0, at.x, at.Y, ps.x, ps.Y, ps.Z);
    }
    void PaintPictureFile(const cadstore::FigurePos& p, const std::string& path, const cadstore::PointBlock& a,
                          const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                          bool& f) override
    {
        if (!shown(p))
            return;
        // Pictures get no attribute callback, only the layer test and the possible break.
        breakAt(p);
        figure.CB_PictureFile(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, path, a.x, a.Y, b.x, b.Y, c.x, c.Y, d.x,
                              d.Y);
    }
    void PaintDBData(const cadstore::FigurePos& p, const cadstore::RefTexts& t, const cadstore::PointBlock& a,
                     const cadstore::PointBlock& b, const cadstore::PointBlock& c, const cadstore::PointBlock& d,
                     const cadstore::LineAttr& at, const cadstore::FontAttr& fa, bool& f) override
    {
        if (!vector(p, a.Mark, at, f))
            return;
        // These figures take line and font attributes both, and the six texts then go out together
        // with the box's corners.
        figure.CB_FontAtribute(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, fa.FontName, fa.FontColor, fa.FontBold,
                               fa.FontItalic, fa.FontUnderLine, fa.FontStrikethru, fa.FontSize);
        figure.CB_DataBaseFile(f, p.Layer, p.Level, p.Place, p.FigAdd, a.Mark, t[0].text, t[1].text, t[2].text,
                               t[3].text, t[4].text, t[5].text, a.x, a.Y, b.x, b.Y, c.x, c.Y, d.x, d.Y);
    }
    void OutPutAllFigureComplet() override { figure.CB_CompletFigureAll(); }
    void OutPutMarkFigureComplet() override { figure.CB_CompletFigureMark(); }
    void OutPutNoMarkFigureComplet() override { figure.CB_CompletFigureNoMark(); }
    void OutPutSameFigureKeyComplet() override { figure.CB_CompletFigureKey(); }

private:
    struct Port
    {
        long x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    };
    struct WPort
    {
        double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    };

    // Modes outside 0 to 4 fall back to slot 0, which keeps arrays of five in range. Slot 0 starts
    // with ports of 1 x 1.
    std::size_t slot() const { return std::size_t(m_mode >= 0 && m_mode <= 4 ? m_mode : 0); }
    // View units per world unit, for example 12000 / 29700, about 0.404; a window without width
    // answers 1 to avoid the division.
    double factorX() const
    {
        const Port& v = m_view[slot()];
        const WPort& w = m_window[slot()];
        return w.x2 == w.x1 ? 1 : double(v.x2 - v.x1) / (w.x2 - w.x1);
    }
    double factorY() const
    {
        const Port& v = m_view[slot()];
        const WPort& w = m_window[slot()];
        return w.y2 == w.y1 ? 1 : double(v.y2 - v.y1) / (w.y2 - w.y1);
    }
    bool shown(const cadstore::FigurePos& p) const { return !hiddenLayers.count(p.Layer); }
    // Called after the attributes and before the geometry, so a broken figure has already changed
    // the painter's attributes when it throws. Address 0 means that no figure breaks.
    void breakAt(const cadstore::FigurePos& p) const
    {
        if (throwAtFigure != 0 && p.FigAdd == throwAtFigure)
            throw std::runtime_error("broken figure");
    }
    // The fill is looked up in the store by the figure's address; an address the store does not
    // know answers 0.
    long fill(const cadstore::FigurePos& p) { return m_db->Figure(p.FigAdd) ? m_db->Figure(p.FigAdd)->Fill : 0; }
    // Answers false on a hidden layer, before any callback, and f then stays as the store passed
    // it.
    bool vector(const cadstore::FigurePos& p, short mark, const cadstore::LineAttr& a, bool& f)
    {
        if (!shown(p))
            return false;
        // The width is rounded to a whole number; in the default rounding mode halves go to the
        // even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
        figure.CB_VectorAtribute(f, p.Layer, p.Level, p.Place, p.FigAdd, mark, a.LineColor, a.LineType,
                                 short(std::nearbyint(a.LineWidth)), a.ForeColor, a.BackColor, a.Pattern);
        breakAt(p);
        return true;
    }
    void dimensionFont(const cadstore::FigurePos& p, short mark, const cadstore::LineAttr& a, bool& f)
    {
        // The font is the store's current one, not one kept with the figure, and its colour is
        // replaced by the line colour so that the value matches the dimension's lines.
        const cadstore::FontAttr& fa = m_db->currentFont();
        figure.CB_FontAtribute(f, p.Layer, p.Level, p.Place, p.FigAdd, mark, fa.FontName, a.LineColor, fa.FontBold,
                               fa.FontItalic, fa.FontUnderLine, fa.FontStrikethru, fa.FontSize);
    }

    double m_paperW, m_paperH;
    short m_scale;
    short m_unit = 1, m_precision = 1;
    short m_mode = 1;
    gdi::PictureBox m_box;
    std::unique_ptr<cadstore::clsDataBase> m_db;
    // Indexed by output mode: 1 the picture box, 2 the printer, 3 the metafile, 4 the PDF. The
    // windows below use the same index.
    Port m_view[5];
    WPort m_window[5];
    // One clip serves all modes, unlike the ports. Its first extent is so large that ordinary
    // figures pass the test until a clip is set.
    WPort m_clip{-1e300, -1e300, 1e300, 1e300};
};

} // namespace cadoutput::testing
