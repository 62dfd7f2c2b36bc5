/*
 * Maintains a tree of layer nodes and hangs figure rings on them. The top ring holds level 1 in
 * ascending layer order, L_Child leads to the ring one level down, and Fig is the head of a node's
 * figure ring or a value below 1 for none. Format must supply the root first; lookups then go
 * through findTop, descend and findPlace, which create what is absent on the way. Figures belong
 * to clsFigureCtrl, so their deletion is only requested through FigDeleteOrder and depends on a
 * listener.
 */
#include "store/clsLayerCtrl.h"

namespace cadstore {

clsLayerCtrl::clsLayerCtrl()
{
    m_pool.setEvents(this);
    m_pool.Format(kInitialSize);
}

clsLayer& clsLayerCtrl::node(long address)
{
    clsLayer* l = m_pool.Data(address);
    if (!l)
        raiseNoNode("clsLayerCtrl");
    return *l;
}

// Called by the pool during a join or cut. On a join the new node is not yet linked into a ring,
// since makeNode's caller does that afterwards.
void clsLayerCtrl::UsedSizeChange()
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

// Returns an unlinked node: the caller must set L_Prev and L_Next before anything walks to it. A
// refused join gives the number back and yields 0.
long clsLayerCtrl::makeNode(clsLayer&& n)
{
    m_counter += 1;
    n.Index = static_cast<long>(m_counter);
    n.L_Child = -1;
    const long a = m_pool.Join(std::move(n));
    if (a < 1) {
        m_counter -= 1;
        return 0;
    }
    return a;
}

// Makes the ring of one whose address the other methods take as root. Fig 0 here and -1 elsewhere
// both mean no figure, as the tests ask for >= 1.
long clsLayerCtrl::Format()
{
    clsLayer root;
    root.Layer = root.Level = root.Place = 1;
    root.L_Parent = -1;
    root.Fig = 0;
    const long a = makeNode(std::move(root));
    if (a < 1)
        return 0;
    clsLayer& r = node(a);
    r.L_Prev = r.L_Next = a;
    return a;
}

// Finds a layer's top node, growing the ring by one layer at a time: with layers 1 and 2 present,
// asking for 5 adds 3, 4 and 5. Callers refuse numbers below 1, which the ascending numbers would
// never meet.
long clsLayerCtrl::findTop(long root, long layerNo)
{
    clsLayer* cur = m_pool.Data(root);
    long at = root;
    for (long steps = 0; cur && steps < kMaxSteps; ++steps) {
        if (cur->Layer == layerNo)
            return at;
        const long next = cur->L_Next;
        if (next == root) {
            clsLayer n;
            n.Layer = cur->Layer + 1;
            n.Level = 1;
            n.Place = n.Layer;
            n.L_Parent = -1;
            n.Fig = -1;
            const long made = makeNode(std::move(n));
            if (made < 1)
                return 0;
            // Links the new node between the last one and the root. In a ring of one, last and
            // first are the same node and both of its links end up at the new one.
            clsLayer& last = node(at);
            clsLayer& m = node(made);
            clsLayer& first = node(root);
            m.L_Prev = at;
            m.L_Next = root;
            last.L_Next = made;
            first.L_Prev = made;
            at = made;
        } else {
            at = next;
        }
        cur = m_pool.Data(at);
    }
    return 0;
}

// Goes down through the first child of each node and returns the start of the ring at levelNo.
// Missing levels are added with place 1: from a childless level 1, asking for level 3 adds levels
// 2 and 3.
long clsLayerCtrl::descend(long top, long levelNo)
{
    long at = top;
    while (true) {
        clsLayer* cur = m_pool.Data(at);
        if (!cur)
            return 0;
        if (cur->Level == levelNo)
            return at;
        if (cur->Level > levelNo)
            return 0;
        if (cur->L_Child >= 1) {
            at = cur->L_Child;
            continue;
        }
        clsLayer n;
        n.Layer = cur->Layer;
        n.Level = cur->Level + 1;
        n.Place = 1;
        n.L_Parent = at;
        n.Fig = -1;
        const long made = makeNode(std::move(n));
        if (made < 1)
            return 0;
        clsLayer& m = node(made);
        m.L_Prev = m.L_Next = made;
        node(at).L_Child = made;
        at = made;
    }
}

// Searches one ring for the place and appends the following numbers until it is reached: with only
// place 1, asking for 3 adds 2 and then 3. At level 1 the first node already matches, because
// findNode insists that place equals layer there.
long clsLayerCtrl::findPlace(long levelNode, long layerNo, long levelNo, long placeNo)
{
    long at = levelNode;
    for (long steps = 0; steps < kMaxSteps; ++steps) {
        clsLayer* cur = m_pool.Data(at);
        if (!cur)
            return 0;
        if (cur->Layer == layerNo && cur->Level == levelNo && cur->Place == placeNo)
            return at;
        const long next = cur->L_Next;
        if (next == levelNode) {
            clsLayer n;
            n.Layer = layerNo;
            n.Level = levelNo;
            n.Place = cur->Place + 1;
            // Only the ring start made by descend points up to a parent; DeleteLevel reads the
            // parent from that node.
            n.L_Parent = -1;
            n.Fig = -1;
            const long made = makeNode(std::move(n));
            if (made < 1)
                return 0;
            clsLayer& m = node(made);
            m.L_Prev = at;
            m.L_Next = levelNode;
            node(at).L_Next = made;
            node(levelNode).L_Prev = made;
            at = made;
        } else {
            at = next;
        }
    }
    return 0;
}

// Each stage needs the address found by the one before, and 0 from any of them ends the search.
// Nodes already added by then stay in the tree.
long clsLayerCtrl::findNode(long root, long layerNo, long levelNo, long placeNo)
{
    // A level below 1 would make the descent create nodes without end, and a
    // top-level place other than the layer number would add stray top nodes
    // that break the ascending top ring: both are refused.
    if (layerNo < 1 || levelNo < 1 || placeNo < 1)
        return 0;
    if (levelNo == 1 && placeNo != layerNo)
        return 0;
    const long top = findTop(root, layerNo);
    if (top < 1)
        return 0;
    const long level = descend(top, levelNo);
    if (level < 1)
        return 0;
    return findPlace(level, layerNo, levelNo, placeNo);
}

// Attaches a figure to the node for layer, level and place, making that node if needed. The figure
// should come as a ring of one, as clsFigureCtrl::Create leaves it, because the first figure of a
// node becomes its head without any relinking.
long clsLayerCtrl::Create(long lngRootAdd, long lngLayerNo, short intMark, const std::string&,
                          long lngLevel, long lngPlace, long lngFigAdd, const std::string&,
                          clsFigureCtrl& objFig)
{
    const long a = findNode(lngRootAdd, lngLayerNo, lngLevel, lngPlace);
    if (a < 1)
        return 0;
    clsLayer& l = node(a);
    if (l.Fig >= 1) {
        clsFigure* g = objFig.Node(l.Fig);
        clsFigure* f = objFig.Node(lngFigAdd);
        if (!g || !f)
            raiseNoNode("clsLayerCtrl");
        // The head's Prev is the tail, so appending needs no walk. With head 4, tail 9 and new
        // figure 12, the ring closes as 9, 12, 4.
        const long t = g->Prev;
        clsFigure* tail = objFig.Node(t);
        if (!tail)
            raiseNoNode("clsLayerCtrl");
        g->Prev = lngFigAdd;
        tail->F_Next = lngFigAdd;
        f->F_Next = l.Fig;
        f->Prev = t;
    } else {
        // The mark is taken over only with the first figure; later figures leave the node's mark
        // alone.
        l.Mark = intMark;
        l.Fig = lngFigAdd;
    }
    return a;
}

// Finds or makes the node and names it. The three numbers already match after the search, so an
// existing node keeps its figures, mark and children.
long clsLayerCtrl::MakeLayer(long root, long layerNo, long levelNo, long placeNo,
                             const std::string& key, const std::string& name)
{
    const long a = findNode(root, layerNo, levelNo, placeNo);
    if (a < 1)
        return 0;
    clsLayer& l = node(a);
    l.Layer = layerNo;
    l.Level = levelNo;
    l.Place = placeNo;
    l.Key = key;
    l.Name = name;
    return a;
}

long clsLayerCtrl::Delete(long add)
{
    const long fig = node(add).Fig;
    if (fig >= 1 && m_events)
        m_events->FigDeleteOrder(fig);
    if (m_events) {
        m_events->DeleteBefore(add);
        m_events->DeleteAfter(add);
    }
    return 0;
}

// Adds delta to the level of every node in the ring and, by recursion, in the rings below, so
// parent and child stay one level apart.
void clsLayerCtrl::shiftLevels(long ringStart, long delta)
{
    long at = ringStart;
    for (long steps = 0; steps < kMaxSteps && at >= 1; ++steps) {
        clsLayer& l = node(at);
        l.Level += delta;
        if (l.L_Child >= 1)
            shiftLevels(l.L_Child, delta);
        at = l.L_Next;
        if (at == ringStart)
            break;
    }
}

// Removes one level of a layer and lets the children of its first node move up. They are rehung
// before any node is cut, since the links are read from the node that goes. The lookups may first
// create the level that is then removed.
long clsLayerCtrl::DeleteLevel(long lngRoot, long lngLayerNo, long lngLevelNo)
{
    // A top-level ring has no parent to take its children: refused, as are
    // numbers below 1.
    if (lngLayerNo < 1 || lngLevelNo < 2)
        return -1;
    const long top = findTop(lngRoot, lngLayerNo);
    if (top < 1)
        return -1;
    const long v = descend(top, lngLevelNo);
    if (v < 1)
        return -1;
    clsLayer* vn = m_pool.Data(v);
    if (!vn)
        return 0;
    const long d = vn->L_Parent;
    const long c = vn->L_Child;
    // The child ring's nodes get the new parent; deeper nodes keep theirs, as those parents stay.
    // Deleting level 2 turns level 3 into 2 and level 4 into 3.
    node(d).L_Child = c;
    if (c >= 1) {
        long at = c;
        for (long steps = 0; steps < kMaxSteps && at >= 0; ++steps) {
            clsLayer& l = node(at);
            l.L_Parent = d;
            at = l.L_Next;
            if (at == c)
                break;
        }
        // The children moved up one level now stand at the deleted level.
        shiftLevels(c, -1);
    }
    // The last node is noted up front, because cutting leaves no closed ring to test against.
    const long e = node(v).L_Prev;
    long x = v;
    for (long steps = 0; steps < kMaxSteps; ++steps) {
        const long next = node(x).L_Next;
        // The listener must delete the figure and move Fig on to the next head or to none. An
        // unchanged Fig means no progress, and giving up with -1 prevents an endless loop.
        while (node(x).Fig >= 1) {
            const long before = node(x).Fig;
            if (m_events)
                m_events->FigDeleteOrder(before);
            if (node(x).Fig == before)
                return -1; // nobody took the figure away
        }
        if (m_pool.Cutting(x) != 0)
            return -1;
        m_counter -= 1;
        if (x == e)
            return 0;
        x = next;
    }
    return -1;
}

// Adds a first child with place 1 below the first node of the given level, so level 2 yields a
// node at level 3. Missing layers and levels above it are created by the lookups.
long clsLayerCtrl::Insert(long lngRoot, long lngLayerNo, long lngLevelNo)
{
    if (lngLayerNo < 1 || lngLevelNo < 1)
        return -1;
    const long top = findTop(lngRoot, lngLayerNo);
    if (top < 1)
        return 0;
    const long v = descend(top, lngLevelNo);
    if (v < 1)
        return 0;
    // Only a node without children takes a new first child; one that already
    // has a child ring is refused rather than rearranged.
    if (node(v).L_Child >= 1)
        return -1;
    clsLayer n;
    n.Layer = lngLayerNo;
    n.Level = node(v).Level + 1;
    n.Place = 1;
    n.L_Parent = v;
    n.Fig = -1;
    const long made = makeNode(std::move(n));
    if (made < 1)
        return -1;
    clsLayer& m = node(made);
    m.L_Prev = m.L_Next = made;
    node(v).L_Child = made;
    return 0;
}

// Here add is the head of a figure ring, not a layer. Each successor is read before the deletion
// request, since the figure may be gone afterwards.
long clsLayerCtrl::MarkFigDelete(long add, clsFigureCtrl& objFigure)
{
    if (add < 1)
        return 0;
    clsFigure* head = objFigure.Node(add);
    if (!head)
        raiseNoNode("clsLayerCtrl");
    const long tail = head->Prev;
    long cur = add;
    // Bounded by the count before the walk: each deletion lowers the count.
    const long bound = objFigure.Count();
    for (long steps = 0; steps <= bound; ++steps) {
        clsFigure* f = objFigure.Node(cur);
        if (!f)
            raiseNoNode("clsLayerCtrl");
        const long next = f->F_Next;
        if (f->Mark > 0 && m_events)
            m_events->FigDeleteOrder(cur);
        cur = next;
        // The tail noted at the start is handled here and ends the walk: in ring 3, 5, 8 the loop
        // body serves 3 and 5, and this branch serves 8.
        if (cur == tail) {
            // In a ring of one the tail is the head, already visited.
            clsFigure* t = tail == add ? nullptr : objFigure.Node(tail);
            if (t && t->Mark > 0 && m_events)
                m_events->FigDeleteOrder(tail);
            break;
        }
        if (cur == add)
            break;
    }
    if (m_events) {
        m_events->DeleteBefore(add);
        m_events->DeleteAfter(add);
    }
    return 0;
}

// Covers every live node by address, whatever ring it is in, and raises both events even where the
// mark stays equal. The second lookup allows for a handler that removed the node.
void clsLayerCtrl::SetMarkAll(short mark)
{
    const long max = m_pool.MaxSize();
    for (long a = 1; a <= max; ++a) {
        clsLayer* l = m_pool.Data(a);
        if (!l)
            continue;
        const short old = l->Mark;
        if (m_events)
            m_events->MarkChangeBefore(a, old);
        if (clsLayer* again = m_pool.Data(a))
            again->Mark = mark;
        if (m_events)
            m_events->MarkChangeAfter(a, mark);
    }
}

void clsLayerCtrl::SetMark(long add, short mark)
{
    clsLayer* l = m_pool.Data(add);
    if (!l || l->Mark == mark)
        return;
    if (m_events)
        m_events->MarkChangeBefore(add, l->Mark);
    l->Mark = mark;
    if (m_events)
        m_events->MarkChangeAfter(add, mark);
}

// Marks children before their parent. The layer test matters on the top ring, where the next node
// belongs to another layer and must stay untouched; in a child ring the siblings share the number,
// so all are marked.
void clsLayerCtrl::markingWalk(long start, long layerNo, short mark)
{
    long x = start;
    for (long steps = 0; steps < kMaxSteps; ++steps) {
        clsLayer& l = node(x);
        if (l.Layer != layerNo)
            return;
        if (l.L_Child >= 1)
            markingWalk(l.L_Child, layerNo, mark);
        SetMark(x, mark);
        // Read only after SetMark, whose handlers may have altered the ring.
        const long next = node(x).L_Next;
        if (next == start || next < 1)
            return;
        x = next;
    }
}

// Accepts a node of any level and climbs by L_Parent to level 1, then searches that ring. Unlike
// findTop it creates nothing, so an unknown layer changes no mark.
void clsLayerCtrl::SetLayerMark(long root, long layerNo, short mark)
{
    if (root < 1)
        return;
    long at = root;
    for (long steps = 0; steps <= kMaxSteps; ++steps) {
        const clsLayer& l = node(at);
        if (l.Level < 1)
            return;
        if (l.Level == 1)
            break;
        at = l.L_Parent;
    }
    const long top = at;
    for (long steps = 0; steps <= kMaxSteps; ++steps) {
        const clsLayer& l = node(at);
        if (l.Layer == layerNo) {
            markingWalk(at, layerNo, mark);
            return;
        }
        at = l.L_Next;
        if (at == top || at < 1)
            return;
    }
}

// Starts in root's own ring without climbing, then follows first children down to levelNo. That
// ring and everything below it are marked; a level that does not exist leaves all marks as they
// were.
void clsLayerCtrl::SetLayerLevelMark(long root, long layerNo, long levelNo, short mark)
{
    if (root < 1)
        return;
    long at = root;
    for (long steps = 0; steps <= kMaxSteps; ++steps) {
        if (node(at).Layer == layerNo)
            break;
        at = node(at).L_Next;
        if (at == root || at < 1)
            return;
    }
    for (long steps = 0; steps <= kMaxSteps && at >= 1; ++steps) {
        if (node(at).Level == levelNo) {
            markingWalk(at, layerNo, mark);
            return;
        }
        at = node(at).L_Child;
    }
}

// Visits the subtree depth first and passes each node's figure ring to range. A Fig below 1 skips
// the inner loop, and the figure count bounds it should a ring not lead back to its head.
void clsLayerCtrl::rangeWalk(long start, MarkRange& range, clsFigureCtrl& figs)
{
    long at = start;
    for (long steps = 0; steps < kMaxSteps && at >= 1; ++steps) {
        const clsLayer& l = node(at);
        if (l.L_Child >= 1)
            rangeWalk(l.L_Child, range, figs);
        const long head = node(at).Fig;
        long f = head;
        for (long n = 0; f >= 1 && n <= figs.Count(); ++n) {
            const clsFigure* fig = figs.Node(f);
            if (!fig)
                raiseNoNode("clsLayerCtrl");
            range.widen(*fig);
            f = fig->F_Next;
            if (f == head)
                break;
        }
        at = node(at).L_Next;
        if (at == start)
            break;
    }
}

// Takes in root's whole ring with all levels below. The range is widened, not reset, so the caller
// sets its starting values, and an absent root leaves it unchanged.
void clsLayerCtrl::GetAllMarkRangeOfLayer(long root, MarkRange& range, clsFigureCtrl& objFigureCtrl)
{
    if (!m_pool.Data(root))
        return;
    rangeWalk(root, range, objFigureCtrl);
}

} // namespace cadstore
