/*
 * Turns the arguments of one figure into linked nodes in the stores named by the InsertTarget. The
 * public methods arrange points and texts in a fixed order, work out the extent and pass
 * everything to build, which does the creating and linking. The order matters beyond this code,
 * because clsDataRenew later finds arc angles by their position in the ring. The only state kept
 * between calls is m_mark, stamped on each node build makes, so setMark has to come before the
 * insertion it should affect.
 */
#include "store/clsDataSet.h"

#include "view/RangeBuilder.h"
#include "view/mod_Range.h"

namespace cadstore {

// n may be smaller than the list, which lets callers put parameter nodes after the real points and
// keep them out of the extent; it must not be larger.
FigureRange pointsRange(std::span<const PointIn> points, size_t n)
{
    cad::RangeBuilder b;
    for (size_t i = 0; i < n; ++i)
        b.add(points[i].x, points[i].Y, points[i].Z);
    return b.r;
}

namespace {

// Addresses of the nodes one insertion made; most figures have a handful,
// which need no allocation.
class Addresses
{
public:
    // Reserving up front means the vector doesn't grow again while a long polyline is being
    // collected.
    explicit Addresses(size_t capacity)
    {
        if (capacity > kSmall)
            m_big.reserve(capacity);
    }
    // The first eight addresses go to m_small even when more were announced. The ninth copies
    // those eight into m_big, and from then on m_big holds the whole list. An empty m_big is
    // therefore what tells the readers below to use m_small.
    void push_back(long a)
    {
        if (m_n < kSmall && m_big.empty()) {
            m_small[m_n++] = a;
            return;
        }
        if (m_big.empty())
            m_big.assign(m_small, m_small + m_n);
        m_big.push_back(a);
        ++m_n;
    }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    long operator[](size_t i) const { return m_big.empty() ? m_small[i] : m_big[i]; }
    // Needs a non-empty list; build checks empty() first.
    long front() const { return (*this)[0]; }
    const long* begin() const { return m_big.empty() ? m_small : m_big.data(); }
    const long* end() const { return begin() + m_n; }

private:
    static constexpr size_t kSmall = 8;
    long m_small[kSmall] = {};
    std::vector<long> m_big;
    size_t m_n = 0;
};

} // namespace

// Works from the leaves up: points and their ring, texts and their ring, the figure node that
// refers to the first of each, then the layer entry. Nodes start with Parent -1 because their
// owner doesn't exist yet. An address below 1 at any creation step undoes the earlier ones and
// answers 0.
long clsDataSet::build(long root, short FID, std::span<const PointIn> points, const FigureRange& range,
                       std::span<const TextIn> texts, bool withLineAttr, bool withFont, const InsertTarget& t)
{
    Addresses pts(points.size());
    Addresses txs(texts.size());
    // A store that cannot take a node answers 0: undo what was made rather
    // than link address 0 into the figure.
    auto rollback = [&](long figure) {
        for (long p : pts)
            t.num.Delete(p);
        for (long c : txs)
            t.cha.Delete(c);
        // Only a failed layer step passes a figure address. The links are cut before the delete so
        // it can't follow addresses that were just freed.
        if (figure > 0) {
            clsFigure* f = t.fig.Node(figure);
            f->N_Node = -1; // its points and texts are gone already
            f->C_Node = -1;
            t.fig.Delete(figure);
        }
        return 0L;
    };
    for (const PointIn& p : points) {
        const long a = t.num.Create(m_mark, -1, t.NumKey, p.NID, p.x, p.Y, p.Z);
        if (a < 1)
            return rollback(0);
        pts.push_back(a);
    }
    // Closes the points into a ring. With four points, index 0 gets index 3 as Prev and index 3
    // gets index 0 as N_Next; a single point links to itself. n is added before subtracting 1
    // because i is unsigned and would wrap at 0.
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        clsNumber* p = t.num.Node(pts[i]);
        p->Prev = pts[(i + n - 1) % n];
        p->N_Next = pts[(i + 1) % n];
    }
    for (const TextIn& x : texts) {
        const long a = t.cha.Create(x.CID, m_mark, -1, t.ChaKey, x.text);
        if (a < 1)
            return rollback(0);
        txs.push_back(a);
    }
    const size_t m = txs.size();
    for (size_t i = 0; i < m; ++i)
        t.cha.Node(txs[i])->Prev = txs[(i + m - 1) % m];
    for (size_t i = 0; i < m; ++i)
        t.cha.Node(txs[i])->C_Next = txs[(i + 1) % m];

