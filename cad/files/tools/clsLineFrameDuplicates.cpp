// Duplicate line removal of the line clean-up tool: each marked line is
// compared with every line and edge of the drawing; a covered line is
// deleted, an overlapping one is merged into the other line.

#include "tools/clsLineFrame.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "store/clsDataBase.h"

#include <algorithm>
#include <cmath>

namespace cadfiles {

namespace {

// Distance from P to the segment A-B.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // Projects P onto the line through A and B. The clamp holds the foot between the two ends, so
    // past an end the distance is taken to that end: A (0, 0), B (10, 0) and P (13, 4) give t = 1
    // and distance 5. A segment of no length takes t = 0 and measures to A.
    double t = len2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Whether a line from (x1, y1) to (x2, y2) falls: x grows while y shrinks.
bool falling(double x1, double y1, double x2, double y2) { return (x2 - x1) * (y2 - y1) < 0; }

} // namespace

void clsLineFrame::gsDataCompaction(cadapi::CadRoot& root)
{
    // The tolerance is a tenth of the scale rate, so 1/50 gives 5. Extents, positions and overlaps
    // are all judged by it.
    begin(root, root.clsConvert()->intScaleRate() * 0.1);
    if (mfCollectLines(true) < 2)
        return;
    root.gsDuringProcessWithMesAndBar("重複線分の削除", m_count);
    try {
        cadstore::clsDataBase& db = store();
        // From here on a mark of 1 stands for a line to delete. The marks that chose the lines
        // must go first, or those figures would be skipped as candidates and then removed at the
        // end.
        db.gsSetMarkAll(0);
        for (long r = 1; r <= m_count; ++r) {
            root.gsDuringProcessChangeBar(r);
            msDrawSegment(r, 255);
            msCheckDuplicate(r);
            // Marked before the next line's turn and not after the loop: the callbacks hand over
            // each figure's mark, and a figure due for deletion must not count as cover for
            // another line.
            if (segment(r).used)
                db.gsSetMarkFigure(segment(r).figure, 1);
        }
        for (long layer = 1; layer <= 16; ++layer)
            db.gsDeleteMarkFigureAll(layer);
    } catch (...) {
        m_mode = Idle;
        root.gsProcessEndWithMes();
        throw;
    }
    root.gsProcessEndWithMes();
    refresh();
}

void clsLineFrame::msCheckDuplicate(long r)
{
    const LineFrameSegment& s = segment(r);
    // A line below the tolerance both ways has no usable direction and is left alone.
    if (s.width == 0 && s.height == 0)
        return;
    // setPoints has already turned small extents into 0, so with tolerance 5 a line from (0, 0) to
    // (200, 3) counts as Horizontal.
    m_mode = s.width == 0 ? Vertical : s.height == 0 ? Horizontal : Slanted;
    m_current = r;
    m_hit = false;
    m_root->setSetCallBackClass(this);
    try {
        m_root->gsRequestFigureAll(cadapi::CbObject);
    } catch (...) {
        // Back to Idle on failure too, so that a later edge callback is not compared with a stale
        // m_current.
        m_mode = Idle;
        throw;
    }
    m_mode = Idle;
}

void clsLineFrame::candidateEdge(long figure, short mark, double x1, double y1, double x2, double y2)
{
    // Relies on the order of the enum values: Slanted to Vertical are the three comparing modes.
    // The false lets an edge cover a line but not be lengthened by one.
    if (m_mode >= Slanted && m_mode <= Vertical && mark != 1 && !m_hit)
        msCompareSegment(figure, x1, y1, x2, y2, false);
}

void clsLineFrame::CB_PolyLine(bool&, long, long, long, long lngFigAd, short intMark, long intCnt,
                               const std::vector<double>& x, const std::vector<double>& y)
{
    // Points count from 1 and index 0 is a filler, so a single point gives no edge.
    for (long i = 2; i <= intCnt; ++i)
        candidateEdge(lngFigAd, intMark, x[i - 1], y[i - 1], x[i], y[i]);
}

void clsLineFrame::CB_Polygon(bool&, long, long, long, long lngFigAd, short intMark, long intCnt,
                              const std::vector<double>& x, const std::vector<double>& y, long)
{
    for (long i = 2; i <= intCnt; ++i)
        candidateEdge(lngFigAd, intMark, x[i - 1], y[i - 1], x[i], y[i]);
    if (intCnt >= 2)
        candidateEdge(lngFigAd, intMark, x[intCnt], y[intCnt], x[1], y[1]);
}

void clsLineFrame::CB_Triangle(bool&, long, long, long, long lngFigAd, short intMark, double x1, double y1,
                               double x2, double y2, double x3, double y3, long)
{
    candidateEdge(lngFigAd, intMark, x1, y1, x2, y2);
    candidateEdge(lngFigAd, intMark, x2, y2, x3, y3);
    candidateEdge(lngFigAd, intMark, x3, y3, x1, y1);
}

void clsLineFrame::CB_Quadrangle(bool&, long, long, long, long lngFigAd, short intMark, double x1, double y1,
                                 double x2, double y2, double x3, double y3, double x4, double y4, long)
{
    candidateEdge(lngFigAd, intMark, x1, y1, x2, y2);
    candidateEdge(lngFigAd, intMark, x2, y2, x3, y3);
    candidateEdge(lngFigAd, intMark, x3, y3, x4, y4);
    candidateEdge(lngFigAd, intMark, x4, y4, x1, y1);
}

void clsLineFrame::msCompareSegment(long figure, double x1, double y1, double x2, double y2, bool isLine)
{
    LineFrameSegment& r = m_segments[static_cast<std::size_t>(m_current)];
    // Compared with itself, the line would be fully covered and so deleted.
    if (figure == r.figure)
        return;
    const double t = m_tolerance;
    const double cminX = std::min(x1, x2), cmaxX = std::max(x1, x2);
    const double cminY = std::min(y1, y2), cmaxY = std::max(y1, y2);
    double cw = cmaxX - cminX, ch = cmaxY - cminY;
    if (cw < t)
        cw = 0;
    if (ch < t)
        ch = 0;
    // Quick rejection by extents, widened so that a gap within the tolerance still counts as
    // touching.
    if (!(r.maxX >= cminX - t && r.minX <= cmaxX + t && r.maxY >= cminY - t && r.minY <= cmaxY + t))
        return;
    // Covered: inside the candidate's widened extent and lying on it; the
    // extent alone would also take lines that merely cross it.
    if (cminX - t < r.minX && r.maxX < cmaxX + t && cminY - t < r.minY && r.maxY < cmaxY + t &&
        distanceToSegment(r.xs, r.ys, x1, y1, x2, y2) <= t && distanceToSegment(r.xe, r.ye, x1, y1, x2, y2) <= t) {
        r.used = true;
        m_hit = true;
        return;
    }
    // Merging moves the candidate's two points, which suits a plain line but would deform a larger
    // figure.
    if (!isLine)
        return;
    if (m_mode == Horizontal) {
        // The candidate takes over the joint x range at its own height. With tolerance 5, a line
        // (0, 0)-(100, 0) and a candidate (80, 2)-(200, 2) leave the candidate as (0, 2)-(200, 2),
        // and the current line is marked for deletion.
        if (ch <= t && std::abs(cminY - r.minY) <= t) {
            msRewriteLine(figure, std::min(cminX, r.minX), cminY, std::max(cmaxX, r.maxX), cminY);
            m_segments[static_cast<std::size_t>(m_current)].used = true;
            m_hit = true;
        }
        return;
    }
    if (m_mode == Vertical) {
        if (cw <= t && std::abs(cminX - r.minX) <= t) {
            msRewriteLine(figure, cminX, std::min(cminY, r.minY), cmaxX, std::max(cmaxY, r.maxY));
            m_segments[static_cast<std::size_t>(m_current)].used = true;
            m_hit = true;
        }
        return;
    }
    // Slanted: both lines must run the same way; a falling pair is compared
    // mirrored in y, so it is merged along its own direction.
    if (cw < t || ch < t)
        return;
    const bool down = falling(r.xs, r.ys, r.xe, r.ye);
    if (down != falling(x1, y1, x2, y2))
        return;
    const double m = down ? -1 : 1;
    LineFrameSegment rr = r;
    rr.ys = m * r.ys;
    rr.ye = m * r.ye;
    rr.minY = std::min(rr.ys, rr.ye);
    rr.maxY = std::max(rr.ys, rr.ye);
    // Mirroring swaps the bounds: a range of 0 to 100 becomes -100 to 0.
    const double mminY = down ? -cmaxY : cminY, mmaxY = down ? -cminY : cmaxY;
    // Neither width can be 0 here: cw passed the check above, and r is Slanted. Taken from
    // extents, both slopes are positive whatever the order of the end points.
    const double sc = ch / cw, sr = r.height / r.width;
    if (std::abs(sc - sr) > t)
        return;
    // The heights at which the lines would cross x = 0; they tell parallel lines lying apart from
    // lines in one row.
    const double ic = mminY - cminX * sc, ir = rr.ys - rr.xs * sr;
    if (std::abs(ic - ir) > t)
        return;
    if (!mfEndsOutside(rr, cminX, mminY, cmaxX, mmaxY))
        return;
    const double nx1 = std::min({cminX, cmaxX, rr.xs, rr.xe}), nx2 = std::max({cminX, cmaxX, rr.xs, rr.xe});
    const double ny1 = std::min({mminY, mmaxY, rr.ys, rr.ye}), ny2 = std::max({mminY, mmaxY, rr.ys, rr.ye});
    // Multiplying by m again undoes the mirroring. The falling lines (0, 100)-(100, 0) and (80,
    // 20)-(200, -100) span x 0 to 200 and mirrored y -100 to 100, so the result is (0, 100)-(200,
    // -100).
    msRewriteLine(figure, nx1, m * ny1, nx2, m * ny2);
    m_segments[static_cast<std::size_t>(m_current)].used = true;
    m_hit = true;
}

bool clsLineFrame::mfPointOutside(double px, double py, double ax, double ay, double bx, double by) const
{
    const double len = std::hypot(bx - ax, by - ay);
    if (len == 0)
        return false;
    // Position of P along A-B, measured from A; the distance across is ignored. With length 100
    // and tolerance 5, positions -5 and 105 are outside while 104 is still inside.
    const double p = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / len;
    return p <= -m_tolerance || p >= len + m_tolerance;
}

bool clsLineFrame::mfEndsOutside(const LineFrameSegment& r, double cminX, double cminY, double cmaxX,
                                 double cmaxY) const
{
    // Tested both ways round, as either line may be the longer one. The candidate's lower left and
    // upper right corners are its real ends because falling pairs arrive mirrored.
    return mfPointOutside(r.xs, r.ys, cminX, cminY, cmaxX, cmaxY) ||
           mfPointOutside(r.xe, r.ye, cminX, cminY, cmaxX, cmaxY) ||
           mfPointOutside(cminX, cminY, r.xs, r.ys, r.xe, r.ye) ||
           mfPointOutside(cmaxX, cmaxY, r.xs, r.ys, r.xe, r.ye);
}

void clsLineFrame::msRewriteLine(long figure, double xs, double ys, double xe, double ye)
{
    cadstore::clsDataBase& db = store();
    const cadstore::clsFigure* f = db.Figure(figure);
    if (!f || f->FID != cadstore::FidLine)
        return;
    const long first = f->N_Node;
    const cadstore::clsNumber* p1 = db.Number(first);
    if (!p1)
        return;
    const long second = p1->N_Next;
    // Key, mark and Z are handed back unchanged, so just x and y move. The link to the second
    // point was read before this call.
    db.gfRenewNumberData(first, p1->Key.str(), p1->Mark, xs, ys, p1->Z);
    if (const cadstore::clsNumber* p2 = db.Number(second))
        db.gfRenewNumberData(second, p2->Key.str(), p2->Mark, xe, ye, p2->Z);
    // If the lengthened line was collected as well, its stored extent must follow, or its own turn
    // in gsDataCompaction would compare the old length.
    for (long i = 1; i <= m_count; ++i) {
        LineFrameSegment& s = m_segments[static_cast<std::size_t>(i)];
        if (s.figure != figure)
            continue;
        setPoints(s, xs, ys, xe, ye);
        break;
    }
}

} // namespace cadfiles
