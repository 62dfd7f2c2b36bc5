/*
 * Declares a store of layer nodes that live in one pool and are named by their pool address. The
 * class inherits the pool's change callback privately and keeps count, first and last as members
 * of its own, so those getters answer without asking the pool. News of counts, marks and deletions
 * goes to a listener set with setEvents. Create, MarkFigDelete and GetAllMarkRangeOfLayer are
 * handed the figure store per call, as no link to it is kept among the members.
 */
#pragma once

// Layer tree of one figure database. A layer node is addressed by layer
// number, level (depth, 1 at the top) and place among its siblings; missing
// nodes are made on demand. Each node heads the ring of the figures hung on it.

#include "store/clsDominate.h"
#include "store/clsFigureCtrl.h"

namespace cadstore {

// The bodies are empty, so a listener overrides only the calls it needs.
class LayerCtrlEvents
{
public:
    virtual ~LayerCtrlEvents() = default;
    virtual void CountChange() {}
    virtual void MarkChangeBefore(long add, short mark) {}
    virtual void MarkChangeAfter(long add, short mark) {}
    virtual void DeleteBefore(long add) {}
    virtual void DeleteAfter(long add) {}
    virtual void FigDeleteOrder(long figAdd) {}
};

class clsLayerCtrl : private PoolEvents
{
public:
    static constexpr long kInitialSize = 10;
    static constexpr long kMaxSteps = 10000;

    clsLayerCtrl();

    // The pointer is not owned; the listener must outlive this store or be replaced by null first.
    void setEvents(LayerCtrlEvents* events) { m_events = events; }

    long Create(long lngRootAdd, long lngLayerNo, short intMark, const std::string& strKey,
                long lngLevel, long lngPlace, long lngFigAdd, const std::string& strName,
                clsFigureCtrl& objFig);
    long Delete(long add);
    long DeleteLevel(long lngRoot, long lngLayerNo, long lngLevelNo);
    long Insert(long lngRoot, long lngLayerNo, long lngLevelNo);
    long MarkFigDelete(long add, clsFigureCtrl& objFigure);
    long MakeLayer(long root, long layerNo, long levelNo, long placeNo, const std::string& key,
                   const std::string& name);
    void SetMarkAll(short mark);
    void SetMark(long add, short mark);
    void SetLayerMark(long root, long layerNo, short mark);
    void SetLayerLevelMark(long root, long layerNo, long levelNo, short mark);
    long Count() const { return m_count; }
    // Null when the address holds no node, so the answer has to be checked before use.
    clsLayer* Node(long address) { return m_pool.Data(address); }
    long First() const { return m_first; }
    long Last() const { return m_last; }
    void gsClass_Terminate() { m_pool.gsClass_Terminate(); }
    long Format();
    void GetAllMarkRangeOfLayer(long root, MarkRange& range, clsFigureCtrl& objFigureCtrl);

    clsDominate<clsLayer>& MemCtrl() { return m_pool; }

private:
    void UsedSizeChange() override;
    clsLayer& node(long address);
    long makeNode(clsLayer&& n);
    long findTop(long root, long layerNo);
    long descend(long top, long levelNo);
    long findPlace(long levelNode, long layerNo, long levelNo, long placeNo);
    long findNode(long root, long layerNo, long levelNo, long placeNo);
    void markingWalk(long start, long layerNo, short mark);
    void rangeWalk(long start, MarkRange& range, clsFigureCtrl& figs);
    void shiftLevels(long ringStart, long delta);

    clsDominate<clsLayer> m_pool;
    LayerCtrlEvents* m_events = nullptr;
    long m_count = 0;
    long m_first = 0;
    long m_last = 0;
    double m_counter = 0;
};

} // namespace cadstore