    FigureCreate c;
    c.intMark = m_mark;
    c.strKey = t.FigKey;
    // -1 marks an absent ring, as with a figure that has no texts.
    c.lngNumber = pts.empty() ? -1 : pts.front();
    c.lngChara = txs.empty() ? -1 : txs.front();
    c.intFID = FID;
    c.dblXMax = range.MaxX;
    c.dblYMax = range.MaxY;
    c.dblZMax = range.MaxZ;
    c.dblXMin = range.MinX;
    c.dblYMin = range.MinY;
    c.dblZMin = range.MinZ;
    if (withLineAttr) {
        c.LineColor = t.line.LineColor;
        c.LineType = t.line.LineType;
        c.LineWidth = t.line.LineWidth;
        c.ForeColor = t.line.ForeColor;
        c.BackColor = t.line.BackColor;
        c.Pattern = t.line.Pattern;
    }
    if (withFont) {
        c.FontName = t.font.FontName;
        c.FontColor = t.font.FontColor;
        c.FontBold = t.font.FontBold;
        c.FontItalic = t.font.FontItalic;
        c.FontStrikethru = t.font.FontStrikethru;
        c.FontSize = t.font.FontSize;
        c.FontUnderLine = t.font.FontUnderLine;
    }
    const long f = t.fig.Create(c);
    if (f < 1)
        return rollback(0);
    // Parent is what gfNumberDataRenew uses to find the figure whose range a moved point affects,
    // so it has to be filled in once the figure has an address.
    for (long p : pts)
        t.num.Node(p)->Parent = f;
    for (long x : txs)
        t.cha.Node(x)->Parent = f;
    const long layer = t.lay.Create(root, t.LayerNo, m_mark, t.LayKey, t.LevelNo, t.PlaceNo, f,
                                    t.LayName, t.fig);
    if (layer < 1)
        return rollback(f);
    t.fig.Node(f)->Parent = layer;
    return layer;
}

long clsDataSet::gfSetMarker(long root, short FID, const PointIn& p, const InsertTarget& t)
{
    const PointIn pts[] = {p};
    return build(root, FID, pts, pointsRange(pts, 1), {}, true, false, t);
}

long clsDataSet::gfSetLine(long root, short FID, const PointIn& s, const PointIn& e, const InsertTarget& t)
{
    const PointIn pts[] = {s, e};
    return build(root, FID, pts, pointsRange(pts, 2), {}, true, false, t);
}

// Shared by polylines and polygons. The checks come before any node is created, so a bad count
// raises with the stores untouched.
long clsDataSet::listKind(long root, short FID, const std::vector<double>& x, const std::vector<double>& Y,
                          const std::vector<double>& Z, const std::vector<short>& NID, long Cnt,
                          const InsertTarget& t)
{
    // The arrays are 1-based and element 0 is unused, so a Cnt of 3 needs at least 4 elements in
    // each.
    const auto fits = [Cnt](size_t size) { return static_cast<long>(size) > Cnt; };
    if (Cnt < 1 || !fits(x.size()) || !fits(Y.size()) || !fits(Z.size()) || !fits(NID.size()))
        throw vb::Error(vb::ErrSubscript, "clsDataSet", "Subscript out of range");
    std::vector<PointIn> pts(static_cast<size_t>(Cnt));
    // Shifts to 0-based, so x[1] becomes pts[0]. The range call below still takes the 1-based
    // arrays.
    for (long i = 1; i <= Cnt; ++i)
        pts[static_cast<size_t>(i - 1)] = PointIn{x[static_cast<size_t>(i)], Y[static_cast<size_t>(i)],
                                                  Z[static_cast<size_t>(i)], NID[static_cast<size_t>(i)]};
    return build(root, FID, pts, mod_Range::gfGetPointsRange(x, Y, Z, Cnt), {}, true, false, t);
}

