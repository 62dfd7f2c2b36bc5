/*
 * Draws the figures that a database walk delivers and adds selection handles to marked ones. The
 * paint calls go through msStartPaint(), which opens the busy state, prepares clip and handle
 * flags and requests one group of figures; these come back through the CB_ callbacks, and
 * msPaintCompleted() frames the marks and ends the busy state. In a figure callback mfBegin() must
 * run first, because it fills m_range, which the small-figure shortcut and the range frames read.
 * The attribute callbacks set line, fill and font on the dispatcher for the figures drawn after
 * them.
 */
#include "output/clsOutputFigure.h"

#include "api/DbReference.h"
#include "api/OutputDispatcher.h"
#include "api/OutputRoot.h"
#include "geometry/mod_Geometry2D.h"
#include "output/clsOutput.h"
#include "store/clsDataBase.h"

#include <cmath>

namespace cadoutput {

namespace geo = mod_Geometry2D;

namespace {

// Rounds instead of cutting off, so a type code stored as 1.9999999 becomes 2 and not 1. Under the
// default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4. The value must fit a
// short, as the conversion is undefined outside that range.
short roundToShort(double v)
{
    return short(std::nearbyint(v));
}

} // namespace

// Paint operations ------------------------------------------------------------

void clsOutputFigure::msStartPaint(const char* busyText, short kind, const std::function<void()>& before,
                                   const std::string& key)
{
    // The busy state opens first, then before() clears the drawing and sets clip and handle flags,
    // and only then is the walk requested, because the callbacks depend on all of these. The key
    // is used by kind 5 alone.
    m_root->gsDuringProcessWithMesAndBarAuto(busyText, 3);
    // A walk that ends by an error never reaches its completion; the busy
    // state ends all the same.
    bool completed = false;
    // Declared after completed, the guard is destroyed before it, so its reference is still valid
    // in the destructor. It also covers an exception thrown by before().
    struct Guard
    {
        cadapi::OutputRoot* root;
        bool& completed;
        ~Guard()
        {
            if (!completed)
                root->gsProcessEndWithMes();
        }
    } guard{m_root, completed};
    if (before)
        before();
    // Database-reference figures report a missing file once per redraw.
    if (auto* out = dynamic_cast<clsOutput*>(&m_root->output()); out && out->dbReference())
        out->dbReference()->gsBeginRedraw();
    // msPaintCompleted() picks its closing work by this kind and mfBegin() counts up from zero, so
    // both are set before the walk is requested.
    m_paintKind = kind;
    m_counter = 0;
    switch (kind) {
    // Kinds 1 and 3 walk the same figures; they differ in msPaintCompleted(), where 1 and 2 may
    // draw the frame round the marks and 3 does not.
    case 1: case 3: m_root->gsRequestFigureAll(1); break;
    case 2: m_root->gsRequestFigureMark(1); break;
    case 4: m_root->gsRequestFigureNoMark(1); break;
    case 5: m_root->gsRequestFigureSameKey(1, key); break;
    default: break;
    }
    // From here on msPaintCompleted() is the one to end the busy state; without this line the
    // guard would end it a second time.
    completed = true;
}

void clsOutputFigure::msSetHandleMode()
{
    // Both flags are cleared before the count is read, so the early return leaves nothing over
    // from an earlier paint.
    m_figureHandles = false;
    m_marksPresent = false;
    const double c = m_root->dataBase().FigureMarkCount();
    if (c < 1)
        return;
    m_marksPresent = true;
    // Single figures get handles for 2 to 31 marks. A count of 1 or of 32 leaves this false while
    // m_marksPresent is true, so only the common frame from msPaintCompleted() shows the
    // selection.
    m_figureHandles = c > 1 && c < 32;
}

void clsOutputFigure::msClearHandleMode()
{
    // With both flags off, marked figures are drawn without handles and msPaintCompleted() leaves
    // out the common frame, although the marks themselves stay set in the database.
    m_figureHandles = false;
    m_marksPresent = false;
}

bool clsOutputFigure::msClearMarkArea()
{
    // The result tells whether marks exist, not whether anything was cleared: an unavailable range
    // below also returns true.
    if (m_root->dataBase().FigureMarkCount() < 1)
        return false;
    double maxX, maxY, maxZ, minX, minY, minZ;
    // This call hands back the maxima first, while gsSetClip() and m_range have the minima first,
    // so the arguments must not be reordered by habit.
    if (m_root->dataBase().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) < 0)
        return true;
    // The range is widened because handles centred on its border reach beyond it. With a scale
    // rate of 1 the margin is 8, so a range from 10 to 50 is cleared from 2 to 58.
    const double m = 8.0 * m_root->convert().intScaleRate();
    // Clip and cleared rectangle must stay the same: the walk that follows skips figures failing
    // the clip test, so clearing a larger area would leave parts that are not redrawn.
    m_root->convert().gsSetClip(minX - m, minY - m, maxX + m, maxY + m);
    m_root->display().gsCLSWithClip(minX - m, minY - m, maxX + m, maxY + m);
    return true;
}

