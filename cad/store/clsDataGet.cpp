/*
 * Reads the layer, figure, point and text rings of a store and reports what it finds as events to
 * m_events, changing nothing in the store itself. The searches over the drawing go through walk,
 * which picks layers by a test and hands each figure to a callback; the callback then calls
 * points, texts or coordinates, or reports a range. The stores come in with each call as a
 * StoreSet, so between calls the object holds only its event receiver and the m_points buffer. A
 * completion event follows the data events, and without a receiver the rings are walked silently.
 */
#include "store/clsDataGet.h"

namespace cadstore {

namespace {

// FigureRange is filled by position: the three maxima come first, then the three minima, so a
// change to its field order must be repeated here.
FigureRange rangeOf(const clsFigure& f) { return FigureRange{f.Xmax, f.Ymax, f.zmax, f.Xmin, f.Ymin, f.zmin}; }
bool everyLayer(const clsLayer&) { return true; }

} // namespace

// Goes round one ring of layers from start, and for each layer that passes the test first descends
// into its child ring and then visits its own figures. A layer that fails hides its whole subtree,
// since its children are not looked at. start must address a layer, because it is read before any
// check.
void clsDataGet::walk(long start, const StoreSet& s, const LayerTest& test, const FigureVisit& visit,
                      const RingDone& ringDone)
{
    long at = start;
    // The bound caps the number of steps, so a ring whose links never lead back to start still
    // ends.
    for (long n = 0; n < s.layerBound(); ++n) {
        const bool pass = test(s.layer(at));
        if (pass && s.layer(at).L_Child >= 1)
            walk(s.layer(at).L_Child, s, test, visit, ringDone);
        if (pass && s.layer(at).Fig >= 1) {
            long f = s.layer(at).Fig;
            for (long k = 0; k < s.figureBound(); ++k) {
                const long next = s.figure(f).F_Next;
                visit(at, f); // the next address is read before the figure is reported
                // The figure ring is closed: coming back to the layer's head figure ends it, as
                // does an address below 1.
                if (next == s.layer(at).Fig || next < 1)
                    break;
                f = next;
            }
        }
        at = s.layer(at).L_Next;
        if (at == start || at < 1)
            break;
    }
    // ringDone is handed down to the recursive calls, so it runs once for every ring, inner rings
    // first. A root ring with one child ring below it gives two calls.
    if (ringDone)
        ringDone();
}

// Takes the layer from the figure's own Parent link, so it also works for a figure that was not
// reached through walk.
FigurePos clsDataGet::posOf(long figAdd, const StoreSet& s) const
{
    const clsLayer& l = s.layer(s.figure(figAdd).Parent);
    return FigurePos{l.Layer, l.Level, l.Place, figAdd};
}

// Reports the points of one figure that pass the test, in ring order from N_Node; a figure without
// points gives no event. The position is looked up once, as all points share the figure's layer.
void clsDataGet::points(long figAdd, const StoreSet& s, const std::function<bool(const clsNumber&)>& test)
{
    const long first = s.figure(figAdd).N_Node;
    if (first < 1)
        return;
    const FigurePos pos = posOf(figAdd, s);
    long p = first;
    for (long k = 0; k < s.pointBound(); ++k) {
        const clsNumber& n = s.point(p);
        if (test(n) && m_events) {
            // flag is not read after the event, so setting it does not end the ring early.
            bool flag = false;
            m_events->NUMBERDATAOUTPUT(pos.Layer, pos.Level, pos.Place, p, n.NID, n.Key, n.Mark, n.x,
                                       n.Y, n.Z, flag);
        }
        // The link is fetched by address again after the event instead of through n, so it does
        // not rely on n still being valid once a listener has run.
        p = s.point(p).N_Next;
        if (p == first || p < 1)
            break;
    }
}

// Works as points does, but on the text ring that starts at C_Node.
void clsDataGet::texts(long figAdd, const StoreSet& s, const std::function<bool(const clsCharacter&)>& test)
{
    const long first = s.figure(figAdd).C_Node;
    if (first < 1)
        return;
    const FigurePos pos = posOf(figAdd, s);
    long c = first;
    for (long k = 0; k < s.textBound(); ++k) {
        const clsCharacter& t = s.text(c);
        if (test(t) && m_events) {
            bool flag = false;
            m_events->CHARACTERDATAOUTPUT(pos.Layer, pos.Level, pos.Place, c, t.Key, t.Mark, t.text, flag);
        }
        c = s.text(c).C_Next;
        if (c == first || c < 1)
            break;
    }
}

// Reports one figure's geometry in one of two forms: line types as arrays of points, circle types
// as a fixed set of points. A figure whose FID belongs to neither group is passed over without an
// event.
void clsDataGet::coordinates(long figAdd, const StoreSet& s)
{
    const clsFigure& f = s.figure(figAdd);
    const short fid = f.FID;
    const bool lineType = (fid >= 1001 && fid <= 1006) || fid == FidText || fid == FidDimension ||
                          fid == FidDrawer || fid == FidPicture || fid == FidDataBase;
    const bool circleType = fid >= 1511 && fid <= 1516;
    if (!lineType && !circleType)
        return;
    const FigurePos pos = posOf(figAdd, s);
    bool flag = false;
    if (lineType) {
        // m_points is one buffer refilled for each line-type figure, so its arrays describe only
        // the latest one. A search started from inside the event would overwrite them.
        LineTypePoints& l = m_points;
        l.Cnt = 0;
        // Element 0 of each array is a filler, so the points sit at 1 to Cnt and the arrays are
        // Cnt + 1 long.
        l.x.assign(1, 0.0);
        l.Y.assign(1, 0.0);
        l.Z.assign(1, 0.0);
        l.NID.assign(1, 0);
        l.NumAdd.assign(1, 0);
        // Every point is reported; a long polyline is not cut short.
        long p = f.N_Node;
        // A figure with no points skips the loop and is still reported, with Cnt 0.
        for (long k = 0; p >= 1 && k < s.pointBound(); ++k) {
            const clsNumber& n = s.point(p);
            l.x.push_back(n.x);
            l.Y.push_back(n.Y);
            l.Z.push_back(n.Z);
            l.NID.push_back(n.NID);
            l.NumAdd.push_back(p);
            ++l.Cnt;
            p = n.N_Next;
            if (p == f.N_Node)
                break;
        }
        // Closed outlines get their first point again at the end, so drawing from point to point
        // closes the shape. A triangle with 3 stored points is reported with Cnt 4, where point 4
        // has the coordinates and address of point 1 but NID 1003.
        if (l.Cnt >= 1 && (fid == FidTriangle || fid == FidRect || fid == FidPolygon || fid == FidText)) {
            l.x.push_back(l.x[1]);
            l.Y.push_back(l.Y[1]);
            l.Z.push_back(l.Z[1]);
            l.NID.push_back(1003);
            l.NumAdd.push_back(l.NumAdd[1]);
            ++l.Cnt;
        }
        if (m_events)
            m_events->FigureLineTypeOutput(pos, fid, l, flag);
        return;
    }
    CircleTypePoint c[4];
    long p = f.N_Node;
    // Full circles and ellipses have 3 points, the other circle types 4. The ring must hold that
    // many, as this loop checks neither the addresses nor the return to the first point.
    const int count = (fid == FidCircle || fid == FidEllipse) ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        const clsNumber& n = s.point(p);
        c[i] = CircleTypePoint{n.x, n.Y, n.Z, n.NID, p};
        p = n.N_Next;
    }
    // With only 3 points the fourth is filled with -1, so its address of -1 tells a listener that
    // there is none.
    if (count == 3)
        c[3] = CircleTypePoint{-1, -1, -1, -1, -1};
    if (m_events)
        m_events->FigureCircleTypeOutput(pos, fid, c[0], c[1], c[2], c[3].x, c[3].Y, c[3].NID, c[3].NumAdd, flag);
}

