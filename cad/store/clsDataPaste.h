#pragma once

// Copy worker: copies the marked figures of one database into another through
// the target's own attribute setters and insertion members, so each copy is a
// new figure in the target's current layer with the target's mark mode.

#include "store/StoreSet.h"

namespace cadstore {

class clsDataBase;

class PasteEvents
{
public:
    virtual ~PasteEvents() = default;
    virtual void CopyToPasteComplet() {}
};

class clsDataPaste
{
public:
    explicit clsDataPaste(PasteEvents* events) : m_events(events) {}

    // 0 when every marked figure was copied, -1 when the target refused one.
    long gfCopyToPaste(long lngRoot, const StoreSet& source, clsDataBase& objPasteDB);
    // One figure, marked or not: the address of its copy in the target, 0
    // when the target refused it.
    long gfCopyOne(long figAdd, const StoreSet& source, clsDataBase& objPasteDB);

private:
    long copyLayerRing(long start, const StoreSet& s, clsDataBase& target);
    long copyFigure(long figAdd, const StoreSet& s, clsDataBase& target);

    PasteEvents* m_events;
};

} // namespace cadstore