void clsOutputFigure::gsPaintAll()
{
    if (m_dispMask || !m_root)
        return;
    msStartPaint("全図形描画", 1, [this] {
        // An erase paint leaves its own clip area set, so a full paint resets the clip with
        // setClip(0) before the walk tests figures against it.
        m_root->display().gsCLS();
        msSetHandleMode();
        m_root->convert().setClip(0);
    });
}

void clsOutputFigure::gsPaintAllWithoutCLS()
{
    if (m_dispMask || !m_root)
        return;
    msStartPaint("全図形描画②", 1, [this] {
        // Nothing is cleared here, so the figures are drawn over what is already on the surface.
        msSetHandleMode();
        m_root->convert().setClip(0);
    });
}

void clsOutputFigure::gsPaintAllWithoutCLSNonMark()
{
    if (m_dispMask || !m_root)
        return;
    msStartPaint("全図形描画②", 1, [this] {
        msClearHandleMode();
        m_root->convert().setClip(0);
    });
}

void clsOutputFigure::gsPaintMark()
{
    if (m_dispMask || !m_root)
        return;
    // Runs ahead of the count test so that the handle flags are brought up to date even when there
    // is nothing to paint.
    msSetHandleMode();
    if (m_root->dataBase().FigureMarkCount() < 1)
        return;
    msStartPaint("マーク図形描画", 2, [this] { m_root->convert().setClip(0); });
}

void clsOutputFigure::gsPaintMarkNonMark()
{
    if (m_dispMask || !m_root || m_root->dataBase().FigureMarkCount() < 1)
        return;
    // Clears the flags before the walk: the marked figures are drawn as plain figures, with
    // neither handles nor the common frame.
    msClearHandleMode();
    msStartPaint("マーク図形描画", 2, [this] { m_root->convert().setClip(0); });
}

void clsOutputFigure::gsPaintHandleErase()
{
    if (m_dispMask || !m_root || m_root->dataBase().FigureMarkCount() < 1)
        return;
    // Kind 3 redraws marked and unmarked figures alike inside the cleared area. With
    // m_figureHandles off and no frame for this kind, the handles disappear and the figures stay.
    msStartPaint("ハンドル消去", 3, [this] {
        msClearMarkArea();
        m_figureHandles = false;
    });
}

void clsOutputFigure::gsPaintMarkErase()
{
    if (m_dispMask || !m_root || m_root->dataBase().FigureMarkCount() < 1)
        return;
    // Kind 4 requests the unmarked figures only, so the marked ones are missing from the cleared
    // area once the walk has refilled it.
    msStartPaint("マーク図形消去", 4, [this] {
        msClearMarkArea();
        m_figureHandles = false;
    });
}

void clsOutputFigure::gsPaintAllWithKey(const std::string& strKey)
{
    if (m_dispMask || !m_root)
        return;
    // The handle flags are not set here, so they carry over from the paint before; kind 5 draws no
    // common frame at the end.
    msStartPaint("全図形描画③", 5, [this] { m_root->convert().setClip(0); }, strKey);
}

double clsOutputFigure::gsGetCheckHandleSize()
{
    // Two dots expressed in world units, so a handle keeps its size on the surface at any zoom.
    // msDrawHandle() uses it as half a side: with 0.5 units per dot it is 1, and the box is 2
    // units or 4 dots wide.
    return m_root ? 2 * m_root->convert().dblWordPerDot() : 0;
}

