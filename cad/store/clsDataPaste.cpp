/*
 * Rebuilds figures of one store in another database by calling its setters and insertion methods.
 * gfCopyToPaste walks the layer rings, child rings first, and passes figures with a Mark above 0
 * to copyFigure, while gfCopyOne goes there directly. copyFigure sets the target's attributes,
 * reads the source's points and texts by kind and inserts them. Its result is 0 or -1; the first
 * -1 ends the walk, and nothing here takes back the figures inserted before it.
 */
#include "store/clsDataPaste.h"

#include "geometry/mod_Geometry2D.h"
#include "store/clsDataBase.h"

#include <limits>

namespace cadstore {

namespace {

// Dimension parameters travel through 16-bit setters: halves to even, and a
// value outside the 16-bit range is an overflow error.
short toInteger(double v)
{
    const double r = mod_Geometry2D::roundHalfEven(v);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and raises the error.
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        throw vb::Error(vb::ErrOverflow, "clsDataPaste", "Overflow");
    return static_cast<short>(r);
}

// Mark is left out, so a point's mark is not handed to the target.
PointIn in(const clsNumber& n) { return PointIn{n.x, n.Y, n.Z, n.NID}; }

} // namespace

long clsDataPaste::gfCopyToPaste(long lngRoot, const StoreSet& source, clsDataBase& objPasteDB)
{
    // An error reaches the caller at once; the completion is then not raised.
    const long result = copyLayerRing(lngRoot, source, objPasteDB);
    // Raised after a refusal as well, so it does not signal success; the return value tells the
    // two apart.
    if (m_events)
        m_events->CopyToPasteComplet();
    return result;
}

long clsDataPaste::gfCopyOne(long figAdd, const StoreSet& source, clsDataBase& objPasteDB)
{
    // A refusal becomes address 0 here, and Last() is read only after a successful insertion, when
    // it names the new copy.
    if (copyFigure(figAdd, source, objPasteDB) != 0)
        return 0;
    // A new figure joins the end of the target's list of figures.
    return objPasteDB.FigureCtrl()->Last();
}

long clsDataPaste::copyLayerRing(long start, const StoreSet& s, clsDataBase& target)
{
    long at = start;
    for (long n = 0; n < s.layerBound(); ++n) {
        if (s.layer(at).L_Child > 0) {
            const long r = copyLayerRing(s.layer(at).L_Child, s, target);
            if (r != 0)
                return r;
        }
        const long head = s.layer(at).Fig;
        if (head > 0) {
            long f = head;
            for (long k = 0; k < s.figureBound(); ++k) {
                // Read before the copy is inserted, as head is, so the insertion cannot alter the
                // step from this figure to the next.
                const long next = s.figure(f).F_Next;
                if (s.figure(f).Mark > 0) {
                    const long r = copyFigure(f, s, target);
                    if (r != 0)
                        return r;
                }
                if (next == head || next < 1)
                    break;
                f = next;
            }
        }
        at = s.layer(at).L_Next;
        if (at == start || at < 1)
            return 0;
    }
    return 0;
}

long clsDataPaste::copyFigure(long figAdd, const StoreSet& s, clsDataBase& target)
{
    // Read in place: the target's insertion never moves or changes a node of
    // the source (a pool never moves its nodes).
    const clsFigure& f = s.figure(figAdd);
    // The insertion calls below receive only the kind, points and texts, so line, fill and font
    // must be handed to the target first.
    target.gsSetLineAttribute(f.LineColor, f.LineType, f.LineWidth);
    target.gsSetFillAttribute(f.ForeColor, f.BackColor, f.Pattern);
    target.gsSetFontAttribute(f.FontName, f.FontColor, f.FontBold, f.FontItalic, f.FontStrikethru,
                              f.FontSize, f.FontUnderLine);

    // Points along the ring; the fixed-count kinds take the next point each
    // time, so a short ring gives its points again.
    auto nth = [&](int k) -> PointIn {
        if (f.N_Node <= 0)
            return PointIn{};
        long p = f.N_Node;
        // Takes k - 1 steps from the head: nth(1) is the head itself, and in a ring of A, B nth(3)
        // is A again.
        for (int i = 1; i < k; ++i)
            p = s.point(p).N_Next;
        return in(s.point(p));
    };
    // Stops at the end of the ring and leaves the rest zeroed, so A, B asked for four gives A, B
    // and two zero points instead of repeats.
    auto box = [&](int k, PointIn* out) {
        for (int i = 0; i < k; ++i)
            out[i] = PointIn{};
        if (f.N_Node <= 0)
            return;
        long p = f.N_Node;
        for (int i = 0; i < k; ++i) {
            out[i] = in(s.point(p));
            p = s.point(p).N_Next;
            if (p == f.N_Node)
                break;
        }
    };
    auto joined = [&]() {
        std::string text;
        if (f.C_Node <= 0)
            return text;
        long c = f.C_Node;
        for (long k = 0; k < s.textBound(); ++k) {
            text += s.text(c).text;
            c = s.text(c).C_Next;
            if (c == f.C_Node || c < 1)
                break;
        }
        return text;
    };
    // The last two nodes of these kinds hold parameters: nodes 3 and 4 of a dimension, 5 and 6 of
    // a drawer. Five of their values go through toInteger, so a value such as 40000 throws here,
    // before any figure has been inserted.
    if (f.FID == FidDimension || f.FID == FidDrawer) {
        const int first = f.FID == FidDimension ? 3 : 5;
        const PointIn a = nth(first), p = nth(first + 1);
        target.gsSetDimensionAttribute(f.LineColor, toInteger(a.x), toInteger(a.Y), toInteger(p.x),
                                       toInteger(p.Y), toInteger(p.Z));
    }
    long r = 0;
    switch (f.FID) {
    case FidMarker: r = target.gfSetMarker(f.FID, nth(1)); break;
    case FidLine: r = target.gfSetLine(f.FID, nth(1), nth(2)); break;
    case FidPolyLine:
    case FidPolygon: {
        // The whole ring is copied: long polylines arrive complete.
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
        long cnt = 0;
        long p = f.N_Node;
        // The lists keep a zero at index 0 and the points start at index 1, so three points give
        // cnt 3 and lists of length 4. The test on p skips the loop for a figure without points.
        for (long k = 0; p > 0 && k < s.pointBound(); ++k) {
            const clsNumber& n = s.point(p);
            x.push_back(n.x);
            y.push_back(n.Y);
            z.push_back(n.Z);
            nid.push_back(n.NID);
            ++cnt;
            p = n.N_Next;
            if (p == f.N_Node)
                break;
        }
        // The -1 also ends a whole gfCopyToPaste run. The other kinds do not stop here: without
        // points they are offered to the target with zero points.
        if (cnt == 0)
            return -1; // a figure without points cannot be inserted again
        r = f.FID == FidPolyLine ? target.gfSetPolyLine(f.FID, x, y, z, nid, cnt)
                                 : target.gfSetPolygon(f.FID, x, y, z, nid, cnt);
        break;
    }
    case FidTriangle: {
        PointIn p[3];
        box(3, p);
        r = target.gfSetTriangle(f.FID, p[0], p[1], p[2]);
        break;
    }
    case FidRect: {
        PointIn p[4];
        box(4, p);
        r = target.gfSetRect(f.FID, p[0], p[1], p[2], p[3]);
        break;
    }
    case FidCircle: r = target.gfSetCircle(f.FID, nth(1), nth(2), nth(3)); break;
    case FidEllipse: r = target.gfSetEllipse(f.FID, nth(1), nth(2), nth(3)); break;
    case FidArc:
    case FidShutArc:
    case FidEllipseArc:
    case FidShutEllipseArc: {
        // The fourth node carries the arc's angle data, so its x, Y and NID are passed as separate
        // values; its Z is not handed over.
        const PointIn g = nth(4);
        if (f.FID == FidArc)
            r = target.gfSetArc(f.FID, nth(1), nth(2), nth(3), g.x, g.Y, g.NID);
        else if (f.FID == FidShutArc)
            r = target.gfSetShutArc(f.FID, nth(1), nth(2), nth(3), g.x, g.Y, g.NID);
        else if (f.FID == FidEllipseArc)
            r = target.gfSetEllipseArc(f.FID, nth(1), nth(2), nth(3), g.x, g.Y, g.NID);
        else
            r = target.gfSetShutEllipseArc(f.FID, nth(1), nth(2), nth(3), g.x, g.Y, g.NID);
        break;
    }
    case FidText: {
        PointIn p[4];
        box(4, p);
        r = target.gfSetText(f.FID, joined(), 3002, p[0], p[1], p[2], p[3]);
        break;
    }
    case FidDimension: {
        // The same two nodes that fed the dimension attributes are passed again here, this time
        // unrounded and with a.Z and both NIDs.
        const PointIn a = nth(3), p = nth(4);
        r = target.gfSetDimension(f.FID, nth(1), nth(2), a.x, a.Y, a.Z, a.NID, p.x, p.Y, p.Z, p.NID);
        break;
    }
    case FidDrawer: {
        const PointIn a = nth(5), p = nth(6);
        r = target.gfSetDrawer(f.FID, nth(1), nth(2), nth(3), nth(4), a.x, a.Y, a.Z, a.NID, p.x, p.Y,
                               p.Z, p.NID);
        break;
    }
    case FidPicture: {
        PointIn p[4];
        box(4, p);
        r = target.gfSetPictureFile(f.FID, joined(), p[0], p[1], p[2], p[3]);
        break;
    }
    case FidDataBase: {
        std::array<TextIn, 6> texts{};
        if (f.C_Node > 0) {
            long c = f.C_Node;
            // At most six texts are taken, each with its CID; a shorter ring leaves the later
            // entries as they were initialised.
            for (size_t i = 0; i < texts.size(); ++i) {
                texts[i] = TextIn{s.text(c).text, s.text(c).CID};
                c = s.text(c).C_Next;
                if (c == f.C_Node || c < 1)
                    break;
            }
        }
        PointIn p[4];
        box(4, p);
        r = target.gfSetDataBaseData(f.FID, texts, p[0], p[1], p[2], p[3]);
        break;
    }
    // A kind not listed above counts as a refusal, so one marked figure of such a kind ends the
    // whole ring copy.
    default:
        return -1;
    }
    // The insertion methods report success with a positive number, while the callers here expect
    // 0: a result of 57 becomes 0, and 0 or less becomes -1.
    return r > 0 ? 0 : -1;
}

} // namespace cadstore
