// The move of the marked figures in one walk of the store. Writing each
// point back one by one renews the figure's range after every point and
// goes through the event routing for every node; a move of a whole drawing
// does the same work here once per figure, with identical results.

#include "store/clsDataBase.h"

#include "store/StoreSet.h"
#include "view/RangeBuilder.h"

#include <algorithm>
#include <cmath>

namespace cadstore {

struct clsDataBase::Shift
{
    double dx = 0, dy = 0;
    const std::function<bool(long)>* shown = nullptr;
    const NidSet* coordinates = nullptr;
    ShiftRecord* record = nullptr;
    const StoreSet* stores = nullptr;
    MarkRange before; // of every marked figure, as it was
    bool wrote = false;
};

namespace {

bool isCoordinate(const NidSet& set, short nid) { return nid >= 0 && size_t(nid) < set.size() && set[size_t(nid)]; }

// The kinds the drawing walk hands on to the edit owner.
bool isEdited(short fid)
{
    return (fid >= FidMarker && fid <= FidPolygon) || (fid >= FidCircle && fid <= FidShutEllipseArc) ||
           fid == FidText || fid == FidDimension || fid == FidDrawer || fid == FidPicture || fid == FidDataBase;
}

bool isArcKind(short fid) { return fid >= FidCircle && fid <= FidShutEllipseArc; }

} // namespace

long clsDataBase::gfShiftMarkFigures(double dx, double dy, const std::function<bool(long)>& shown,
                                     const NidSet& coordinates, ShiftRecord& record, FigureRange& before)
{
    record.figures.clear();
    record.xy.clear();
    const size_t marked = size_t(std::max(0.0, FigureMarkCount()));
    record.figures.reserve(marked);
    record.xy.reserve(marked * 4); // two points a figure, as lines have
    Shift shift;
    shift.dx = dx;
    shift.dy = dy;
    shift.shown = &shown;
    shift.coordinates = &coordinates;
    shift.record = &record;
    const StoreSet s = stores();
    shift.stores = &s;
    if (s.lay.Node(m_root))
        shiftWalk(m_root, shift);
    const MarkRange& r = shift.before;
    before.MaxX = r.maxX, before.MaxY = r.maxY, before.MaxZ = r.maxZ;
    before.MinX = r.minX, before.MinY = r.minY, before.MinZ = r.minZ;
    if (shift.wrote)
        raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return r.found() ? 0 : -1;
}

void clsDataBase::shiftWalk(long start, Shift& shift)
{
    const StoreSet& s = *shift.stores;
    long at = start;
    for (long n = 0; n < s.layerBound(); ++n) {
        const clsLayer& l = s.layer(at);
        if (l.L_Child >= 1)
            shiftWalk(l.L_Child, shift);
        const clsLayer& ly = s.layer(at);
        if (ly.Fig >= 1) {
            const bool shown = (*shift.shown)(ly.Layer);
            const long head = ly.Fig;
            long f = head;
            for (long k = 0; k < s.figureBound(); ++k) {
                clsFigure& fig = s.figure(f);
                const long next = fig.F_Next;
                shift.before.widen(fig);
                if (fig.Mark == 1 && shown && isEdited(fig.FID))
                    shiftFigure(f, fig, shift);
                if (next == head || next < 1)
                    break;
                f = next;
            }
        }
        at = s.layer(at).L_Next;
        if (at == start || at < 1)
            break;
    }
}

void clsDataBase::shiftFigure(long figAdd, clsFigure& fig, Shift& shift)
{
    ShiftRecord& record = *shift.record;
    const size_t first = record.xy.size();
    // Filled in place: a temporary copied in would be read back in wider
    // pieces than it was written, which stalls the store forwarding.
    ShiftRecord::Figure& r = record.figures.emplace_back();
    r.address = Long(figAdd);
    r.index = fig.Index;
    r.range[0] = fig.Xmax, r.range[1] = fig.Ymax, r.range[2] = fig.zmax;
    r.range[3] = fig.Xmin, r.range[4] = fig.Ymin, r.range[5] = fig.zmin;
    if (fig.N_Node < 1)
        return;
    const StoreSet& s = *shift.stores;
    const NidSet& coordinates = *shift.coordinates;
    const double dx = shift.dx, dy = shift.dy, tol = clsDataRenew::kMoveTolerance;
    // A point write renews the range only when the point moved by the
    // tolerance; the last renewal then saw the points after it unchanged.
    long index = 0, lastMoved = -1, lastChanged = -1;
    cad::RangeBuilder range;
    s.num.walkRing(fig.N_Node, [&](long, clsNumber& n) {
        if (isCoordinate(coordinates, n.NID)) {
            const double x = n.x + dx, y = n.Y + dy;
            record.xy.push_back(n.x);
            record.xy.push_back(n.Y);
            if (std::fabs(n.x - x) >= tol || std::fabs(n.Y - y) >= tol)
                lastMoved = index;
            else if (x != n.x || y != n.Y)
                lastChanged = index;
            n.x = x;
            n.Y = y;
            shift.wrote = true;
        }
        if (n.NID != 4001 && n.NID != 4002)
            range.add(n.x, n.Y, n.Z);
        ++index;
    });
    r.points = Long((record.xy.size() - first) / 2);
    if (lastMoved < 0)
        return;
    if (lastChanged > lastMoved) {
        // Rare: a point changed by less than the tolerance after the last
        // moved one. Put the points back and write them one by one.
        size_t k = first;
        std::vector<std::pair<long, clsNumber*>> moved;
        s.num.walkRing(fig.N_Node, [&](long a, clsNumber& n) {
            if (isCoordinate(coordinates, n.NID)) {
                n.x = record.xy[k++];
                n.Y = record.xy[k++];
                moved.emplace_back(a, &n);
            }
        });
        for (auto [a, n] : moved)
            renew().gfNumberDataRenew(a, n->Key, n->Mark, n->x + dx, n->Y + dy, n->Z, s.num, s.fig);
        return;
    }
    if (isArcKind(fig.FID)) {
        renew().figureRangeRenew(figAdd, s.num, s.fig);
    } else if (range.any) {
        fig.Xmax = range.r.MaxX, fig.Ymax = range.r.MaxY, fig.zmax = range.r.MaxZ;
        fig.Xmin = range.r.MinX, fig.Ymin = range.r.MinY, fig.zmin = range.r.MinZ;
    }
}

long clsDataBase::gfUnshiftFigures(const ShiftRecord& record, const NidSet& coordinates)
{
    const StoreSet s = stores();
    long restored = 0;
    size_t k = 0;
    for (const ShiftRecord::Figure& r : record.figures) {
        const size_t next = k + size_t(r.points) * 2;
        clsFigure* fig = s.fig.Node(r.address);
        if (fig && fig->Index == r.index && fig->N_Node >= 1) {
            size_t at = k;
            s.num.walkRing(fig->N_Node, [&](long, clsNumber& n) {
                if (at < next && isCoordinate(coordinates, n.NID)) {
                    n.x = record.xy[at++];
                    n.Y = record.xy[at++];
                }
            });
            fig->Xmax = r.range[0], fig->Ymax = r.range[1], fig->zmax = r.range[2];
            fig->Xmin = r.range[3], fig->Ymin = r.range[4], fig->zmin = r.range[5];
            ++restored;
        }
        k = next;
    }
    if (restored > 0)
        raise([](DataBaseEvents& e) { e.FiguresChanged(); });
    return restored;
}

} // namespace cadstore
