#pragma once

// The line clean-up tool of the Tool group: joins touching lines of equal
// type, width and colour into polylines and polygons, rounds every point to
// the drawing scale, and removes or merges duplicate lines. One object serves
// one command: it makes itself the store's callback object while it walks
// the figures and changes the drawing directly (no undo step).

#include "store/CallbackReceiver.h"

#include <vector>

namespace cadapi {
class CadRoot;
}
namespace cadstore {
class clsDataBase;
}

namespace cadfiles {

struct LineFrameSegment
{
    long figure = 0; // 0 once marked for deletion or kept
    double xs = 0, ys = 0, xe = 0, ye = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double width = 0, height = 0; // 0 when below the tolerance
    short lineType = 0;
    short lineWidth = 0;
    long lineColor = 0;
    bool used = false;
};

class clsLineFrame : public cadstore::CallbackReceiver
{
public:
    enum Mode : short { Idle = 0, Collect = 1, Slanted = 2, Horizontal = 3, Vertical = 4, Rounding = 101 };

    void gfRoundingByScale(cadapi::CadRoot& root);
    long gsIntersectionAbsorption(cadapi::CadRoot& root);
    void gsLineToPolyCompaction(cadapi::CadRoot& root);
    void gsCrosPoint(cadapi::CadRoot& root);
    void gsDataCompaction(cadapi::CadRoot& root);

    void CB_Line(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                 double dblXs, double dblYs, double dblXe, double dblYe) override;
    void CB_PolyLine(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                     long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY) override;
    void CB_Polygon(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                    long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY,
                    long lngFillStyle) override;
    void CB_Triangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                     double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                     long lngFillStyle) override;
    void CB_Quadrangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                       double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                       double dblX4, double dblY4, long lngFillStyle) override;
    void CB_LineTypeOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intFID,
                        long lngCnt, const std::vector<double>& dblX, const std::vector<double>& dblY,
                        const std::vector<double>& dblZ, const std::vector<short>& intNID,
                        const std::vector<long>& lngNumAdd) override;

    Mode mode() const { return m_mode; }
    long segmentCount() const { return m_count; }
    const LineFrameSegment& segment(long i) const { return m_segments[static_cast<std::size_t>(i)]; }

private:
    cadstore::clsDataBase& store();
    void begin(cadapi::CadRoot& root, double tolerance);
    long mfCollectLines(bool marked);
    void msAddSegment(long figure, double xs, double ys, double xe, double ye);
    // The points, extent, width and height of a segment (below the tolerance 0).
    void setPoints(LineFrameSegment& s, double xs, double ys, double xe, double ye) const;
    void msDrawSegment(long index, long color);
    long mfStartSegment() const;
    void msBuildChain(long start);
    long mfJoinSegment(long current, long candidate);
    void refresh();

    // Duplicate removal.
    void msCheckDuplicate(long r);
    void msCompareSegment(long figure, double x1, double y1, double x2, double y2, bool isLine);
    void msRewriteLine(long figure, double xs, double ys, double xe, double ye);
    bool mfEndsOutside(const LineFrameSegment& r, double cminX, double cminY, double cmaxX, double cmaxY) const;
    bool mfPointOutside(double px, double py, double ax, double ay, double bx, double by) const;
    void candidateEdge(long figure, short mark, double x1, double y1, double x2, double y2);

    cadapi::CadRoot* m_root = nullptr;
    Mode m_mode = Idle;
    long m_capacity = 1000;
    long m_count = 0;
    std::vector<LineFrameSegment> m_segments;
    long m_current = 0;
    double m_tolerance = 0;
    // The chain being built: vertices 1..n.
    std::vector<double> m_x, m_y;
    long m_n = 0;
    // Set by the first covering or merging candidate; the store walks on
    // whatever a callback does with its stop flag, so later candidates of the
    // same walk are ignored through this one.
    bool m_hit = false;
};

} // namespace cadfiles