// The completion event is raised here after the whole walk, not through ringDone, so it comes once
// however many child rings there are.
void clsDataGet::gsAllNumberOutput(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { points(f, s, [](const clsNumber&) { return true; }); }, {});
    if (m_events) m_events->SearchAllNumberComplet();
}

// Tests the mark of each point, not that of its figure. Marks other than 0 and 1 appear in neither
// this search nor the unmarked one.
void clsDataGet::gsMarkNumberOutput(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { points(f, s, [](const clsNumber& n) { return n.Mark == 1; }); }, {});
    if (m_events) m_events->SearchMarkNumberComplet();
}

void clsDataGet::gsNoMarkNumberOutput(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { points(f, s, [](const clsNumber& n) { return n.Mark == 0; }); }, {});
    if (m_events) m_events->SearchNoMarkNumberComplet();
}

// Handles a single figure without a walk, and raises no completion event.
void clsDataGet::gsOutputSelectFigureNumElementS(long lngFigAdd, const StoreSet& s)
{
    points(lngFigAdd, s, [](const clsNumber&) { return true; });
}

void clsDataGet::gsAllCharOutputOrder(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { texts(f, s, [](const clsCharacter&) { return true; }); }, {});
    if (m_events) m_events->SearchAllCharacterComplet();
}

void clsDataGet::gsMarkCharOutPutOrder(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { texts(f, s, [](const clsCharacter& c) { return c.Mark == 1; }); }, {});
    if (m_events) m_events->SearchMarkCharacterComplet();
}

void clsDataGet::gsNoMarkCharOutPutOrder(long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { texts(f, s, [](const clsCharacter& c) { return c.Mark == 0; }); }, {});
    if (m_events) m_events->SearchNoMarkCharacterComplet();
}

