#pragma once

// The previews of moved, rotated and scaled marked figures: a simplified
// copy of their outlines (at most 512 points with a pen code each, 1 move
// to the point, 2 draw a line to it) in the screen's user scale, filled once
// when an editing input starts and drawn through a transformation on every
// mouse move with the rubber band's exclusive-or pen.

#include "geometry/Point2D.h"

#include <vector>

namespace cadapi {
class CadRoot;
}
namespace gdi {
class PictureBox;
}

namespace cadengine {

class clsRBFreeFigure
{
public:
    static constexpr long kMaxPoints = 512;

    void gsSetClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsTerminateClass() { m_root = nullptr; }

    // Fills the outline list for a band type from the marked figures (of the
    // paste buffer for the paste band 301).
    void gsSetRBFigure(short intRubberBand);

    // Outlines in world coordinates.
    void CB_RBSetMarker(double x, double y);
    void CB_RBSetLine(double Xmin, double Ymin, double Xmax, double Ymax);
    void CB_RBSetBOX(double Xmin, double Ymin, double Xmax, double Ymax);
    void CB_RBSetTriangle(double xa, double ya, double xb, double yb, double xc, double yc);
    void CB_RBSetRegion(double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd);
    void CB_RBSetEllipse(double xc, double yc, double xl, double yl, double xs, double ys);
    void CB_RBSetEllipseArc(double xc, double yc, double xl, double yl, double xs, double ys, double s, double e);
    void CB_RBSetEllipsePolyArc(double xc, double yc, double xl, double yl, double xs, double ys, double s,
                                double e);
    void CB_RBSetPoly(long intCnt, const std::vector<double>& x, const std::vector<double>& y);
    void CB_RBSetDrawer(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

    // Drawing in the screen's user scale.
    void gsDrawMoveFigure(gdi::PictureBox& pb, double dblXm, double dblYm) const;
    void gsDrawRotateFigure(gdi::PictureBox& pb, double x1, double y1, double x2, double y2) const;
    void gsDrawScaleFigure(gdi::PictureBox& pb, short intRbType, double x1, double y1, double x2, double y2) const;
    // The paste buffer's figures with their lower-left corner at (x1, y1),
    // stretched to (x2, y2) unless that is the same point.
    void gsDrawPasteFigure(gdi::PictureBox& pb, double x1, double y1, double x2, double y2) const;
    // A dimension with extension lines being entered: the marks of its two
    // points and, once the second is fixed, its extension lines, its
    // dimension line (whose ends come back in x1 ... y2) and the box its
    // value will take.
    void gsDrawerFigure(gdi::PictureBox& pb, double& x1, double& y1, double& x2, double& y2, double x3, double y3,
                        long lngCnt) const;

    struct Point
    {
        double x, y;
        short pen;
    };
    const std::vector<Point>& outline() const { return m_points; }
    bool full() const { return static_cast<long>(m_points.size()) >= kMaxPoints; }

private:
    struct Ellipse;
    Ellipse ellipseOf(double xc, double yc, double xl, double yl, double xs, double ys) const;
    void put(const cad::Point2D& p, short pen);
    void add(double x, double worldY, short pen);
    void arc(double xc, double yc, double xl, double yl, double xs, double ys, double s, double e, bool sector);
    template <class Map> void drawList(gdi::PictureBox& pb, Map&& map) const;
    void msDrawValueBox(gdi::PictureBox& pb, cad::Point2D l, cad::Point2D r) const;

    cadapi::CadRoot* m_root = nullptr;
    std::vector<Point> m_points;
    double m_refX = 0, m_refY = 0;
    double m_width = 0, m_height = 0;
    // Lower-left corner of the outlines' range, in the screen's user scale.
    double m_minX = 0, m_minY = 0;
};

} // namespace cadengine
