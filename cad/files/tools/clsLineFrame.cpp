/*
 * Joins touching line segments into polylines or polygons and rounds stored coordinates to the
 * drawing scale. A public operation first calls begin for the root and tolerance, then registers
 * this object as callback receiver and requests figures, with m_mode deciding what the callbacks
 * do. Collected segments lie in m_segments from index 1; chain building uses them up through their
 * used flags and gathers vertices in m_x and m_y. Figure marks double as the list of originals to
 * delete, so they are cleared before any chain is built.
 */
#include "tools/clsLineFrame.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/OutputDispatcher.h"
#include "control/clsCadMain.h"
#include "engine/clsMakeFigure.h"
#include "gdi/PictureBox.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <cmath>

namespace cadfiles {

namespace {

constexpr long kRed = 255;
constexpr long kGreen = 65280;
// The vertex arrays start with last index 256 and grow by ten while that index is at most 32757,
// so the last growth goes from 32756 to 32766, still within 32767.
constexpr long kVertexLimit = 32757;
constexpr long kSegmentLimit = 32767;

// Halves go to the even number in the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
short roundedWidth(float w) { return static_cast<short>(std::nearbyint(w)); }

[[noreturn]] void overflow() { throw vb::Error(6, "clsLineFrame", "Overflow"); }

} // namespace

cadstore::clsDataBase& clsLineFrame::store()
{
    cadstore::clsDataBase* db = m_root ? m_root->clsDataBase() : nullptr;
    if (!db)
        throw vb::Error(91, "clsLineFrame", "Object variable or With block variable not set");
    return *db;
}

void clsLineFrame::begin(cadapi::CadRoot& root, double tolerance)
{
    m_root = &root;
    m_tolerance = tolerance;
}

void clsLineFrame::refresh()
{
    std::vector<std::string> words{"DispRefresh"};
    m_root->gfSendCommandPlural(1, words);
}

// ---- collecting ----

long clsLineFrame::mfCollectLines(bool marked)
{
    // Slot 0 stays unused. Refilling the list also clears the used flags, so a second collection
    // in the same run starts afresh.
    m_segments.assign(static_cast<std::size_t>(m_capacity) + 1, {});
    m_count = 0;
    m_mode = Collect;
    m_root->setSetCallBackClass(this);
    try {
        if (marked)
            m_root->gsRequestFigureMark(cadapi::CbObject);
        else
            m_root->gsRequestFigureAll(cadapi::CbObject);
    } catch (...) {
        m_mode = Idle;
        throw;
    }
    m_mode = Idle;
    return m_count;
}

void clsLineFrame::msAddSegment(long figure, double xs, double ys, double xe, double ye)
{
    if (m_count >= kSegmentLimit)
        overflow();
    ++m_count;
    if (m_count > m_capacity) {
        m_capacity += 100;
        m_segments.resize(static_cast<std::size_t>(m_capacity) + 1);
    }
    // Taken after the resize, which may move the list and would leave an earlier reference
    // dangling.
    LineFrameSegment& s = m_segments[static_cast<std::size_t>(m_count)];
    s = {};
    s.figure = figure;
    if (const cadstore::clsFigure* f = store().Figure(figure)) {
        s.lineColor = f->LineColor;
        s.lineWidth = roundedWidth(f->LineWidth);
        s.lineType = f->LineType;
    }
    setPoints(s, xs, ys, xe, ye);
}

void clsLineFrame::setPoints(LineFrameSegment& s, double xs, double ys, double xe, double ye) const
{
    s.xs = xs;
    s.ys = ys;
    s.xe = xe;
    s.ye = ye;
    s.minX = std::min(xs, xe);
    s.maxX = std::max(xs, xe);
    s.minY = std::min(ys, ye);
    s.maxY = std::max(ys, ye);
    // Extents below the tolerance count as 0 while the end points stay exact: at tolerance 10, a
    // line from (0, 0) to (500, 4) has width 500 and height 0.
    s.width = s.maxX - s.minX < m_tolerance ? 0 : s.maxX - s.minX;
    s.height = s.maxY - s.minY < m_tolerance ? 0 : s.maxY - s.minY;
}

void clsLineFrame::msDrawSegment(long index, long color)
{
    const LineFrameSegment& s = segment(index);
    if (gdi::PictureBox* box = m_root->PictureBox())
        box->ForeColor = color;
    if (cadapi::OutputDispatcher* out = m_root->clsOutput())
        out->gsLine(s.xs, s.ys, s.xe, s.ye);
}

void clsLineFrame::CB_Line(bool& blnFlag, long, long, long, long lngFigAd, short intMark, double xs, double ys,
                           double xe, double ye)
{
    if (m_mode == Collect)
        msAddSegment(lngFigAd, xs, ys, xe, ye);
    else if (m_mode >= Slanted && m_mode <= Vertical && intMark != 1 && !m_hit)
        msCompareSegment(lngFigAd, xs, ys, xe, ye, true);
    (void)blnFlag;
}

// ---- lines to polygons ----

long clsLineFrame::mfStartSegment() const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (long i = 1; i <= m_count; ++i) {
        const LineFrameSegment& s = segment(i);
        if (i == 1 || s.minX < minX)
            minX = s.minX;
        if (i == 1 || s.minY < minY)
            minY = s.minY;
        if (i == 1 || s.maxX > maxX)
            maxX = s.maxX;
        if (i == 1 || s.maxY > maxY)
            maxY = s.maxY;
    }
    // Picks the segment whose start point lies nearest the centre of the common bounds. With a
    // centre of (50, 50), a start at (40, 50) scores 100 against 5000 for (0, 0). Ties keep the
    // lower index, and an empty list gives 0.
    const double cx = minX + (maxX - minX) / 2, cy = minY + (maxY - minY) / 2;
    double best = 1E+32;
    long found = 0;
    for (long i = 1; i <= m_count; ++i) {
        const LineFrameSegment& s = segment(i);
        const double d = (s.xs - cx) * (s.xs - cx) + (s.ys - cy) * (s.ys - cy);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

long clsLineFrame::mfJoinSegment(long c, long b)
{
    if (b == c || segment(b).used)
        return 0;
    msDrawSegment(b, kGreen);
    const LineFrameSegment& sc = segment(c);
    LineFrameSegment& sb = m_segments[static_cast<std::size_t>(b)];
    // Comparing with the last joined segment is enough: each link matched the one before it, so
    // the whole chain shares one line style.
    if (sb.lineType != sc.lineType || sb.lineWidth != sc.lineWidth || sb.lineColor != sc.lineColor)
        return 0;
    const double ex = m_x[static_cast<std::size_t>(m_n)], ey = m_y[static_cast<std::size_t>(m_n)];
    // A square window and not a circle: at tolerance 10 an offset of (8, 8) fits although it is
    // 11.3 away.
    const auto inWindow = [&](double x, double y) {
        return x >= ex - m_tolerance && x <= ex + m_tolerance && y >= ey - m_tolerance && y <= ey + m_tolerance;
    };
    int side = 0;
    if (inWindow(sb.xs, sb.ys))
        side = 1;
    if (inWindow(sb.xe, sb.ye))
        side = 2;
    if (side == 0)
        return 0;
    ++m_n;
    if (m_n >= static_cast<long>(m_x.size())) {
        if (static_cast<long>(m_x.size()) - 1 > kVertexLimit)
            overflow();
        m_x.resize(m_x.size() + 10);
        m_y.resize(m_y.size() + 10);
    }
    // Adds the far end; the near end is dropped in favour of the existing vertex, which closes
    // small gaps.
    m_x[static_cast<std::size_t>(m_n)] = side == 1 ? sb.xe : sb.xs;
    m_y[static_cast<std::size_t>(m_n)] = side == 1 ? sb.ye : sb.ys;
    sb.used = true;
    return b;
}

void clsLineFrame::msBuildChain(long s)
{
    if (s < 1 || segment(s).used)
        return;
    m_x.assign(257, 0.0);
    m_y.assign(257, 0.0);
    msDrawSegment(s, kRed);
    LineFrameSegment& first = m_segments[static_cast<std::size_t>(s)];
    m_x[1] = first.xs;
    m_y[1] = first.ys;
    m_x[2] = first.xe;
    m_y[2] = first.ye;
    m_n = 2;
    first.used = true;
    long c = s;
    // Each join moves the chain's end, so the scan starts again at 1 for segments passed over
    // earlier. It ends when a full pass joins nothing; the used flags keep a segment from joining
    // twice.
    for (bool joined = true; joined;) {
        joined = false;
        for (long i = 1; i <= m_count; ++i) {
            if (mfJoinSegment(c, i) > 0) {
                c = i;
                msDrawSegment(c, kRed);
                joined = true;
                break;
            }
        }
    }
    cadstore::clsDataBase& db = store();
    if (const cadstore::clsFigure* f = db.Figure(segment(c).figure))
        db.gsSetLineAttribute(f->LineColor, f->LineType, f->LineWidth);
    // Nothing was joined, so the line stays as it is. Its used flag is set, and without zeroing
    // figure a later chain's marking loop would delete it too.
    if (m_n == 2) {
        first.figure = 0;
        return;
    }
    // Marks the originals for the deletion below. Zeroing the address keeps a later chain from
    // marking a deleted figure again.
    for (long i = 1; i <= m_count; ++i) {
        LineFrameSegment& seg = m_segments[static_cast<std::size_t>(i)];
        if (seg.used && seg.figure > 0) {
            db.gsSetMarkFigure(seg.figure, 1);
            seg.figure = 0;
        }
    }
    // Every drawing layer: the joined lines may lie on any of them.
    for (long layer = 1; layer <= 16; ++layer)
        db.gsDeleteMarkFigureAll(layer);
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(
        dynamic_cast<cadcontrol::clsCadMain&>(*m_root).slot(cadapi::SlotMakeFigure));
    if (!maker)
        throw vb::Error(91, "clsLineFrame", "Object variable or With block variable not set");
    // Two segments enclose no area, so three vertices make a polyline even if the last returns to
    // the first.
    if (m_n == 3) {
        maker->gsSetPolyline(m_n, m_x, m_y);
        return;
    }
    // Four sides of a square give five vertices, the last near the first: a gap of 6 at tolerance
    // 10 makes a polygon, a gap of exactly 10 a polyline.
    const double d = std::hypot(m_x[static_cast<std::size_t>(m_n)] - m_x[1], m_y[static_cast<std::size_t>(m_n)] - m_y[1]);
    db.gsSetFillAttribute(db.currentLine().LineColor, -1, 0);
    if (d >= m_tolerance)
        maker->gsSetPolyline(m_n, m_x, m_y);
    else
        maker->gsSetPolygon(m_n, m_x, m_y);
}

void clsLineFrame::gsLineToPolyCompaction(cadapi::CadRoot& root)
{
    begin(root, root.clsConvert()->intScaleRate() * 0.1);
    bool marked = true;
    // Three or more marked lines are needed to work on the marks; with two or fewer, all lines are
    // collected instead.
    if (mfCollectLines(true) <= 2) {
        marked = false;
        if (mfCollectLines(false) < 3)
            return;
    }
    const bool bar = m_count > 100;
    if (bar)
        root.gsDuringProcessWithMesAndBar("連続線分の多角形化", m_count);
    try {
        // Comes after collecting, which may depend on the marks, and before any chain, because
        // msBuildChain deletes whatever is marked.
        store().gsSetMarkAll(0);
        if (marked) {
            msBuildChain(mfStartSegment());
        } else {
            for (long i = 1; i <= m_count; ++i) {
                if (segment(i).used)
                    continue;
                if (bar)
                    root.gsDuringProcessChangeBar(i);
                msBuildChain(i);
            }
        }
    } catch (...) {
        if (bar)
            root.gsProcessEndWithMes();
        throw;
    }
    if (bar)
        root.gsProcessEndWithMes();
    refresh();
}

// ---- rounding ----

void clsLineFrame::CB_LineTypeOut(bool&, long, long, long, long lngFigAd, short, long lngCnt,
                                  const std::vector<double>& dblX, const std::vector<double>& dblY,
                                  const std::vector<double>& dblZ, const std::vector<short>&,
                                  const std::vector<long>& lngNumAdd)
{
    if (m_mode != Rounding)
        return;
    cadstore::clsDataBase& db = store();
    const cadstore::clsFigure* f = db.Figure(lngFigAd);
    if (!f)
        return;
    // Key, mark and z are handed back unchanged, so only x and y are rounded. The arrays are used
    // from index 1.
    const std::string key = f->Key.str();
    const short mark = f->Mark;
    const cadapi::Convert* convert = m_root->clsConvert();
    for (long i = 1; i <= lngCnt; ++i) {
        const auto k = static_cast<std::size_t>(i);
        double x = dblX[k], y = dblY[k];
        convert->gsRoundByScale(x, y);
        db.gfRenewNumberData(lngNumAdd[k], key, mark, x, y, dblZ[k]);
    }
}

void clsLineFrame::gfRoundingByScale(cadapi::CadRoot& root)
{
    begin(root, root.clsConvert()->intScaleRate() * 0.1);
    root.gsDuringProcessWithMesAndBar("縮尺率による丸め", store().FigureCount());
    try {
        store().gsSetMarkAll(0);
        // The mode must be set before the request, or CB_LineTypeOut returns without rounding.
        m_mode = Rounding;
        root.setSetCallBackClass(this);
        root.gsRequestCoordinateAll(cadapi::CbObject);
        m_mode = Idle;
        refresh();
    } catch (...) {
        m_mode = Idle;
        root.gsProcessEndWithMes();
        throw;
    }
    root.gsProcessEndWithMes();
}

long clsLineFrame::gsIntersectionAbsorption(cadapi::CadRoot& root)
{
    begin(root, root.clsConvert()->intScaleRate() * 0.1);
    return 0;
}

void clsLineFrame::gsCrosPoint(cadapi::CadRoot& root)
{
    // Ten times finer than the other operations: a rate of 100 gives 1 instead of 10.
    begin(root, root.clsConvert()->intScaleRate() / 100.0);
    if (mfCollectLines(false) < 1)
        return;
    root.gsDuringProcessWithMesAndBar("重複線分の削除", m_count);
    try {
        store().gsSetMarkAll(0);
        for (long i = 1; i <= m_count; ++i) {
            root.gsDuringProcessChangeBar(i);
            msDrawSegment(i, kRed);
        }
    } catch (...) {
        root.gsProcessEndWithMes();
        throw;
    }
    root.gsProcessEndWithMes();
    refresh();
}

} // namespace cadfiles