void clsDataGet::gsSearchFigureAll(long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer, [&](long, long f) { coordinates(f, s); }, {});
    if (m_events) m_events->SearchFigureAllComplet();
}

// A LayerNo below 1 admits every layer. Otherwise a nested layer is reached only if all layers
// above it carry the same number, because walk does not descend below a layer that fails.
void clsDataGet::gsSearchFigureLayer(long Root, long LayerNo, const StoreSet& s)
{
    walk(Root, s, [LayerNo](const clsLayer& l) { return LayerNo < 1 || l.Layer == LayerNo; },
         [&](long, long f) { coordinates(f, s); }, {});
    if (m_events) m_events->SearchFigureLayerComplet(LayerNo);
}

// Reports ranges for figures of any FID, including those coordinates passes over. The completion
// event goes through ringDone, so it is raised for each child ring as well as for the root ring,
// which comes last.
void clsDataGet::gsSearchFigureRangeAll(long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer,
         [&](long lay, long f) {
             const clsLayer& l = s.layer(lay);
             const clsFigure& fig = s.figure(f);
             bool flag = false;
             if (m_events)
                 m_events->FigureRangeOutPut(FigurePos{l.Layer, l.Level, l.Place, f}, fig.FID, rangeOf(fig), flag);
         },
         [&] { if (m_events) m_events->SearchFigureRangeAllComplet(); });
}

// Unlike gsSearchFigureLayer, a LayerNo below 1 is not a wildcard here; it is compared like any
// other number. Completion is again raised per ring.
void clsDataGet::gsSearchFigureLayerRange(long Root, long LayerNo, const StoreSet& s)
{
    walk(Root, s, [LayerNo](const clsLayer& l) { return l.Layer == LayerNo; },
         [&](long lay, long f) {
             const clsLayer& l = s.layer(lay);
             const clsFigure& fig = s.figure(f);
             bool flag = false;
             if (m_events)
                 m_events->FigureRangeOutPut(FigurePos{l.Layer, l.Level, l.Place, f}, fig.FID, rangeOf(fig), flag);
         },
         [&] { if (m_events) m_events->SearchFigureRangeLayerComplet(LayerNo); });
}

// Here completion is raised once, after the walk, unlike in the range searches over all marks.
void clsDataGet::gsSearchMarkFigureRange(long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer,
         [&](long lay, long f) {
             const clsFigure& fig = s.figure(f);
             if (fig.Mark != 1 || !m_events)
                 return;
             const clsLayer& l = s.layer(lay);
             bool flag = false;
             m_events->MarkFigureRangeOutput(FigurePos{l.Layer, l.Level, l.Place, f}, fig.FID, rangeOf(fig), flag);
         },
         {});
    if (m_events) m_events->SearchMarkFigureRangeComplet();
}

void clsDataGet::gsSearchNoMarkFigureRange(long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer,
         [&](long lay, long f) {
             const clsFigure& fig = s.figure(f);
             if (fig.Mark != 0 || !m_events)
                 return;
             const clsLayer& l = s.layer(lay);
             bool flag = false;
             m_events->NoMarkFigureRangeOutput(FigurePos{l.Layer, l.Level, l.Place, f}, fig.FID, rangeOf(fig), flag);
         },
         {});
    if (m_events) m_events->SearchNoMarkFigureRangeComplet();
}

// Merges the ranges of all figures with the given mark. For marks other than 0 and 1 the walk
// still runs but nothing is reported.
void clsDataGet::gsSearchFigureRangeTotal(long Root, const StoreSet& s, short intMark)
{
    // The limits start reversed so that the first matching figure replaces them. If none matches,
    // the total is reported with each maximum at -1e15 and each minimum at 1e15, so a maximum
    // below its minimum means empty.
    FigureRange total{-1e15, -1e15, -1e15, 1e15, 1e15, 1e15};
    bool flag = false;
    walk(Root, s, everyLayer,
         [&](long, long f) {
             const clsFigure& fig = s.figure(f);
             if (fig.Mark != intMark)
                 return;
             if (fig.Xmax > total.MaxX) total.MaxX = fig.Xmax;
             if (fig.Ymax > total.MaxY) total.MaxY = fig.Ymax;
             if (fig.zmax > total.MaxZ) total.MaxZ = fig.zmax;
             if (fig.Xmin < total.MinX) total.MinX = fig.Xmin;
             if (fig.Ymin < total.MinY) total.MinY = fig.Ymin;
             if (fig.zmin < total.MinZ) total.MinZ = fig.zmin;
         },
         [&] {
             if (!m_events) return;
             if (intMark == 1) m_events->MarkTotalFigureRangeOutput(total, flag);
             else if (intMark == 0) m_events->NoMarkTotalFigureRangeOutput(total, flag);
         });
    if (!m_events) return;
    if (intMark == 1) m_events->SearchMarkTotalFigureRangeComplet();
    else if (intMark == 0) m_events->SearchNoMarkTotalFigureRangeComplet();
}

