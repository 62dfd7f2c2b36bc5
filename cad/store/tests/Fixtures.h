/*
 * Puts simple figures into a figure store, chooses the layer that later figures go to, reads a
 * figure's points back and logs the store's events as text. The insert helpers return the number
 * the store hands back, which the insertion tests use as a layer node; the figure is then found
 * through that node's Fig, and its number is what the ring reader takes. The recorder turns each
 * event into a log line and keeps the latest list, angles and texts, so a test can compare both
 * order and content.
 */
#pragma once

// Small builders and recorders shared by the figure store tests.

#include "store/clsDataBase.h"

#include <string>
#include <vector>

namespace cadstore::test {

// A line of two points at (x1, y1)-(x2, y2) with the usual roles.
inline long addLine(clsDataBase& db, double x1, double y1, double x2, double y2)
{
    // Codes 1002 and 1005 mark the first and last point, the same pair a longer polyline carries
    // at its ends. Z is 0 on both.
    return db.gfSetLine(FidLine, PointIn{x1, y1, 0, 1002}, PointIn{x2, y2, 0, 1005});
}

// Point i lies at (i, i % 7, 0), so n = 4 gives (1,1) to (4,4), while y drops back to 0 at i = 7.
// Up to six points the figure is a straight diagonal, and its range is easy to state by hand.
inline long addPolyLine(clsDataBase& db, long n, short fid = FidPolyLine)
{
    // Index 0 is filler: the store reads points 1 to n, so each array holds n + 1 entries.
    std::vector<double> x{0}, y{0}, z{0};
    std::vector<short> nid{0};
    for (long i = 1; i <= n; ++i) {
        x.push_back(static_cast<double>(i));
        y.push_back(static_cast<double>(i % 7));
        z.push_back(0);
        // The first-point test comes before the last-point test, so a single point gets 1002 and
        // no 1005.
        nid.push_back(i == 1 ? 1002 : i == n ? 1005 : 1003);
    }
    // Any fid other than FidPolyLine goes to the polygon call with the same arrays.
    return fid == FidPolyLine ? db.gfSetPolyLine(fid, x, y, z, nid, n) : db.gfSetPolygon(fid, x, y, z, nid, n);
}

// A negative place means "choose one": at level 1 it becomes the layer number, deeper it becomes
// 1. So layer 5 alone gives 5, 1, 5, and layer 4 with level 2 gives 4, 2, 1.
inline void toLayer(clsDataBase& db, long layer, long level = 1, long place = -1)
{
    // The store takes these by reference and may write corrected numbers back, so it needs
    // variables; the corrections are dropped here.
    long l = layer, v = level, p = place < 0 ? (level == 1 ? layer : 1) : place;
    db.gsSetLayerAttribute(l, v, p);
}

// Points of a figure in ring order, as NID codes.
inline std::vector<short> ringNids(clsDataBase& db, long fig)
{
    std::vector<short> out;
    // The figure must exist and have at least one point, as neither lookup is checked for null.
    const long first = db.Figure(fig)->N_Node;
    long p = first;
    do {
        out.push_back(db.Number(p)->NID);
        // The size limit ends the walk at 100000 entries if the links never lead back to the first
        // point, so a broken ring gives a wrong list instead of an endless loop.
        p = db.Number(p)->N_Next;
    } while (p != first && out.size() < 100000);
    return out;
}

// Records the database events it hears as short lines.
class Recorder : public DataBaseEvents
{
public:
    // Paint events add to both lists, completion events to the log alone, so the indexes of the
    // two drift apart once a completion has been logged.
    std::vector<std::string> log;
    std::vector<long> figures;

    void note(const std::string& what, const FigurePos& p)
    {
        log.push_back(what + " " + std::to_string(p.Layer) + "." + std::to_string(p.Level) + "." +
                      std::to_string(p.Place) + " #" + std::to_string(p.FigAdd));
        figures.push_back(p.FigAdd);
    }
    // Marker, line and polyline set the flag to true; the other paint events leave it as the
    // caller passed it.
    void PaintMarker(const FigurePos& p, const PointBlock&, const LineAttr&, bool& f) override { note("Marker", p); f = true; }
    void PaintLine(const FigurePos& p, const PointBlock&, const PointBlock&, const LineAttr&, bool& f) override { note("Line", p); f = true; }
    void PaintPolyLine(const FigurePos& p, const PointList& l, const LineAttr&, bool& f) override { note("PolyLine", p); lastList = l; f = true; }
    void PaintTriangle(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Triangle", p); }
    void PaintRect(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Rect", p); }
    void PaintPolygon(const FigurePos& p, const PointList& l, const LineAttr&, bool&) override { note("Polygon", p); lastList = l; }
    void PaintCircle(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Circle", p); }
    void PaintArc(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const AnglePoint&, const LineAttr&, bool&) override { note("Arc", p); }
    void PaintShutArc(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const AnglePoint&, const LineAttr&, bool&) override { note("ShutArc", p); }
    void PaintEllipse(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Ellipse", p); }
    // Of the arc events, this one alone keeps its angles.
    void PaintEllipseArc(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const AnglePoint& g, const LineAttr&, bool&) override { note("EllipseArc", p); lastAngles = g; }
    void PaintShutEllipseArc(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const AnglePoint&, const LineAttr&, bool&) override { note("ShutEllipseArc", p); }
    void PaintText(const FigurePos& p, const std::string& t, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const FontAttr&, bool&) override { note("Text", p); lastText = t; }
    void PaintDimension(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Dimension", p); }
    void PaintDrawer(const FigurePos& p, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, bool&) override { note("Drawer", p); }
    void PaintPictureFile(const FigurePos& p, const std::string& t, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, bool&) override { note("Picture", p); lastText = t; }
    void PaintDBData(const FigurePos& p, const RefTexts& t, const PointBlock&, const PointBlock&, const PointBlock&, const PointBlock&, const LineAttr&, const FontAttr&, bool&) override { note("DBData", p); lastRefs = t; }
    void OutPutAllFigureComplet() override { log.push_back("AllComplet"); }
    void OutPutMarkFigureComplet() override { log.push_back("MarkComplet"); }
    void OutPutNoMarkFigureComplet() override { log.push_back("NoMarkComplet"); }
    void OutPutSelectLayerComplet() override { log.push_back("SelectLayerComplet"); }
    void OutPutSameFigureKeyComplet() override { log.push_back("SameKeyComplet"); }
    void OutPutNotSameFigureKeyComplet() override { log.push_back("NotSameKeyComplet"); }
    void CopyMarkFigureToPasteComplet() override { log.push_back("CopyComplet"); }
    void DirectionMenuCheck() override { log.push_back("DirectionMenuCheck"); }

    // These keep the values of the latest event that carries them and are not cleared in between.
    // Polyline and polygon share the list, text and picture share the string, so the log is needed
    // to tell which event a value came from.
    PointList lastList;
    AnglePoint lastAngles;
    std::string lastText;
    RefTexts lastRefs;
};

} // namespace cadstore::test
