/*
 * Keeps points and texts as nodes of closed, doubly linked rings whose links are pool addresses,
 * not pointers. Create only puts a node in the pool; NodeJoint then hangs it at the end of a ring,
 * BranchJoint appends a whole ring, and Delete closes the gap it leaves. Lookups that must succeed
 * go through node(), which raises, while Node() answers null for a missing one. The pool reports
 * back through UsedSizeChange, which refreshes the cached count, first and last address.
 */
#pragma once

// Point store (clsNumberCtrl) and text store (clsCharacterCtrl) of one figure
// database. Each keeps its nodes in its own pool and keeps a figure's ring
// closed when one of its nodes is deleted; the insertion worker builds rings.

#include "store/clsDominate.h"

namespace cadstore {

class NodeStoreEvents
{
public:
    virtual ~NodeStoreEvents() = default;
    virtual void CountChange() {}
    virtual void HeaderChange() {}
    virtual void LastChange() {}
    virtual void MarkChangeBefore(long add, short mark) {}
    virtual void MarkChangeAfter(long add, short mark) {}
    virtual void DeleteBefore(long add) {}
    virtual void DeleteAfter(long add) {}
};

// Shared ring logic; Next is the node's forward link (N_Next or C_Next).
template <typename NodeT, Long NodeT::*Next>
class RingNodeStore : private PoolEvents
{
public:
    RingNodeStore(long initialSize, bool raisesCounts, const char* failMessage, MessageSink* messages)
        : m_raisesCounts(raisesCounts), m_failMessage(failMessage), m_messages(messages)
    {
        // The callback is set before Format, so a change that Format reports already reaches the
        // cached count and ends.
        m_pool.setEvents(this);
        m_pool.Format(initialSize);
    }

    void setEvents(NodeStoreEvents* events) { m_events = events; }

    long Delete(long lngAdd)
    {
        // Raises for an address without a node before the listener hears of any deletion.
        node(lngAdd);
        if (m_events)
            m_events->DeleteBefore(lngAdd);
        // Looked up again because the listener just called may have changed the pool.
        NodeT& n = node(lngAdd);
        const long p = n.Prev, nx = n.*Next;
        // In a ring of one both neighbours are the node itself, so these writes touch only the
        // node about to be cut. The head address held by a figure is not updated here.
        if (NodeT* pn = m_pool.Data(p))
            pn->*Next = nx;
        if (NodeT* nn = m_pool.Data(nx))
            nn->Prev = p;
        m_pool.Cutting(lngAdd);
        m_counter -= 1;
        if (m_events)
            m_events->DeleteAfter(lngAdd);
        return 0;
    }

    // Hangs a node at the end of the ring headed by branchAdd. Ring 1-2-3 and node 4: the old end
    // t is 3, so 1.Prev becomes 4, 4 links on to 1, 3 links on to 4 and 4.Prev becomes 3. Parent
    // stays as it was, unlike in BranchJoint.
    void NodeJoint(long branchAdd, long nodeAdd)
    {
        if (branchAdd < 1)
            return;
        NodeT& x = node(nodeAdd);
        // A node still linked elsewhere is first taken out and made a ring of one, or its old
        // neighbours would go on pointing at it.
        if (x.*Next != nodeAdd) {
            node(x.Prev).*Next = x.*Next;
            node(x.*Next).Prev = x.Prev;
            x.*Next = nodeAdd;
            x.Prev = nodeAdd;
        }
        NodeT& h = node(branchAdd);
        const long t = h.Prev;
        h.Prev = nodeAdd;
        x.*Next = branchAdd;
        node(t).*Next = nodeAdd;
        x.Prev = t;
    }

    // Appends the ring of branchReduce to that of branchAdd by crossing the links at both ends:
    // 1-2 and 3-4 become 1-2-3-4. The two must be separate rings, since the same crossing inside
    // one ring splits it in two.
    void BranchJoint(long branchAdd, long branchReduce, long parent)
    {
        if (branchAdd < 1 || branchReduce < 1)
            return;
        NodeT& a = node(branchAdd);
        NodeT& b = node(branchReduce);
        // Both ends are read first because the writes below overwrite the Prev links they come
        // from.
        const long ta = a.Prev, tb = b.Prev;
        a.Prev = tb;
        node(tb).*Next = branchAdd;
        node(ta).*Next = branchReduce;
        b.Prev = ta;
        long cur = branchReduce;
        // Only the appended nodes get the new parent, up to their old end tb; the step limit ends
        // the walk if the links never lead there.
        for (long steps = 0; steps <= m_count; ++steps) {
            NodeT& n = node(cur);
            n.Parent = parent;
            if (cur == tb)
                break;
            cur = n.*Next;
        }
    }