// Finds a layer by number, level and place and answers through GetLayerInfo. The three references
// are only raised to at least 1; the result is not written back to them.
void clsDataGet::gsLayerInfoOutput(long Root, long& LayerNo, long& LevelNo, long& PlaceNo, const StoreSet& s)
{
    if (LayerNo < 1) LayerNo = 1;
    if (LevelNo < 1) LevelNo = 1;
    if (PlaceNo < 1) PlaceNo = 1;
    long at = Root;
    // Climbs while the starting layer is deeper than the wanted level. Running out of parents, or
    // arriving at Root again, ends the search without an event.
    for (long n = 0; s.layer(at).Level > LevelNo; ++n) {
        at = s.layer(at).L_Parent;
        if (at < 1 || at == Root || n > s.layerBound())
            return;
    }
    long found = -1;
    {
        long cur = at;
        for (long n = 0; n < s.layerBound(); ++n) {
            if (s.layer(cur).Layer == LayerNo) {
                found = cur;
                break;
            }
            cur = s.layer(cur).L_Next;
            if (cur == at || cur < 1)
                break;
        }
    }
    // An unknown layer number gives no event at all, whereas a missing level or place is still
    // reported, with -1 in its stead.
    if (found < 1)
        return;
    long base = found;
    bool levelFound = false;
    // Goes down through the L_Child links only, without looking at siblings, which the place
    // search below covers. If the level is not met, base stays at the layer found by number.
    for (long cur = found, n = 0; cur >= 1 && n < s.layerBound(); ++n) {
        const clsLayer& l = s.layer(cur);
        if (l.Layer == LayerNo && l.Level == LevelNo) {
            base = cur;
            levelFound = true;
            break;
        }
        cur = l.L_Child;
    }
    long result = base;
    bool placeFound = false;
    // Goes round the ring of base for the wanted place. Asking for place 5 where the ring ends at
    // 2 leaves result at base, reported with its real level and place -1.
    for (long cur = base, n = 0; n < s.layerBound(); ++n) {
        const clsLayer& l = s.layer(cur);
        if (l.Layer == LayerNo && l.Level == LevelNo && l.Place == PlaceNo) {
            result = cur;
            placeFound = true;
            break;
        }
        cur = l.L_Next;
        if (cur == base || cur < 1)
            break;
    }
    const clsLayer& r = s.layer(result);
    bool flag = false;
    if (m_events)
        m_events->GetLayerInfo(result, r.Layer, levelFound ? r.Level : -1, placeFound ? r.Place : -1,
                               r.Key, r.Name, flag);
}

// Compares the key of each point, not that of the figure it belongs to; completion follows even
// when nothing matched.
void clsDataGet::gsSameKeyNumberOutput(const std::string& strKey, long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { points(f, s, [&](const clsNumber& n) { return n.Key == strKey; }); }, {});
    if (m_events) m_events->SearchSameKeyNumberComplet();
}

void clsDataGet::gsNotSameKeyNumberOutput(const std::string& strKey, long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { points(f, s, [&](const clsNumber& n) { return n.Key != strKey; }); }, {});
    if (m_events) m_events->SearchNoSameKeyNumberComplet();
}

void clsDataGet::gsSameKeyCharacterOutput(const std::string& strKey, long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { texts(f, s, [&](const clsCharacter& c) { return c.Key == strKey; }); }, {});
    if (m_events) m_events->SearchSameKeyCharacterComplet();
}

void clsDataGet::gsNotSameKeyCharacterOutput(const std::string& strKey, long lngRoot, const StoreSet& s)
{
    walk(lngRoot, s, everyLayer, [&](long, long f) { texts(f, s, [&](const clsCharacter& c) { return c.Key != strKey; }); }, {});
    if (m_events) m_events->SearchNoSameKeyCharacterComplet();
}

// Compares the figure's own key and reports matches through coordinates, so they arrive as the
// same line and circle events as in gsSearchFigureAll.
void clsDataGet::gsSearchSameFigureKey(const std::string& strKey, long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer, [&](long, long f) { if (s.figure(f).Key == strKey) coordinates(f, s); }, {});
    if (m_events) m_events->SearchSameFigureKeyComplet();
}

void clsDataGet::gsSearchNotSameFigureKey(const std::string& strKey, long Root, const StoreSet& s)
{
    walk(Root, s, everyLayer, [&](long, long f) { if (s.figure(f).Key != strKey) coordinates(f, s); }, {});
    if (m_events) m_events->SearchNotSameFigureKeyComplet();
}

} // namespace cadstore