void clsOutputFigure::msPaintCompleted()
{
    if (!m_root)
        return;
    // The frame is drawn after the walk so that later figures cannot cover it, and before the busy
    // state ends. A negative range result leaves the frame out but still ends the busy state.
    if (m_paintKind == 1 || m_paintKind == 2) {
        if (m_marksPresent) {
            double maxX, maxY, maxZ, minX, minY, minZ;
            if (m_root->dataBase().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) >= 0)
                msRangeFrame(minX, minY, maxX, maxY);
        }
        m_root->gsProcessEndWithMes();
    } else if (m_paintKind >= 3 && m_paintKind <= 5) {
        m_root->gsProcessEndWithMes();
    }
}

// Attributes ------------------------------------------------------------------

void clsOutputFigure::CB_VectorAtribute(bool&, long, long, long, long, short, long lngLineColor, short intLineType,
                                        short intLineWidth, long lngForeColor, long lngBackColor, short intStyle)
{
    if (!m_root)
        return;
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetLineStyle(intLineType);
    out.gsSetLineWidth(intLineWidth);
    out.gsSetPaintForeColor(lngForeColor);
    out.gsSetPaintBackColor(lngBackColor);
    out.gsSetPaintStyle(intStyle);
    // Emphasis replaces the line colour only; the paint colours above are passed on as the figure
    // has them.
    out.gsSetLineColor(m_emphasisFlag ? m_emphasisColor : lngLineColor);
}

void clsOutputFigure::CB_FontAtribute(bool&, long, long, long, long, short, const std::string& fontName,
                                      long lngFontColor, short intFontBold, short intFontItalic,
                                      short intFontUnderLine, short intFontStrikethru, short intFontSize)
{
    if (!m_root)
        return;
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetFontSize(intFontSize);
    out.gsSetFontName(fontName);
    out.gsSetFontBold(intFontBold);
    out.gsSetFontItalic(intFontItalic);
    out.gsSetFontStrikethru(intFontStrikethru);
    out.gsSetFontUnderLine(intFontUnderLine);
    // Text follows the same emphasis colour as lines, so an emphasised figure looks alike in both.
    out.gsSetFontColor(m_emphasisFlag ? m_emphasisColor : lngFontColor);
}

// Common steps of the figure callbacks ----------------------------------------

long clsOutputFigure::mfTestFigureRange(long lngFigAd)
{
    // Fills m_range as left, bottom, right, top in the sense of minimum x, minimum y, maximum x,
    // maximum y. A negative result means the figure is to be skipped.
    return m_root->convert().gfGetRangeAndTestClip(lngFigAd, m_range[0], m_range[1], m_range[2], m_range[3]);
}

bool clsOutputFigure::mfBegin(long lngFigAd)
{
    if (!m_root)
        return false;
    // Skipped figures count as well, so the progress display follows the walk and not the number
    // of figures drawn.
    ++m_counter;
    m_root->gsCheckProgressForFigureCount(m_counter);
    // The range test stands before the mask test, so m_range is refreshed even while drawing is
    // masked.
    return mfTestFigureRange(lngFigAd) >= 0 && !m_dispMask;
}

bool clsOutputFigure::mfDrawSmallFigure()
{
    // Stands in for figures too small to show detail, with E at two dots. For E = 2, a range of 1
    // by 1 becomes a horizontal line at mid-height, 1 by 10 becomes the box of the range, and 5 by
    // 5 returns false so that the caller draws the real shape. On true the callbacks return at
    // once, so such a figure gets no handles.
    const double W = m_range[2] - m_range[0], H = m_range[3] - m_range[1];
    const double E = 2 * m_root->convert().dblWordPerDot();
    if (W >= E && H >= E)
        return false;
    cadapi::OutputDispatcher& out = m_root->output();
    if (W < E && H < E)
        out.gsLine(m_range[0], m_range[1] + H / 2, m_range[2], m_range[1] + H / 2);
    else
        out.gsBox(m_range[0], m_range[1], m_range[2], m_range[3]);
    return true;
}

bool clsOutputFigure::handlesWanted(short intMark) const
{
    // Handles appear in output mode 1 only. The mask is -1, all bits set, or 0, so any nonzero
    // intMark counts as marked while m_figureHandles is on, and none does while it is off.
    return m_root->intOutPutMode() == 1 && (intMark & (m_figureHandles ? -1 : 0)) != 0;
}

