#pragma once

// Index-linked node pool of one node store: records addressed from 1, a used
// ring in join order and a free ring in release order, so released addresses
// come back first in, first out. Records live in fixed chunks: growth never
// moves a node, so a node reference stays valid while the node lives. A
// record's node is constructed when it is joined and destroyed when it is
// cut, so growth only reserves memory and an empty record costs no work.

#include "store/StoreTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace cadstore {

// Head of one ring: First, Last and Count (an empty ring is -1, -1, 0).
struct clsHead
{
    long First = 0;
    long Last = 0;
    long Count = 0;
};

// The pool's counters changed; the owning store mirrors them.
class PoolEvents
{
public:
    virtual ~PoolEvents() = default;
    virtual void MaxSizeChange() {}
    virtual void FreeSizeChange() {}
    virtual void UsedSizeChange() {}
};

template <typename Node>
class clsDominate
{
    struct Record;

public:
    static constexpr long kGrowth = 100;

    explicit clsDominate(PoolEvents* events = nullptr) : m_events(events) {}
    clsDominate(const clsDominate&) = delete;
    clsDominate& operator=(const clsDominate&) = delete;
    ~clsDominate()
    {
        destroyNodes();
        releaseChunks();
    }

    void setEvents(PoolEvents* events) { m_events = events; }

    long Format(long lngSize)
    {
        try {
            Clear();
            if (lngSize < 0)
                return vb::ErrSubscript;
            ensureCapacity(lngSize);
            setupRing(1, lngSize);
            m_capacity = lngSize;
            setMaxSize(lngSize);
            setUsedSize(0);
            setFreeSize(lngSize);
            m_free = lngSize > 0 ? clsHead{1, lngSize, lngSize} : clsHead{-1, -1, 0};
            m_used = clsHead{-1, -1, 0};
            return 0;
        } catch (const std::bad_alloc&) {
            return vb::ErrOutOfMemory;
        }
    }

    // Address of the new record; 0 when the pool is not formatted; -1 when the
    // pool cannot take the node (no memory, address range exhausted).
    long Join(Node&& node)
    {
        if (m_capacity < 1)
            return 0;
        if (m_failJoinsAfter == 0)
            return -1;
        if (m_failJoinsAfter > 0)
            --m_failJoinsAfter;
        try {
            if (m_free.Count < 1) {
                if (m_capacity > std::numeric_limits<int32_t>::max() - kGrowth)
                    return -1;
                const long old = m_capacity;
                ensureCapacity(old + kGrowth);
                setupRing(old + 1, old + kGrowth);
                m_capacity = old + kGrowth;
                setMaxSize(m_capacity);
                setFreeSize(kGrowth);
                m_free = clsHead{old + 1, m_capacity, kGrowth};
            }
        } catch (const std::bad_alloc&) {
            return -1;
        }
        const long a = m_free.First;
        Link& ra = lnk(a);
        const long nextFree = ra.next;
        lnk(ra.prev).next = ra.next;
        lnk(ra.next).prev = ra.prev;
        if (m_used.Last < 1) {
            ra.next = ra.prev = a;
            m_used.First = m_used.Last = a;
        } else {
            lnk(m_used.Last).next = a;
            lnk(m_used.First).prev = a;
            ra.prev = m_used.Last;
            ra.next = m_used.First;
            m_used.Last = a;
        }
        ++m_used.Count;
        new (rec(a).storage) Node(std::move(node));
        m_inUse[static_cast<size_t>(a)] = 1;
        --m_free.Count;
        if (m_free.Count < 1)
            m_free.First = m_free.Last = -1;
        else
            m_free.First = nextFree;
        setUsedSize(m_usedSize + 1);
        setFreeSize(m_freeSize - 1);
        return a;
    }

    long Cutting(long address)
    {
        if (address < 0 || address > m_capacity)
            return vb::ErrSubscript;
        if (address == 0 || !m_inUse[static_cast<size_t>(address)])
            return 0;
        Link& r = lnk(address);
        const long p = r.prev, n = r.next;
        lnk(p).next = n;
        lnk(n).prev = p;
        if (m_free.Last < 1) {
            r.next = r.prev = address;
            m_free.First = m_free.Last = address;
        } else {
            lnk(m_free.Last).next = address;
            lnk(m_free.First).prev = address;
            r.prev = m_free.Last;
            r.next = m_free.First;
            m_free.Last = address;
        }
        ++m_free.Count;
        m_inUse[static_cast<size_t>(address)] = 0;
        rec(address).node()->~Node();
        --m_used.Count;
        if (m_used.Count < 1) {
            m_used.First = m_used.Last = -1;
        } else if (address == m_used.First) {
            m_used.First = n;
        } else if (address == m_used.Last) {
            m_used.Last = p;
        }
        setUsedSize(m_usedSize - 1);
        setFreeSize(m_freeSize + 1);
        return 0;
    }

    long Clear()
    {
        destroyNodes();
        releaseChunks();
        m_inUse.clear();
        m_links.clear();
        m_capacity = 0;
        setUsedSize(0);
        setMaxSize(0);
        setFreeSize(0);
        m_free = clsHead{-1, -1, 0};
        m_used = clsHead{-1, -1, 0};
        return 0;
    }

