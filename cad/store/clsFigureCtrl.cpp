/*
 * Creates, links, marks and deletes figures held in a record pool, and measures their common
 * extent. Figures are doubly linked rings through F_Next and Prev: Create makes a ring of one,
 * NodeJoint and BranchJoint merge rings, and Delete closes the gap before the record is cut. The
 * pool calls back into UsedSizeChange on each join and cut, which keeps the count and the end
 * addresses in step. Event handlers run in the middle of operations, so figures are looked up
 * again by address after them.
 */
#include "store/clsFigureCtrl.h"

namespace cadstore {

clsFigureCtrl::clsFigureCtrl(MessageSink* messages) : m_messages(messages)
{
    m_pool.setEvents(this);
    m_pool.Format(kInitialSize);
}

clsFigure& clsFigureCtrl::node(long address)
{
    clsFigure* f = m_pool.Data(address);
    if (!f)
        raiseNoNode("clsFigureCtrl");
    return *f;
}

long clsFigureCtrl::Create(const FigureCreate& c)
{
    // The number is taken before the join because it travels inside the figure as Index; a refused
    // join gives it back below.
    m_counter += 1;
    clsFigure f;
    f.Index = static_cast<long>(m_counter);
    f.Key = c.strKey;
    f.Mark = c.intMark;
    f.FID = c.intFID;
    f.N_Node = c.lngNumber;
    f.C_Node = c.lngChara;
    f.Xmax = c.dblXMax;
    f.Ymax = c.dblYMax;
    f.zmax = c.dblZMax;
    f.Xmin = c.dblXMin;
    f.Ymin = c.dblYMin;
    f.zmin = c.dblZMin;
    f.Value = c.dblArea;
    f.LineColor = c.LineColor;
    f.LineType = c.LineType;
    f.LineWidth = c.LineWidth;
    f.ForeColor = c.ForeColor;
    f.BackColor = c.BackColor;
    f.Pattern = c.Pattern;
    f.FontColor = c.FontColor;
    f.FontName = c.FontName;
    f.FontBold = c.FontBold;
    f.FontItalic = c.FontItalic;
    f.FontStrikethru = c.FontStrikethru;
    f.FontSize = c.FontSize;
    f.FontUnderLine = c.FontUnderLine;
    const long a = m_pool.Join(std::move(f));
    if (a < 1) {
        if (m_messages)
            m_messages->showMessage("FigureObject MemoryLinkErr", "", 0);
        m_counter -= 1;
        return 0;
    }
    // The local figure has been moved from, so links are set on the pooled one. CountChange has
    // already been raised by the join, before this ring was closed.
    clsFigure& n = node(a);
    n.F_Next = n.Prev = a;
    if (c.intMark == 1)
        countMark(c.intFID, +1);
    return a;
}

void clsFigureCtrl::countMark(short fid, int delta)
{
    m_markCount += delta;
    double& kind = (fid == FidText || fid == FidText2) ? m_strMarkCount : m_numMarkCount;
    kind += delta;
    // Raised only when this kind's own count lands on 0 or 1: going 0 to 1 or 2 to 1 reports, 1 to
    // 2 does not.
    if ((kind == 0 || kind == 1) && m_events)
        m_events->DirectionMenuCheck();
}

// Puts nodeAdd at the end of the ring headed by branchAdd: with ring 1, 2 and node 7 the order
// becomes 1, 2, 7. A node still linked elsewhere is taken out first, or its old neighbours would
// keep pointing at it.
void clsFigureCtrl::NodeJoint(long branchAdd, long nodeAdd, long parent)
{
    if (branchAdd < 1 || nodeAdd < 1)
        return;
    clsFigure& x = node(nodeAdd);
    if (x.F_Next != nodeAdd) {
        node(x.Prev).F_Next = x.F_Next;
        node(x.F_Next).Prev = x.Prev;
        x.F_Next = x.Prev = nodeAdd;
    }
    clsFigure& b = node(branchAdd);
    const long p = b.Prev;
    b.Prev = nodeAdd;
    x.F_Next = branchAdd;
    node(p).F_Next = nodeAdd;
    x.Prev = p;
    x.Parent = parent;
}

// Splices the whole second ring behind the first: 1, 2 and 5, 6 become 1, 2, 5, 6. Both tails are
// read before any link changes, and the walk gives the new parent to 5 and 6 only, stopping at the
// old tail.
void clsFigureCtrl::BranchJoint(long branchAdd, long branchReduce, long parent)
{
    if (branchAdd < 1 || branchReduce < 1)
        return;
    clsFigure& a = node(branchAdd);
    clsFigure& r = node(branchReduce);
    const long b = a.Prev, d = r.Prev;
    a.Prev = d;
    node(d).F_Next = branchAdd;
    node(b).F_Next = branchReduce;
    r.Prev = b;
    long cur = branchReduce;
    for (long steps = 0; steps <= m_count; ++steps) {
        clsFigure& f = node(cur);
        f.Parent = parent;
        if (cur == d)
            break;
        cur = f.F_Next;
    }
}

void clsFigureCtrl::Delete(long lngAdd)
{
    node(lngAdd); // an address without a figure fails before anything is raised
    if (m_events)
        m_events->DeleteBefore(lngAdd);
    // Fetched anew because the handler may have changed the ring. The mark count and the links
    // must be settled before Cutting, which destroys the node.
    clsFigure& f = node(lngAdd);
    if (f.Mark == 1)
        countMark(f.FID, -1);
    const long next = f.F_Next, prev = f.Prev;
    if (clsFigure* p = m_pool.Data(prev))
        p->F_Next = next;
    if (clsFigure* n = m_pool.Data(next))
        n->Prev = prev;
    m_pool.Cutting(lngAdd);
    // The creation counter is never lowered: a drawing file groups a figure's
    // records by its Index, so two live figures must never share one.
    if (m_events)
        m_events->DeleteAfter(lngAdd);
}

// The counts follow mark value 1 alone, so 1 to 2 lowers them and 2 to 0 leaves them.
// MarkChangeOutput comes last and only on a real change to 0, while the before and after events
// are raised even for an equal mark.
void clsFigureCtrl::SetMark(long add, short mark)
{
    clsFigure& f = node(add);
    const short old = f.Mark;
    if (m_events)
        m_events->MarkChangeBefore(add, old);
    clsFigure& g = node(add);
    g.Mark = mark;
    if (old != mark) {
        if (mark == 1)
            countMark(g.FID, +1);
        else if (old == 1)
            countMark(g.FID, -1);
    }
    if (m_events)
        m_events->MarkChangeAfter(add, mark);
    if (mark == 0 && old != mark && m_events)
        m_events->MarkChangeOutput(add, mark);
}

void clsFigureCtrl::RemakeMarkRange()
{
    const long max = m_pool.MaxSize();
    for (long a = 1; a <= max; ++a) {
        const clsFigure* f = m_pool.Data(a);
        if (f && f->Mark != 0 && m_events)
            m_events->MarkChangeRange(f->Parent, f->Xmax, f->Ymax, f->zmax, f->Xmin, f->Ymin, f->zmin);
    }
}

void clsFigureCtrl::gsGetExtMinMax(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ)
{
    // Inverted limits let the first figure replace them; an empty store gets a fixed box from the
    // origin instead.
    maxX = maxY = maxZ = -1e20;
    minX = minY = minZ = 1e20;
    bool found = false;
    const long max = m_pool.MaxSize();
    for (long a = 1; a <= max; ++a) {
        const clsFigure* f = m_pool.Data(a);
        if (!f)
            continue;
        found = true;
        if (f->Xmax > maxX) maxX = f->Xmax;
        if (f->Ymax > maxY) maxY = f->Ymax;
        if (f->zmax > maxZ) maxZ = f->zmax;
        if (f->Xmin < minX) minX = f->Xmin;
        if (f->Ymin < minY) minY = f->Ymin;
        if (f->zmin < minZ) minZ = f->zmin;
    }
    if (!found) {
        maxX = 29700;
        maxY = 21000;
        maxZ = 0;
        minX = minY = minZ = 0;
    }
}

// Runs inside Join and Cutting, after the used ring is updated. The ends are 0 before the first
// join and -1 once emptied, so test for an address with >= 1.
void clsFigureCtrl::UsedSizeChange()
{
    const long count = m_pool.UsedSize();
    m_first = m_pool.UsedHeader().First;
    m_last = m_pool.UsedHeader().Last;
    if (count != m_count) {
        m_count = count;
        if (m_events)
            m_events->CountChange();
    }
}

void clsFigureCtrl::gsClass_Terminate() { m_pool.gsClass_Terminate(); }

// Each node kind keeps its own spare memory, hence three calls: 50 figures ask for 100 points and
// 5 characters. Below 10 figures the last request is 0 and does nothing.
void keepRoomForFigures(long figures)
{
    // Two points a figure, as lines have; a text's characters for one in ten.
    clsDominate<clsFigure>::keepRoom(figures);
    clsDominate<clsNumber>::keepRoom(2 * figures);
    clsDominate<clsCharacter>::keepRoom(figures / 10);
}

} // namespace cadstore