// Handles ---------------------------------------------------------------------

void clsOutputFigure::msDrawHandle(double x, double y)
{
    // Draws a filled square and then its border in colour 0. The line colour is left at 0 and the
    // figure's own colour is not restored, so a figure has to be drawn before its handles.
    cadapi::OutputDispatcher& out = m_root->output();
    const double s = gsGetCheckHandleSize();
    m_handleHalfSize = s;
    out.gsSetLineColor(kHandleColor);
    out.gsFillBoxWithLineColor_API(x - s, y - s, x + s, y + s);
    out.gsSetLineColor(0);
    out.gsBoxFixWidth(x - s, y - s, x + s, y + s);
}

void clsOutputFigure::msLineHandles(double xa, double ya, double xb, double yb)
{
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetLineColor(kHandleColor);
    out.gsSetLineWidthFixWidth(1);
    // Style 0 is set before the handles because their borders take the current line style, which
    // may still be that of the figure.
    out.gsSetLineStyle(0);
    msDrawHandle(xa, ya);
    msDrawHandle(xb, yb);
    // The third handle marks the midpoint: a line from (0, 0) to (10, 4) gets it at (5, 2).
    msDrawHandle((xa + xb) / 2, (ya + yb) / 2);
}

void clsOutputFigure::msRangeHandles(double x1, double y1, double x2, double y2)
{
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetLineColor(kHandleColor);
    out.gsSetLineStyle(0);
    out.gsSetLineWidthFixWidth(1);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // Four corners, then the middle of each side. A range from (0, 0) to (10, 6) has cx = 5 and cy
    // = 3, which puts the last four at (5, 0), (5, 6), (0, 3) and (10, 3).
    const double pts[8][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {cx, y1}, {cx, y2}, {x1, cy}, {x2, cy}};
    for (const auto& p : pts)
        msDrawHandle(p[0], p[1]);
}

void clsOutputFigure::msRangeFrame(double x1, double y1, double x2, double y2)
{
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetLineColor(kHandleColor);
    // Style 2 applies to the frame alone; msRangeHandles() switches back to style 0 before it
    // draws the handles.
    out.gsSetLineStyle(2);
    out.gsSetLineWidthFixWidth(1);
    out.gsBoxFixWidth(x1, y1, x2, y2);
    msRangeHandles(x1, y1, x2, y2);
}

void clsOutputFigure::msOutlineHandles(const double p[8])
{
    cadapi::OutputDispatcher& out = m_root->output();
    // p holds four corners as x, y pairs in the order in which they follow each other round the
    // outline; any other order would draw crossing lines. The frame follows the corners, so a
    // rotated figure gets a rotated frame.
    out.gsSetLineStyle(2);
    out.gsSetLineColor(kHandleColor);
    out.gsSetLineWidthFixWidth(1);
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline: the side after corner 3 leads back to corner 0.
        const int j = (i + 1) % 4;
        out.gsLineFixWidth(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1]);
    }
    // All sides are drawn before the first handle, since msDrawHandle() changes the line colour to
    // 0. Each corner then gets a handle together with the middle of the side that starts there.
    out.gsSetLineStyle(0);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        msDrawHandle(p[2 * i], p[2 * i + 1]);
        msDrawHandle((p[2 * i] + p[2 * j]) / 2, (p[2 * i + 1] + p[2 * j + 1]) / 2);
    }
}

void clsOutputFigure::msDrawEllipseHandles(double xc, double yc, double rx, double ry, double rotate)
{
    // Entries 0 to 3 are the ends of the axes and 4 to 7 the corners of the enclosing rectangle,
    // in outline order. For a centre of (0, 0), rx = 5, ry = 3 and no rotation, the axis ends are
    // (0, -3), (0, 3), (-5, 0) and (5, 0).
    geo::Point2D pts[8] = {{xc, yc - ry},      {xc, yc + ry},      {xc - rx, yc},      {xc + rx, yc},
                           {xc - rx, yc - ry}, {xc + rx, yc - ry}, {xc + rx, yc + ry}, {xc - rx, yc + ry}};
    // Rotating all eight points about the centre keeps frame and handles aligned with a tilted
    // ellipse.
    if (rotate != 0)
        for (geo::Point2D& p : pts)
            p = geo::gfRotatePointAbout(p, {xc, yc}, rotate);
    cadapi::OutputDispatcher& out = m_root->output();
    out.gsSetLineStyle(2);
    out.gsSetLineColor(kHandleColor);
    out.gsSetLineWidthFixWidth(1);
    for (int i = 4; i < 8; ++i) {
        // Wraps from the last corner, 7, to the first one, 4, to close the rectangle.
        const int j = i == 7 ? 4 : i + 1;
        out.gsLineFixWidth(pts[i].X, pts[i].Y, pts[j].X, pts[j].Y);
    }
    out.gsSetLineStyle(0);
    // Only the axis ends get handles; the corners merely carry the frame.
    for (int i = 0; i < 4; ++i)
        msDrawHandle(pts[i].X, pts[i].Y);
}