    void SetMark(long add, short mark)
    {
        NodeT& n = node(add);
        if (n.Mark == mark)
            return;
        // The listener gets the old mark before the change and the new one after it; setting an
        // equal mark raises neither event.
        if (m_events)
            m_events->MarkChangeBefore(add, n.Mark);
        node(add).Mark = mark;
        if (m_events)
            m_events->MarkChangeAfter(add, mark);
    }

    long UsedCount() const { return m_count; }
    long First() const { return m_first; }
    long Last() const { return m_last; }
    NodeT* Node(long address) { return m_pool.Data(address); }

    // Calls visit(address, node) for every node of the ring that starts at
    // first, in ring order; stops when the ring closes, meets a link below 1
    // or has visited as many nodes as the store holds. A link to an address
    // without a node raises the missing-object error.
    template <typename Visit>
    void walkRing(long first, Visit&& visit)
    {
        if (first < 1)
            return;
        auto c = m_pool.cursor(first);
        const long bound = m_count + 1;
        for (long k = 0; k < bound; ++k) {
            NodeT* n = c.node();
            if (!n)
                raiseNoNode(m_failMessage);
            // Read before the visit, so a visitor that relinks this node does not change where the
            // walk goes next.
            const long next = n->*Next;
            visit(c.address(), *n);
            if (next == first || next < 1)
                return;
            m_pool.step(c, next);
        }
    }
    long Parent() const { return m_parent; }
    void setParent(long v) { m_parent = v; }
    void gsClass_Terminate() { m_pool.gsClass_Terminate(); }
    clsDominate<NodeT>& MemCtrl() { return m_pool; }

protected:
    // Puts the node in the pool and answers its address, or 0 after showing the failure message if
    // a sink was given.
    long join(NodeT&& n)
    {
        const long a = m_pool.Join(std::move(n));
        if (a < 1) {
            if (m_messages)
                m_messages->showMessage(m_failMessage, "", 0);
            // Takes back the step Create added before the node was known to fit.
            m_counter -= 1;
            return 0;
        }
        return a;
    }

    NodeT& node(long address)
    {
        NodeT* n = m_pool.Data(address);
        if (!n)
            raiseNoNode(m_failMessage);
        return *n;
    }

    double m_counter = 0;

private:
    // All three values are compared before any is stored, but each event follows its own store:
    // during CountChange, First() and Last() still give the old addresses. The cache is refreshed
    // even when m_raisesCounts is false and no event goes out.
    void UsedSizeChange() override
    {
        const long count = m_pool.UsedSize();
        const long first = m_pool.UsedHeader().First;
        const long last = m_pool.UsedHeader().Last;
        const bool countChanged = count != m_count, firstChanged = first != m_first,
                   lastChanged = last != m_last;
        m_count = count;
        if (countChanged && m_raisesCounts && m_events)
            m_events->CountChange();
        m_first = first;
        if (firstChanged && m_raisesCounts && m_events)
            m_events->HeaderChange();
        m_last = last;
        if (lastChanged && m_raisesCounts && m_events)
            m_events->LastChange();
    }

    clsDominate<NodeT> m_pool;
    NodeStoreEvents* m_events = nullptr;
    bool m_raisesCounts;
    const char* m_failMessage;
    MessageSink* m_messages;
    long m_count = 0;
    long m_first = 0;
    long m_last = 0;
    long m_parent = 0;
};

class clsNumberCtrl : public RingNodeStore<clsNumber, &clsNumber::N_Next>
{
public:
    static constexpr long kInitialSize = 2000;
    explicit clsNumberCtrl(MessageSink* messages = nullptr)
        : RingNodeStore(kInitialSize, false, "NumberObject MemoryLinkErr", messages)
    {
    }

    long Create(short intMark, long lngParent, const std::string& strKey, short intNID, double dblX,
                double dblY, double dblZ)
    {
        m_counter += 1;
        clsNumber n;
        n.Mark = intMark;
        n.Parent = lngParent;
        n.Index = static_cast<long>(m_counter);
        n.Key = strKey;
        n.NID = intNID;
        n.x = dblX;
        n.Y = dblY;
        n.Z = dblZ;
        return join(std::move(n));
    }
};

class clsCharacterCtrl : public RingNodeStore<clsCharacter, &clsCharacter::C_Next>
{
public:
    static constexpr long kInitialSize = 100;
    explicit clsCharacterCtrl(MessageSink* messages = nullptr)
        : RingNodeStore(kInitialSize, true, "CharacterObject MemoryLinkErr", messages)
    {
    }

    long Create(short CID, short intMark, long lngParent, const std::string& strKey,
                const std::string& strText)
    {
        m_counter += 1;
        clsCharacter c;
        c.CID = CID;
        c.Mark = intMark;
        c.Parent = lngParent;
        c.text = strText;
        c.Key = strKey;
        return join(std::move(c));
    }
};

} // namespace cadstore
