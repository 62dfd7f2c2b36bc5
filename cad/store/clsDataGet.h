/*
 * Runs read-only searches over a store that the caller passes in with each call, so the object
 * itself keeps no reference to it. The searches return no value; what they find goes to the
 * DataGetEvents object given to the constructor. A root or figure address says where a search
 * begins, and marks, layer numbers or keys narrow it. The private walk takes the choice of layers
 * and the work per figure as callbacks.
 */
#pragma once

// Search worker: walks the layer tree and reports coordinates, ranges, points,
// texts and layer information through its events. It writes nothing.

#include "store/FigureEvents.h"
#include "store/StoreSet.h"

#include <functional>

namespace cadstore {

class clsDataGet
{
public:
    explicit clsDataGet(DataGetEvents* events) : m_events(events) {}

    void gsAllNumberOutput(long lngRoot, const StoreSet& s);
    void gsMarkNumberOutput(long lngRoot, const StoreSet& s);
    void gsNoMarkNumberOutput(long lngRoot, const StoreSet& s);
    void gsOutputSelectFigureNumElementS(long lngFigAdd, const StoreSet& s);
    void gsAllCharOutputOrder(long lngRoot, const StoreSet& s);
    void gsMarkCharOutPutOrder(long lngRoot, const StoreSet& s);
    void gsNoMarkCharOutPutOrder(long lngRoot, const StoreSet& s);
    void gsSearchFigureAll(long Root, const StoreSet& s);
    void gsSearchFigureLayer(long Root, long LayerNo, const StoreSet& s);
    void gsSearchFigureRangeAll(long Root, const StoreSet& s);
    void gsSearchFigureLayerRange(long Root, long LayerNo, const StoreSet& s);
    void gsSearchMarkFigureRange(long Root, const StoreSet& s);
    void gsSearchNoMarkFigureRange(long Root, const StoreSet& s);
    void gsSearchFigureRangeTotal(long Root, const StoreSet& s, short intMark);
    // The three numbers are non-const references, so the call can write to them and the caller
    // must pass variables, not constants.
    void gsLayerInfoOutput(long Root, long& LayerNo, long& LevelNo, long& PlaceNo, const StoreSet& s);
    void gsSameKeyNumberOutput(const std::string& strKey, long lngRoot, const StoreSet& s);
    void gsNotSameKeyNumberOutput(const std::string& strKey, long lngRoot, const StoreSet& s);
    void gsSameKeyCharacterOutput(const std::string& strKey, long lngRoot, const StoreSet& s);
    void gsNotSameKeyCharacterOutput(const std::string& strKey, long lngRoot, const StoreSet& s);
    void gsSearchSameFigureKey(const std::string& strKey, long Root, const StoreSet& s);
    void gsSearchNotSameFigureKey(const std::string& strKey, long Root, const StoreSet& s);

private:
    using LayerTest = std::function<bool(const clsLayer&)>;
    using FigureVisit = std::function<void(long layerAdd, long figAdd)>;
    using RingDone = std::function<void()>;
    void walk(long start, const StoreSet& s, const LayerTest& test, const FigureVisit& visit,
              const RingDone& ringDone);
    void points(long figAdd, const StoreSet& s, const std::function<bool(const clsNumber&)>& test);
    void texts(long figAdd, const StoreSet& s, const std::function<bool(const clsCharacter&)>& test);
    void coordinates(long figAdd, const StoreSet& s);
    FigurePos posOf(long figAdd, const StoreSet& s) const;

    // Not owned: no destructor here releases it, so the events object must outlive this worker.
    DataGetEvents* m_events;
    // Belongs to the object, so its contents last from one call to the next and are shared by the
    // calls made on one instance.
    LineTypePoints m_points;
};

} // namespace cadstore