void clsOutputFigure::msAxisHandles(double xc, double yc, double xRx, double yRx, double xRy, double yRy)
{
    // Reduces the centre and the two axis pairs to radii and a rotation, the form in which
    // msDrawEllipseHandles() builds its points.
    double r1 = 0, r2 = 0, rot = 0;
    geo::gfEllipseAxes(xc, yc, xRx, yRx, xRy, yRy, r1, r2, rot);
    msDrawEllipseHandles(xc, yc, r1, r2, rot);
}

// Figure callbacks ------------------------------------------------------------

void clsOutputFigure::CB_Marker(bool&, long, long, long, long lngFigAd, short intMark, double dblX, double dblY)
{
    // The small-figure shortcut is not used here, because a range that shrinks to a point would
    // put a short line in place of the marker.
    if (!mfBegin(lngFigAd))
        return;
    m_root->output().gsMarker(1, 1, dblX, dblY, 0);
    if (handlesWanted(intMark))
        msDrawHandle(dblX, dblY);
}

void clsOutputFigure::CB_Line(bool&, long, long, long, long lngFigAd, short intMark, double dblXs, double dblYs,
                              double dblXe, double dblYe)
{
    // Lines skip the small-figure shortcut too: a horizontal or vertical line has a height or
    // width of 0 and would be replaced by a box.
    if (!mfBegin(lngFigAd))
        return;
    m_root->output().gsLine(dblXs, dblYs, dblXe, dblYe);
    if (handlesWanted(intMark))
        msLineHandles(dblXs, dblYs, dblXe, dblYe);
}