long clsDataSet::gfSetPolyLine(long root, short FID, const std::vector<double>& x,
                               const std::vector<double>& Y, const std::vector<double>& Z,
                               const std::vector<short>& NID, long Cnt, const InsertTarget& t)
{
    return listKind(root, FID, x, Y, Z, NID, Cnt, t);
}

long clsDataSet::gfSetPolygon(long root, short FID, const std::vector<double>& x,
                              const std::vector<double>& Y, const std::vector<double>& Z,
                              const std::vector<short>& NID, long Cnt, const InsertTarget& t)
{
    return listKind(root, FID, x, Y, Z, NID, Cnt, t);
}

long clsDataSet::gfSetTriangle(long root, short FID, const PointIn& a, const PointIn& b,
                               const PointIn& c, const InsertTarget& t)
{
    const PointIn pts[] = {a, b, c};
    return build(root, FID, pts, pointsRange(pts, 3), {}, true, false, t);
}

long clsDataSet::gfSetRect(long root, short FID, const PointIn& a, const PointIn& b, const PointIn& c,
                           const PointIn& d, const InsertTarget& t)
{
    const PointIn pts[] = {a, b, c, d};
    return build(root, FID, pts, pointsRange(pts, 4), {}, true, false, t);
}

// The extent comes from gfGetEllipseRange and not from the three stored points. Zero angles and
// closed 0 are also what figureRangeRenew passes for these kinds, so a later move measures the
// same way.
long clsDataSet::circleKind(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                            const InsertTarget& t)
{
    short closed = 0;
    const FigureRange r = mod_Range::gfGetEllipseRange(FID, {c.x, c.Y}, {l.x, l.Y}, {s.x, s.Y}, 0, 0, closed);
    const PointIn pts[] = {c, l, s};
    return build(root, FID, pts, r, {}, true, false, t);
}

// Sangle and Eangle travel as x and Y of a fourth node, where figureRangeRenew reads them back, so
// this node must stay last and the others in this order.
long clsDataSet::arcKind(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                         double Sangle, double Eangle, short NIDg, short closed, const InsertTarget& t)
{
    const FigureRange r =
        mod_Range::gfGetEllipseRange(FID, {c.x, c.Y}, {l.x, l.Y}, {s.x, s.Y}, Sangle, Eangle, closed);
    const PointIn pts[] = {c, l, s, PointIn{Sangle, Eangle, -1, NIDg}};
    return build(root, FID, pts, r, {}, true, false, t);
}

long clsDataSet::gfSetCircle(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                             const InsertTarget& t)
{
    return circleKind(root, FID, c, l, s, t);
}

long clsDataSet::gfSetEllipse(long root, short FID, const PointIn& c, const PointIn& l,
                              const PointIn& s, const InsertTarget& t)
{
    return circleKind(root, FID, c, l, s, t);
}

long clsDataSet::gfSetArc(long root, short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                          double Sangle, double Eangle, short NIDg, const InsertTarget& t)
{
    return arcKind(root, FID, c, l, s, Sangle, Eangle, NIDg, 0, t);
}

long clsDataSet::gfSetEllipseArc(long root, short FID, const PointIn& c, const PointIn& l,
                                 const PointIn& s, double Sangle, double Eangle, short NIDg,
                                 const InsertTarget& t)
{
    return arcKind(root, FID, c, l, s, Sangle, Eangle, NIDg, 0, t);
}