    void Expand(long plusSize)
    {
        if (plusSize < 1)
            return;
        const long old = m_capacity;
        ensureCapacity(old + plusSize);
        setupRing(old + 1, old + plusSize);
        m_capacity = old + plusSize;
        if (m_free.Last < 1) {
            m_free = clsHead{old + 1, m_capacity, plusSize};
        } else {
            lnk(m_free.First).prev = m_capacity;
            lnk(m_capacity).next = m_free.First;
            lnk(m_free.Last).next = old + 1;
            lnk(old + 1).prev = m_free.Last;
            m_free.Last = m_capacity;
            m_free.Count += plusSize;
        }
        setMaxSize(m_capacity);
        setFreeSize(m_freeSize + plusSize);
    }

    long UsedSize() const { return m_usedSize; }
    long MaxSize() const { return m_maxSize; }
    long FreeSize() const { return m_freeSize; }
    const clsHead& FreeHeader() const { return m_free; }
    const clsHead& UsedHeader() const { return m_used; }

    // The node at an address, or nullptr for an empty record or an address
    // outside the pool.
    Node* Data(long address)
    {
        if (address < 1 || address > m_capacity)
            return nullptr;
        return m_inUse[static_cast<size_t>(address)] ? rec(address).node() : nullptr;
    }
    const Node* Data(long address) const { return const_cast<clsDominate*>(this)->Data(address); }

    // A position in the pool for walks. Rings are mostly built in address
    // order, so stepping to the next address inside one chunk needs no table
    // lookup; that keeps the drawing walk over long polylines fast.
    class Cursor
    {
    public:
        Node* node() const { return m_rec ? m_rec->node() : nullptr; }
        long address() const { return m_address; }

    private:
        friend class clsDominate;
        Record* m_rec = nullptr;
        long m_address = 0;
    };

    Cursor cursor(long address)
    {
        Cursor c;
        c.m_address = address;
        if (Data(address))
            c.m_rec = &rec(address);
        return c;
    }

    void step(Cursor& c, long address)
    {
        if (c.m_rec && address == c.m_address + 1 && (address & (kChunkSize - 1)) != 0 &&
            address <= m_capacity && m_inUse[static_cast<size_t>(address)]) {
            ++c.m_rec;
            c.m_address = address;
            return;
        }
        c = cursor(address);
    }

    void gsClass_Terminate()
    {
        destroyNodes();
        releaseChunks();
        m_inUse.clear();
        m_links.clear();
        m_capacity = 0;
    }

    // Room for `records` nodes made and touched now, kept as a released pool's
    // would be (within the same bound): the first large drawing of a run then
    // takes pages the process already holds instead of faulting in each one.
    static void keepRoom(long records)
    {
        if (records < 1)
            return;
        const size_t chunkBytes = sizeof(Record) * kChunkSize;
        const size_t kept = kSpareBytes / chunkBytes;
        const size_t tableSize = std::min(static_cast<size_t>(records) + 1, kSpareBytes / sizeof(Link));
        Spare& s = spare();
        size_t wanted = 0;
        bool tables = false;
        {
            // Only what the kept memory has room for is made: the rest would be
            // touched and thrown away.
            std::lock_guard<std::mutex> hold(s.lock);
            wanted = std::min(static_cast<size_t>(records) / kChunkSize + 1, kept - std::min(kept, s.chunks.size()));
            tables = s.links.capacity() < tableSize;
        }
        std::vector<std::unique_ptr<Record[]>> made;
        made.reserve(wanted);
        for (size_t i = 0; i < wanted; ++i) {
            made.push_back(std::make_unique_for_overwrite<Record[]>(kChunkSize));
            std::memset(static_cast<void*>(made.back().get()), 0, chunkBytes);
        }
        std::vector<Link> links(tables ? tableSize : 0);
        std::vector<uint8_t> inUse(tables ? tableSize : 0, 0);
        links.clear();
        inUse.clear();
        std::lock_guard<std::mutex> hold(s.lock);
        for (auto& c : made)
            if ((s.chunks.size() + 1) * chunkBytes <= kSpareBytes)
                s.chunks.push_back(std::move(c));
        if (links.capacity() > s.links.capacity()) {
            s.links.swap(links);
            s.inUse.swap(inUse);
        }
    }

    // Bytes of released memory waiting to be taken again, of this node kind:
    // its chunks and its tables of use flags and links.
    static size_t SpareBytes()
    {
        Spare& s = spare();
        std::lock_guard<std::mutex> hold(s.lock);
        return s.chunks.size() * sizeof(Record) * kChunkSize + s.links.capacity() * sizeof(Link) +
               s.inUse.capacity();
    }

    // Test switch: the next n joins succeed, later ones fail as on exhaustion.
    void failJoinsAfter(long n) { m_failJoinsAfter = n; }

private:
    // A record is room for one node, which lives there only while the record
    // is on the used ring; the ring links live apart, so walks over nodes read
    // nodes and nothing else.
    struct Record
    {
        alignas(Node) unsigned char storage[sizeof(Node)];
        Node* node() { return std::launder(reinterpret_cast<Node*>(storage)); }
    };

