#pragma once

// Enumeration worker: walks the layer tree depth first (a layer's child rings
// before its own figures, siblings in ring order) and raises one event per
// selected figure with everything a device needs to draw it, then one
// completion event. It writes nothing.

#include "store/FigureEvents.h"
#include "store/StoreSet.h"

#include <functional>

namespace cadstore {

class clsDataOutPut
{
public:
    explicit clsDataOutPut(OutPutEvents* events) : m_events(events) {}

    void gsAllFigureOutput(long lngRoot, const StoreSet& s);
    void gsMarkFigureOutput(long lngRoot, const StoreSet& s);
    // The marked walk that ends early once `more` answers false (checked
    // before each figure); the completion event comes all the same.
    void gsMarkFigureOutputWhile(long lngRoot, const StoreSet& s, const std::function<bool()>& more);
    void gsNoMarkFigureOutput(long lngRoot, const StoreSet& s);
    void gsSelectLayerOutput(long LayerNo, long lngRoot, const StoreSet& s);
    void gsSelectFigOutPut(long FigAdd, const StoreSet& s);
    void gsSelectSameFigureKeyOutput(const std::string& Key, long lngRoot, const StoreSet& s);
    void gsSelectNotSameFigureKeyOutput(const std::string& Key, long lngRoot, const StoreSet& s);

private:
    void layerWalk(long start, long layerFilter, int markFilter, const StoreSet& s);
    void keyWalk(long start, const std::string& key, bool same, const StoreSet& s);
    void dispatch(long figAdd, const FigurePos& pos, const StoreSet& s);
    void fixedPoints(const clsFigure& f, PointBlock* out, int k, const StoreSet& s);
    void boxPoints(const clsFigure& f, PointBlock* out, int k, const StoreSet& s);
    const PointList& listPoints(const clsFigure& f, const StoreSet& s);
    std::string joinedText(const clsFigure& f, const StoreSet& s);

    OutPutEvents* m_events;
    PointList m_list; // reused between figures: no allocation per polyline
    const std::function<bool()>* m_more = nullptr;
    bool m_stopped = false;
};

} // namespace cadstore