// The -1 is fixed by the method, while a later renewal derives it from FID. The caller must pass a
// shut-arc FID here or the range would change its meaning on the first move.
long clsDataSet::gfSetShutArc(long root, short FID, const PointIn& c, const PointIn& l,
                              const PointIn& s, double Sangle, double Eangle, short NIDg,
                              const InsertTarget& t)
{
    return arcKind(root, FID, c, l, s, Sangle, Eangle, NIDg, -1, t);
}

long clsDataSet::gfSetShutEllipseArc(long root, short FID, const PointIn& c, const PointIn& l,
                                     const PointIn& s, double Sangle, double Eangle, short NIDg,
                                     const InsertTarget& t)
{
    return arcKind(root, FID, c, l, s, Sangle, Eangle, NIDg, -1, t);
}

long clsDataSet::gfSetText(long root, short FID, short CID, const std::string& text, const PointIn& a,
                           const PointIn& b, const PointIn& c, const PointIn& d, const InsertTarget& t)
{
    const PointIn pts[] = {a, b, c, d};
    const TextIn texts[] = {TextIn{text, CID}};
    return build(root, FID, pts, pointsRange(pts, 4), texts, true, true, t);
}

// The extent covers just s and e: from x 0 to x 10 it stays 0 to 10 even with a dPos of 50. Later
// renewals leave out nodes by NID, so NIDa and NIDp should be 4001 and 4002, which
// gfFigureDimentionAttributeRenew also looks for.
long clsDataSet::gfSetDimension(long root, short FID, const PointIn& s, const PointIn& e, double LType,
                                double RType, double /*Free*/, short NIDa, double dPos, double dOut,
                                double dAway, short NIDp, const InsertTarget& t)
{
    const PointIn pts[] = {s, e, PointIn{LType, RType, 0, NIDa}, PointIn{dPos, dOut, dAway, NIDp}};
    return build(root, FID, pts, pointsRange(pts, 2), {}, true, false, t);
}

// Like a dimension but with two lines, so four measured points come before the two parameter
// nodes.
long clsDataSet::gfSetDrawer(long root, short FID, const PointIn& ss, const PointIn& se,
                             const PointIn& es, const PointIn& ee, double LType, double RType,
                             double /*Free*/, short NIDa, double dPos, double dOut, double dAway,
                             short NIDp, const InsertTarget& t)
{
    const PointIn pts[] = {ss, se, es, ee, PointIn{LType, RType, 0, NIDa}, PointIn{dPos, dOut, dAway, NIDp}};
    return build(root, FID, pts, pointsRange(pts, 4), {}, true, false, t);
}

// The path is kept as the figure's single text; nothing is opened or checked here.
long clsDataSet::gfSetPicture(long root, short FID, short CID, const std::string& filePath,
                              const PointIn& a, const PointIn& b, const PointIn& c, const PointIn& d,
                              const InsertTarget& t)
{
    const PointIn pts[] = {a, b, c, d};
    const TextIn texts[] = {TextIn{filePath, CID}};
    return build(root, FID, pts, pointsRange(pts, 4), texts, false, false, t);
}

// The six texts form one ring in array order, the last leading back to the first, and each keeps
// its own CID.
long clsDataSet::gfSetDataBaseRead(long root, short FID, const std::array<TextIn, 6>& texts,
                                   const PointIn& a, const PointIn& b, const PointIn& c,
                                   const PointIn& d, const InsertTarget& t)
{
    const PointIn pts[] = {a, b, c, d};
    return build(root, FID, pts, pointsRange(pts, 4), texts, true, true, t);
}

// Adds a layer without a figure, so build and m_mark play no part, and the answer is whatever
// MakeLayer gives.
long clsDataSet::gfSetLayer(long root, long LayerNo, long LevelNo, long PlaceNo, const std::string& Key,
                            const std::string& Name, clsLayerCtrl& lay)
{
    return lay.MakeLayer(root, LayerNo, LevelNo, PlaceNo, Key, Name);
}

} // namespace cadstore