void clsOutputFigure::CB_PolyLine(bool&, long, long, long, long lngFigAd, short intMark, long intCnt,
                                  const std::vector<double>& dblX, const std::vector<double>& dblY)
{
    if (!mfBegin(lngFigAd))
        return;
    // Up to four points are drawn in full whatever their size, which keeps short straight paths,
    // whose range can be flat, from turning into a box.
    if (intCnt > 4 && mfDrawSmallFigure())
        return;
    m_root->output().gsPolyLine(intCnt, dblX, dblY);
    if (!handlesWanted(intMark))
        return;
    // Two points make a plain line, so it gets line handles; the vertices are elements 1 and 2, as
    // element 0 is not one.
    if (intCnt == 2)
        msLineHandles(dblX[1], dblY[1], dblX[2], dblY[2]);
    else
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_Polygon(bool&, long, long, long, long lngFigAd, short intMark, long intCnt,
                                 const std::vector<double>& dblX, const std::vector<double>& dblY,
                                 long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    // Works on copies because the thinning below overwrites vertices in place and gsFillPolygon()
    // takes its arrays by non-const reference.
    std::vector<double> x(dblX), y(dblY);
    long count = intCnt;
    const double perDot = m_root->convert().dblWordPerDot();
    const double W = m_range[2] - m_range[0], H = m_range[3] - m_range[1];
    // Thinning is limited to polygons of at most 48 dots in both directions, where the dropped
    // detail is hardly visible; larger ones keep all their vertices.
    if (W <= 48 * perDot && H <= 48 * perDot && count >= 3) {
        // Vertices within two dots of the last kept one add nothing.
        const double limit = (2 * perDot) * (2 * perDot);
        // The first vertex is always kept. Distance is measured from the last kept vertex, not the
        // previous one, so many tiny steps still add up to a kept point. At one unit per dot the
        // limit is 4: of (0, 0), (1, 1), (3, 0), (0, 3) the second is dropped (2 <= 4), the third
        // kept (9 > 4), and the last follows below, giving a count of 3.
        long kept = 1;
        for (long j = 2; j <= count - 1; ++j) {
            const double dx = x[std::size_t(j)] - x[std::size_t(kept)], dy = y[std::size_t(j)] - y[std::size_t(kept)];
            if (dx * dx + dy * dy > limit) {
                ++kept;
                x[std::size_t(kept)] = x[std::size_t(j)];
                y[std::size_t(kept)] = y[std::size_t(j)];
            }
        }
        // The loop stops before the last vertex, which is added here regardless of its distance so
        // that the outline ends where the original does.
        ++kept;
        x[std::size_t(kept)] = dblX[std::size_t(count)];
        y[std::size_t(kept)] = dblY[std::size_t(count)];
        count = kept;
    }
    if (lngFillStyle != 0)
        m_root->output().gsFillPolygon(count, x, y);
    else
        m_root->output().gsPolygon(count, x, y);
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_Triangle(bool&, long, long, long, long lngFigAd, short intMark, double dblX1,
                                  double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                                  long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    // In this and the other shape callbacks any nonzero fill style selects the filled call; the
    // value itself is not passed on.
    if (lngFillStyle != 0)
        m_root->output().gsFillTriangle(dblX1, dblY1, dblX2, dblY2, dblX3, dblY3);
    else
        m_root->output().gsTriangle(dblX1, dblY1, dblX2, dblY2, dblX3, dblY3);
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_Quadrangle(bool&, long, long, long, long lngFigAd, short intMark, double dblX1,
                                    double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                                    double dblX4, double dblY4, long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    if (lngFillStyle != 0)
        m_root->output().gsFillQuadrangle(dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4);
    else
        m_root->output().gsQuadrangle(dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4);
    if (!handlesWanted(intMark))
        return;
    // For an upright rectangle the frame would coincide with the sides, so handles are enough. The
    // test expects the first side to be horizontal: (0, 0), (10, 0), (10, 5), (0, 5) passes, while
    // the same rectangle starting with a vertical side gets the frame. The comparison is exact, so
    // the slightest tilt gives a frame as well.
    if (dblX1 == dblX4 && dblX2 == dblX3 && dblY1 == dblY2 && dblY3 == dblY4)
        msRangeHandles(m_range[0], m_range[1], m_range[2], m_range[3]);
    else
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_EXCircle(bool&, long, long, long, long lngFigAd, short intMark, double dblXc, double dblYc,
                                  double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry, long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    if (lngFillStyle != 0)
        m_root->output().gsExFillCircle(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
    else
        m_root->output().gsExCircle(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
    // A full circle takes its handles from the axes and not from m_range, because two unequal or
    // tilted axis pairs can make it an ellipse.
    if (handlesWanted(intMark))
        msAxisHandles(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
}

void clsOutputFigure::CB_EXArc(bool&, long, long, long, long lngFigAd, short intMark, double dblXc, double dblYc,
                               double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry, double dblSangle,
                               double dblEangle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    m_root->output().gsExArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle, dblEangle);
    // Only part of the curve is drawn, so the frame follows the figure's range; ends of the full
    // axes could lie away from the arc.
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_EXShutArc(bool&, long, long, long, long lngFigAd, short intMark, double dblXc,
                                   double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                                   double dblSangle, double dblEangle, long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    if (lngFillStyle != 0)
        m_root->output().gsEXFillShutArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle, dblEangle);
    else
        m_root->output().gsEXShutArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle, dblEangle);
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_EXEllipse(bool&, long, long, long, long lngFigAd, short intMark, double dblXc,
                                   double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                                   long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    if (lngFillStyle != 0)
        m_root->output().gsEXFillEllipse(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
    else
        m_root->output().gsEXEllipse(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
    if (handlesWanted(intMark))
        msAxisHandles(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry);
}

void clsOutputFigure::CB_EXEllipseArc(bool&, long, long, long, long lngFigAd, short intMark, double dblXc,
                                      double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                                      double dblSangle, double dblEangle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    m_root->output().gsEXEllipseArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle, dblEangle);
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_EXEllipseShutArc(bool&, long, long, long, long lngFigAd, short intMark, double dblXc,
                                          double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry,
                                          double dblY_Ry, double dblSangle, double dblEangle, long lngFillStyle)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    if (lngFillStyle != 0)
        m_root->output().gsEXFillEllipseShutArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle,
                                                dblEangle);
    else
        m_root->output().gsEXEllipseShutArc(dblXc, dblYc, dblX_Rx, dblY_Rx, dblX_Ry, dblY_Ry, dblSangle, dblEangle);
    if (handlesWanted(intMark))
        msRangeFrame(m_range[0], m_range[1], m_range[2], m_range[3]);
}

void clsOutputFigure::CB_Text(bool&, long, long, long, long lngFigAd, short intMark, const std::string& text,
                              short intFontSize, double dblX1, double dblY1, double dblX2, double dblY2,
                              double dblX3, double dblY3, double dblX4, double dblY4)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    m_root->output().gsText(text, intFontSize, dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4);
    if (handlesWanted(intMark)) {
        // The text corners already run round the outline, so they go to msOutlineHandles() in the
        // order given.
        const double p[8] = {dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4};
        msOutlineHandles(p);
    }
}

void clsOutputFigure::CB_Dimension(bool&, long, long, long, long lngFigAd, short intMark, double dblXs,
                                   double dblYs, double dblXe, double dblYe, double LType, double RType,
                                   double dPos, double dOut, double dAway)
{
    if (!mfBegin(lngFigAd))
        return;
    // The two end types arrive as doubles from the walk and are rounded to the short codes that
    // gsDimension() takes.
    m_root->output().gsDimension(dblXs, dblYs, dblXe, dblYe, roundToShort(LType), roundToShort(RType), dPos, dOut,
                                 dAway);
    // Handles sit on the two given points and their midpoint; dPos, dOut and dAway do not move
    // them.
    if (handlesWanted(intMark))
        msLineHandles(dblXs, dblYs, dblXe, dblYe);
}

void clsOutputFigure::CB_Drawer(bool&, long, long, long, long lngFigAd, short intMark, double x1, double y1,
                                double, double x2, double y2, double, double x3, double y3, double, double x4,
                                double y4, double, double LType, double RType, double dPos, double dOut,
                                double dAway)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    m_root->output().gsDrawer(x1, y1, x2, y2, x3, y3, x4, y4, roundToShort(LType), roundToShort(RType), dPos, dOut,
                              dAway);
    if (handlesWanted(intMark)) {
        // The last two corners are swapped because corner 4 follows corner 2 on the outline; in
        // the order 1, 2, 3, 4 the frame would cross itself. The unnamed double after each x, y
        // pair is not used.
        const double p[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
        msOutlineHandles(p);
    }
}

void clsOutputFigure::CB_PictureFile(bool&, long, long, long, long lngFigAd, short intMark,
                                     const std::string& filePath, double dblX1, double dblY1, double dblX2,
                                     double dblY2, double dblX3, double dblY3, double dblX4, double dblY4)
{
    if (!mfBegin(lngFigAd) || mfDrawSmallFigure())
        return;
    m_root->output().gsPictureFile(filePath, dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4);
    if (handlesWanted(intMark)) {
        const double p[8] = {dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4};
        msOutlineHandles(p);
    }
}

void clsOutputFigure::CB_DataBaseFile(bool&, long, long, long, long lngFigAd, short intMark,
                                      const std::string& strFileName, const std::string& strTableName,
                                      const std::string& strFieldName, const std::string& strSearch,
                                      const std::string& strClmNo, const std::string& strRowNo, double dblX1,
                                      double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                                      double dblX4, double dblY4)
{
    // No small-figure shortcut here, so gsDBFile() is called however small the figure appears.
    if (!mfBegin(lngFigAd))
        return;
    // Arguments are matched by position: strSearch goes to the reference type of gsDBFile(),
    // strClmNo to its first number and strRowNo to its second.
    m_root->output().gsDBFile(strFileName, strTableName, strFieldName, strSearch, strClmNo, strRowNo, dblX1, dblY1,
                              dblX2, dblY2, dblX3, dblY3, dblX4, dblY4);
    if (handlesWanted(intMark)) {
        const double p[8] = {dblX1, dblY1, dblX2, dblY2, dblX3, dblY3, dblX4, dblY4};
        msOutlineHandles(p);
    }
}

} // namespace cadoutput
