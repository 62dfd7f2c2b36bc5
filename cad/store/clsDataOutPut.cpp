/*
 * Turns stored figures into draw events. Each public method makes a selection, runs layerWalk or
 * keyWalk, or goes straight to one figure, and then raises its completion event; an exception on
 * the way skips that event. Both walks hand the chosen figures to dispatch, which gathers points
 * and texts by kind and calls the matching event. The point list and the early-stop pair m_more
 * and m_stopped belong to the object, so one object serves one walk at a time.
 */
#include "store/clsDataOutPut.h"

#include <algorithm>

namespace cadstore {

namespace {

PointBlock block(const clsNumber& p) { return PointBlock{p.x, p.Y, p.Z, p.NID, p.Mark}; }

LineAttr lineOf(const clsFigure& f)
{
    return LineAttr{f.LineColor, f.LineType, f.LineWidth, f.ForeColor, f.BackColor, f.Pattern};
}

FontAttr fontOf(const clsFigure& f)
{
    return FontAttr{f.FontColor, f.FontName, f.FontBold, f.FontItalic, f.FontStrikethru, f.FontSize, f.FontUnderLine};
}

} // namespace

void clsDataOutPut::gsAllFigureOutput(long lngRoot, const StoreSet& s)
{
    layerWalk(lngRoot, -1, -1, s);
    if (m_events) m_events->OutPutAllFigureComplet();
}

void clsDataOutPut::gsMarkFigureOutput(long lngRoot, const StoreSet& s)
{
    layerWalk(lngRoot, -1, 1, s);
    if (m_events) m_events->OutPutMarkFigureComplet();
}

void clsDataOutPut::gsMarkFigureOutputWhile(long lngRoot, const StoreSet& s, const std::function<bool()>& more)
{
    // The pointer refers to the caller's function and is good only during this call, which is why
    // the guard below must clear it.
    m_more = &more;
    m_stopped = false;
    // Clears both fields on a normal return and on an exception alike. Otherwise a later plain
    // walk could call a function that is gone, or quit early because m_stopped was still true.
    struct Reset
    {
        clsDataOutPut& o;
        ~Reset() { o.m_more = nullptr, o.m_stopped = false; }
    } reset{*this};
    layerWalk(lngRoot, -1, 1, s);
    if (m_events) m_events->OutPutMarkFigureComplet();
}

void clsDataOutPut::gsNoMarkFigureOutput(long lngRoot, const StoreSet& s)
{
    layerWalk(lngRoot, -1, 0, s);
    if (m_events) m_events->OutPutNoMarkFigureComplet();
}

void clsDataOutPut::gsSelectLayerOutput(long LayerNo, long lngRoot, const StoreSet& s)
{
    layerWalk(lngRoot, LayerNo, -1, s);
    if (m_events) m_events->OutPutSelectLayerComplet();
}

// Works from the figure address alone: the layer numbers come from the figure's Parent, and
// neither mark nor key is tested.
void clsDataOutPut::gsSelectFigOutPut(long FigAdd, const StoreSet& s)
{
    const clsLayer& l = s.layer(s.figure(FigAdd).Parent);
    dispatch(FigAdd, FigurePos{l.Layer, l.Level, l.Place, FigAdd}, s);
    if (m_events) m_events->OutPutSelectFigureComplet();
}

void clsDataOutPut::gsSelectSameFigureKeyOutput(const std::string& Key, long lngRoot, const StoreSet& s)
{
    keyWalk(lngRoot, Key, true, s);
    if (m_events) m_events->OutPutSelectSameFigureKeyComplet();
}

void clsDataOutPut::gsSelectNotSameFigureKeyOutput(const std::string& Key, long lngRoot, const StoreSet& s)
{
    keyWalk(lngRoot, Key, false, s);
    if (m_events) m_events->OutPutSelectNotSameFigureKeyComplet();
}

// A layerFilter below 1 accepts any layer and a negative markFilter any mark; otherwise the value
// must be equal. A layer that fails the filter is passed over together with its child ring, so
// with layerFilter 3 a child layer is reached only through parents that are numbered 3 as well.
void clsDataOutPut::layerWalk(long start, long layerFilter, int markFilter, const StoreSet& s)
{
    long at = start;
    // The bound ends the loop even if damaged links never lead back to start.
    for (long n = 0; n < s.layerBound(); ++n) {
        const clsLayer& l = s.layer(at);
        const bool match = layerFilter < 1 || l.Layer == layerFilter;
        if (match && l.L_Child >= 1)
            layerWalk(l.L_Child, layerFilter, markFilter, s);
        // A stop inside a child ring has to end this level too, or the parent would go on with its
        // own figures and siblings.
        if (m_stopped)
            return;
        const clsLayer& ly = s.layer(at);
        if (match && ly.Fig >= 1) {
            const FigurePos base{ly.Layer, ly.Level, ly.Place, 0};
            long f = ly.Fig;
            for (long k = 0; k < s.figureBound(); ++k) {
                const clsFigure& fig = s.figure(f);
                // Taken before the event is raised, so the step that follows uses the link as it
                // stood before the handler ran.
                const long next = fig.F_Next;
                if (markFilter < 0 || fig.Mark == markFilter) {
                    // Asked only for a figure that has passed the mark filter, just before its
                    // event.
                    if (m_more && !(*m_more)()) {
                        m_stopped = true;
                        return;
                    }
                    FigurePos pos = base;
                    pos.FigAdd = f;
                    dispatch(f, pos, s);
                }
                // The ring is closed when the next link is the layer's first figure; a link below
                // 1 also ends it. A lone figure linked to itself is thus reported once.
                if (next == s.layer(at).Fig || next < 1)
                    break;
                f = next;
            }
        }
        at = s.layer(at).L_Next;
        if (at == start || at < 1)
            break;
    }
}

// Goes through child rings and siblings in the same order as layerWalk, but filters no layers and
// does not consult m_more.
void clsDataOutPut::keyWalk(long start, const std::string& key, bool same, const StoreSet& s)
{
    long at = start;
    for (long n = 0; n < s.layerBound(); ++n) {
        const clsLayer& l = s.layer(at);
        if (l.L_Child >= 1)
            keyWalk(l.L_Child, key, same, s);
        const clsLayer& ly = s.layer(at);
        if (ly.Fig >= 1) {
            long f = ly.Fig;
            for (long k = 0; k < s.figureBound(); ++k) {
                const clsFigure& fig = s.figure(f);
                const long next = fig.F_Next;
                // With key A, a figure keyed B makes the inner test false, so it is chosen when
                // same is false and left out when same is true.
                if ((fig.Key == key) == same) {
                    const clsLayer& cur = s.layer(at);
                    dispatch(f, FigurePos{cur.Layer, cur.Level, cur.Place, f}, s);
                }
                if (next == s.layer(at).Fig || next < 1)
                    break;
                f = next;
            }
        }
        at = s.layer(at).L_Next;
        if (at == start || at < 1)
            break;
    }
}

// Fills exactly k entries by following the links without looking for the end of the ring: a ring
// of A, B asked for three gives A, B, A. A figure without points gives zeroed blocks. The caller's
// array must hold k entries.
void clsDataOutPut::fixedPoints(const clsFigure& f, PointBlock* out, int k, const StoreSet& s)
{
    if (f.N_Node < 1) {
        for (int i = 0; i < k; ++i)
            out[i] = PointBlock{};
        return;
    }
    long p = f.N_Node;
    for (int i = 0; i < k; ++i) {
        const clsNumber& n = s.point(p);
        out[i] = block(n);
        p = n.N_Next;
    }
}

// Unlike fixedPoints, this stops at the end of the ring: A, B asked for four gives A, B and two
// zeroed blocks, so no corner is repeated.
void clsDataOutPut::boxPoints(const clsFigure& f, PointBlock* out, int k, const StoreSet& s)
{
    for (int i = 0; i < k; ++i)
        out[i] = PointBlock{};
    if (f.N_Node < 1)
        return;
    long p = f.N_Node;
    for (int i = 0; i < k; ++i) {
        const clsNumber& n = s.point(p);
        out[i] = block(n);
        p = n.N_Next;
        if (p == f.N_Node)
            break;
    }
}

// Fills the shared m_list with a zero entry at index 0 and the points from 1 to Cnt; three points
// give Cnt 3 and arrays of length 4. The next call overwrites the returned list, so a receiver
// that needs the points later must copy them. A figure without points gives Cnt 0 and empty
// arrays, without even the zero entry.
const PointList& clsDataOutPut::listPoints(const clsFigure& f, const StoreSet& s)
{
    PointList& l = m_list;
    l.Cnt = 0;
    if (f.N_Node < 1) {
        l.x.clear(); l.Y.clear(); l.Z.clear(); l.NID.clear(); l.Mark.clear();
        return l;
    }
    // The arrays keep their size between figures and are written through raw
    // pointers; only a longer figure grows them. This loop is the drawing
    // walk's hot spot.
    size_t cap = 0;
    double *px = nullptr, *py = nullptr, *pz = nullptr;
    short *pn = nullptr, *pm = nullptr;
    // A resize may move the storage, so the raw pointers are fetched again each time. Doubling
    // keeps regrowth rare: from size 2, the second point asks for 3 and gets 4, and the fourth
    // asks for 5 and gets 8.
    auto grow = [&](size_t n) {
        const size_t size = std::max(n, l.x.size() * 2);
        l.x.resize(size); l.Y.resize(size); l.Z.resize(size); l.NID.resize(size); l.Mark.resize(size);
        cap = size;
        px = l.x.data(); py = l.Y.data(); pz = l.Z.data(); pn = l.NID.data(); pm = l.Mark.data();
    };
    if (l.x.size() < 2) {
        grow(2);
    } else {
        cap = l.x.size();
        px = l.x.data(); py = l.Y.data(); pz = l.Z.data(); pn = l.NID.data(); pm = l.Mark.data();
    }
    px[0] = py[0] = pz[0] = 0;
    pn[0] = pm[0] = 0;
    // Every point of the ring is reported: long polylines are not cut short.
    size_t i = 0;
    s.num.walkRing(f.N_Node, [&](long, const clsNumber& n) {
        if (++i >= cap)
            grow(i + 1);
        px[i] = n.x;
        py[i] = n.Y;
        pz[i] = n.Z;
        pn[i] = n.NID;
        pm[i] = n.Mark;
    });
    l.Cnt = static_cast<long>(i);
    const size_t size = i + 1;
    // Cuts off entries left by doubling or by a longer figure, so the array length agrees with
    // Cnt. Shrinking a vector keeps its storage for the next figure.
    l.x.resize(size); l.Y.resize(size); l.Z.resize(size); l.NID.resize(size); l.Mark.resize(size);
    return l;
}

// Joins the parts in ring order with nothing between them: AB and C give ABC. A figure without a
// text node gives an empty string.
std::string clsDataOutPut::joinedText(const clsFigure& f, const StoreSet& s)
{
    std::string text;
    if (f.C_Node < 1)
        return text;
    long c = f.C_Node;
    for (long k = 0; k < s.textBound(); ++k) {
        const clsCharacter& t = s.text(c);
        text += t.text;
        c = t.C_Next;
        if (c == f.C_Node || c < 1)
            break;
    }
    return text;
}

void clsDataOutPut::dispatch(long figAdd, const FigurePos& pos, const StoreSet& s)
{
    const clsFigure& f = s.figure(figAdd);
    if (!m_events)
        return;
    bool flag = false;
    // Six is the largest count asked for below, by FidDrawer; a kind with more points needs a
    // bigger array.
    PointBlock p[6];
    const LineAttr line = lineOf(f);
    switch (f.FID) {
    case FidMarker:
        fixedPoints(f, p, 1, s);
        m_events->MarkerOutPut(pos, p[0], line, flag);
        break;
    case FidLine:
        fixedPoints(f, p, 2, s);
        m_events->LineOutPut(pos, p[0], p[1], line, flag);
        break;
    case FidPolyLine:
        m_events->PolyLineOutPut(pos, listPoints(f, s), line, flag);
        break;
    case FidTriangle:
        boxPoints(f, p, 3, s);
        m_events->TriangleOutPut(pos, p[0], p[1], p[2], line, flag);
        break;
    case FidRect:
        boxPoints(f, p, 4, s);
        m_events->RectOutPut(pos, p[0], p[1], p[2], p[3], line, flag);
        break;
    case FidPolygon:
        m_events->PolygonOutPut(pos, listPoints(f, s), line, flag);
        break;
    case FidCircle:
        fixedPoints(f, p, 3, s);
        m_events->CircleOutPut(pos, p[0], p[1], p[2], line, flag);
        break;
    case FidEllipse:
        fixedPoints(f, p, 3, s);
        m_events->EllipseOutPut(pos, p[0], p[1], p[2], line, flag);
        break;
    case FidArc:
    case FidShutArc:
    case FidEllipseArc:
    case FidShutEllipseArc: {
        fixedPoints(f, p, 4, s);
        // The fourth node is not handed on as a point: its x and Y travel with NID and Mark as an
        // AnglePoint, and its Z is left out.
        const AnglePoint g{p[3].x, p[3].Y, p[3].NID, p[3].Mark};
        if (f.FID == FidArc)
            m_events->ArcOutPut(pos, p[0], p[1], p[2], g, line, flag);
        else if (f.FID == FidShutArc)
            m_events->ShutArcOutPut(pos, p[0], p[1], p[2], g, line, flag);
        else if (f.FID == FidEllipseArc)
            m_events->EllipseArcOutPut(pos, p[0], p[1], p[2], g, line, flag);
        else
            m_events->ShutEllipseArcOutPut(pos, p[0], p[1], p[2], g, line, flag);
        break;
    }
    case FidText: {
        const std::string text = joinedText(f, s);
        boxPoints(f, p, 4, s);
        m_events->TextOutPut(pos, text, p[0], p[1], p[2], p[3], fontOf(f), flag);
        break;
    }
    case FidDimension:
        fixedPoints(f, p, 4, s);
        m_events->DimensionOutPut(pos, p[0], p[1], p[2], p[3], line, flag);
        break;
    case FidDrawer:
        fixedPoints(f, p, 6, s);
        m_events->DrawerOutPut(pos, p[0], p[1], p[2], p[3], p[4], p[5], line, flag);
        break;
    case FidPicture: {
        const std::string path = joinedText(f, s);
        boxPoints(f, p, 4, s);
        m_events->PictureFileOutPut(pos, path, p[0], p[1], p[2], p[3], flag);
        break;
    }
    case FidDataBase: {
        RefTexts texts{};
        if (f.C_Node >= 1) {
            long c = f.C_Node;
            // Takes at most as many texts as the array holds; a shorter ring leaves the remaining
            // entries at their initial values.
            for (size_t i = 0; i < texts.size(); ++i) {
                const clsCharacter& t = s.text(c);
                texts[i] = RefText{t.text, t.CID, t.Mark};
                c = t.C_Next;
                if (c == f.C_Node || c < 1)
                    break;
            }
        }
        boxPoints(f, p, 4, s);
        m_events->DataBaseDataOutPut(pos, texts, p[0], p[1], p[2], p[3], line, fontOf(f), flag);
        break;
    }
    default:
        break; // kinds without a drawing event are passed over
    }
}

} // namespace cadstore