    struct Link
    {
        int32_t prev = 0;
        int32_t next = 0;
    };

    static constexpr long kChunkBits = 12;
    static constexpr long kChunkSize = 1L << kChunkBits;

    Record& rec(long i)
    {
        return m_chunks[static_cast<size_t>(i >> kChunkBits)][static_cast<size_t>(i & (kChunkSize - 1))];
    }

    Link& lnk(long i) { return m_links[static_cast<size_t>(i)]; }

    void ensureCapacity(long capacity)
    {
        // Left uninitialised: a record is written only when a node joins, so
        // the pages of a new chunk are touched only as nodes arrive.
        while (static_cast<long>(m_chunks.size()) * kChunkSize <= capacity)
            m_chunks.push_back(newChunk());
        if (static_cast<long>(m_inUse.size()) <= capacity) {
            adoptSpareTables(static_cast<size_t>(capacity) + 1);
            m_inUse.resize(static_cast<size_t>(capacity) + 1, 0);
            m_links.resize(static_cast<size_t>(capacity) + 1);
        }
    }

    void setupRing(long s, long e)
    {
        for (long i = s; i <= e; ++i) {
            Link& r = lnk(i);
            r.next = i == e ? s : i + 1;
            r.prev = i == s ? e : i - 1;
            m_inUse[static_cast<size_t>(i)] = 0;
        }
    }

    // Chunks given back by released pools of this node kind, taken again
    // before new memory: the edit buffers are made afresh for every step, and
    // memory the process already holds needs no new pages. The list is never
    // destroyed, so a pool released during the program's exit still finds it.
    static constexpr size_t kSpareBytes = size_t(32) << 20;
    struct Spare
    {
        std::mutex lock;
        std::vector<std::unique_ptr<Record[]>> chunks;
        // The largest released tables of use flags and links.
        std::vector<uint8_t> inUse;
        std::vector<Link> links;
    };
    static Spare& spare()
    {
        static Spare* s = new Spare;
        return *s;
    }

    static std::unique_ptr<Record[]> newChunk()
    {
        Spare& s = spare();
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (!s.chunks.empty()) {
                std::unique_ptr<Record[]> c = std::move(s.chunks.back());
                s.chunks.pop_back();
                return c;
            }
        }
        return std::make_unique_for_overwrite<Record[]>(kChunkSize);
    }

    void releaseChunks()
    {
        Spare& s = spare();
        {
            std::lock_guard<std::mutex> hold(s.lock);
            for (auto& c : m_chunks)
                if ((s.chunks.size() + 1) * sizeof(Record) * kChunkSize <= kSpareBytes)
                    s.chunks.push_back(std::move(c));
            if (m_links.capacity() > s.links.capacity() && m_links.capacity() * sizeof(Link) <= kSpareBytes) {
                m_links.clear();
                m_links.swap(s.links);
                m_inUse.clear();
                m_inUse.swap(s.inUse);
            }
        }
        m_chunks.clear();
    }

    // Before the tables grow past their room, a larger released pair takes
    // their contents, so growth neither copies again nor touches new pages.
    void adoptSpareTables(size_t size)
    {
        if (m_links.capacity() >= size)
            return;
        Spare& s = spare();
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.links.capacity() < size || s.inUse.capacity() < size)
            return;
        s.links.assign(m_links.begin(), m_links.end());
        s.inUse.assign(m_inUse.begin(), m_inUse.end());
        m_links.swap(s.links);
        m_inUse.swap(s.inUse);
        std::vector<Link>().swap(s.links);
        std::vector<uint8_t>().swap(s.inUse);
    }

    void destroyNodes()
    {
        for (size_t i = 0; i < m_inUse.size(); ++i)
            if (m_inUse[i]) {
                m_inUse[i] = 0;
                rec(static_cast<long>(i)).node()->~Node();
            }
    }

    void setMaxSize(long v)
    {
        if (v == m_maxSize) return;
        m_maxSize = v;
        if (m_events) m_events->MaxSizeChange();
    }
    void setFreeSize(long v)
    {
        if (v == m_freeSize) return;
        m_freeSize = v;
        if (m_events) m_events->FreeSizeChange();
    }
    void setUsedSize(long v)
    {
        if (v == m_usedSize) return;
        m_usedSize = v;
        if (m_events) m_events->UsedSizeChange();
    }

    PoolEvents* m_events = nullptr;
    std::vector<std::unique_ptr<Record[]>> m_chunks;
    // Whether a record holds a node, and the ring links of every record.
    std::vector<uint8_t> m_inUse;
    std::vector<Link> m_links;
    long m_capacity = 0;
    long m_maxSize = 0;
    long m_freeSize = 0;
    long m_usedSize = 0;
    clsHead m_free{0, 0, 0};
    clsHead m_used{0, 0, 0};
    long m_failJoinsAfter = -1;
};

} // namespace cadstore
